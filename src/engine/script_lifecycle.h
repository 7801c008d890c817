// The life of the script in memory: a new drawing with its prologue.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The lines a new drawing's script starts with: scale, window, rotation, clear, fill mode, colour.
constexpr int16_t kPrologueLines = 6;

// A new drawing. On a graphics screen the user is asked first (ConfirmQuestion), and the negative
// answer leaves the drawing, its name and recording as they were; in text mode, as at start-up,
// nothing is asked. recordingFlag is RecordingOn afterwards.
void NewDrawing(std::string& drawingName, int16_t& recordingFlag);

// The new drawing itself, without a question (the start-up and a batch run): the script made
// empty with its prologue of six lines (scale, window, rotation, clear, fill mode, colour), the
// default window of the drawing area's size, scale 1, no rotation, the name emptied and recording
// off.
void StartEmptyDrawing(std::string& drawingName);

// The script now is the one in its file (just saved or loaded) or a new one.
void MarkScriptSaved();

// Whether the script differs from the one last saved, loaded or made new.
bool ScriptUnsaved();

}  // namespace engine
