// The script player: turns the drawing script into a picture, slot by slot, and is a small
// interpreter besides (includes, jumps, pauses, waits for a key, a stop with its message, fonts).
//
// Every slot 1..ScriptCapacity is looked at, whatever the recorder's cursor; empty slots and
// comments ("*" first) are skipped. Escape is polled before every line and ends playback without
// a message. Included script files come from the drawing's directory, at most two levels deep;
// their lines count under the line number of the slot being played. A command that ends playback
// shows its message with dialogue text 91 and that line number; a line that does not parse has
// shown the parser's message. Whatever was drawn before stays on the screen, and the drawing state
// the commands changed (colour, fill mode, window, scale, rotation, font) stays changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The modes of PlayScript.
constexpr int16_t kPlayOnScreen = 1;
constexpr int16_t kPlayOnDevice = 2;  // the current vector device

// How the last playback ended.
enum class PlaybackEnd : int16_t {
  ScriptEnded,   // every slot was played
  Escape,        // the user pressed Esc; nothing shown
  LineRefused,   // a line did not parse; the parser showed its message
  Message,       // a command ended playback; Player.ResultCode is the message shown
  LineLimit,     // the run context's line limit was reached and another command was to follow
  TimeLimit,     // the run context's time limit was passed
  DeviceFailed,  // mode 2: the device job ended early; Player.ResultCode is the message shown
  NotPlayed,     // a mode other than 1 and 2
};

struct PlayerState {
  // What the last playback did.
  PlaybackEnd LastEnd = PlaybackEnd::ScriptEnded;
  int16_t ResultCode = 0;     // the message it showed with dialogue text 91, 0 when none
  int16_t LastLine = 0;       // the line it ended at; 0 when it played every slot
  int32_t LinesExecuted = 0;  // commands parsed and carried out, included lines counted
};

extern PlayerState Player;

// What the player reaches in the subsystems above the engine: the chart data and its drawing,
// the slide show, the pattern column of the panels and the script files of an include. The
// program's start-up fills this in.
struct PlayerHooks {
  void (*loadChartTable)(const std::string& directory, const std::string& name,
                         int16_t& result) = nullptr;
  void (*drawChart)(int16_t kind, int16_t layout, int16_t characterWidth,
                    int16_t& result) = nullptr;
  void (*playSlideShow)(const std::string& listField, int16_t pauseField, std::string& listName,
                        int16_t& result) = nullptr;
  void (*redrawPatternColumn)() = nullptr;
  const char* scriptExtension = "";
  int16_t (*readScriptFile)(const std::string& directory, const std::string& name,
                            std::vector<std::string>& lines) = nullptr;
};

extern PlayerHooks PlayerReach;

// No run options, nothing played.
void ResetPlayer();

// Plays the script in mode kPlayOnScreen: the drawing commands through the coordinate mapping,
// clipped to the drawing area; or in mode kPlayOnDevice as a job on the current vector device
// (device_jobs.h), where jumps, pauses, key waits, clearing, slide shows and charts are passed
// over. directory is where included scripts are looked up; the view-list,
// chart-data and font names are the ones loaded last and are updated by the commands that load
// them, with the font's title and the character width (the advance of the current font and text
// size) from the font and text-size commands. Fonts are loaded from the start directory.
void PlayScript(int16_t mode, const std::string& directory, std::string& viewListName,
                std::string& chartDataName, std::string& fontName, std::string& fontTitle,
                int16_t& characterWidth);

}  // namespace engine
