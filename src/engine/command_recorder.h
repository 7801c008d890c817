// The command recorder: while recording is on, every drawing action becomes one line of the
// drawing script, appended after the last recorded line. Equal actions that follow each other,
// each displaced from the one before by the same vector, are folded into one line with steps and
// a repeat count; a line that starts where the previous one ended becomes a continuation line.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The action codes of RecordCommand and what the arguments carry besides the screen points
// (sx1, sy1) and (sx2, sy2).
enum RecordedAction : int16_t {
  kRecordArc = 1,         // quarter arc between the two points
  kRecordBox = 2,         // rectangle outline; style
  kRecordFilledBox = 3,   // filled rectangle
  kRecordEllipse = 4,     // centre; sx2, sy2 the radii in pixels
  kRecordPaint = 5,       // seed; sx2 the pattern
  kRecordLine = 6,        // style and colour
  kRecordColour = 7,      // sx1 the colour
  kRecordFillMode = 8,    // sx1 the mode
  kRecordTextSize = 9,    // sx1 the size
  kRecordText = 10,       // start; sx2 the size, sy2 the default-font flag, colour, text
  kRecordErasedBox = 11,  // erased rectangle
  kRecordFont = 12,       // text the font name without its extension
  kRecordPie = 13,        // centre; sx2 the radius in pixels, sy2 the start angle, style the
                          // sweep (whole degrees), text the pattern
};

// Appends the action as a script line after RecordCursor when RecordingOn is 1; otherwise does
// nothing. A full script shows message 11, switches recording off and records nothing. Lines
// are cut to 56 characters. An unknown action is not recorded.
void RecordCommand(int16_t action, int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2,
                   int16_t style, int16_t colour, const std::string& text);

// Off: switches recording on, the next line following the last non-empty slot. On: switches it
// off. flag is RecordingOn afterwards.
void ToggleRecording(int16_t& flag);

// Switches recording off; flag is RecordingOn (0).
void StopRecording(int16_t& flag);

// The slot of the last recorded line: the point to which an undo truncates.
void GetRecordCursor(int16_t& count);

// While recording, empties the slots after count and makes count the last recorded line. A
// count of ScriptCapacity or more, or below 0, changes nothing.
void TruncateScript(int16_t count);

}  // namespace engine
