// What the batch commands share in a run: the drives, the program's start-up without the
// questions a person would answer, and the playback of a drawing script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace batch {

// True when the file name of path is a DOS name (8 + 3); else says so of the file, a what.
bool DosNamed(const std::filesystem::path& path, const char* what);

// Maps the installation on C: (read only, the start directory) and drives on D:, E: ... in
// turn; resets the program for a run in which every end through EndProgram is a failure and
// messages go to standard error; reads the text files. Printers are to be set up before.
void StartRun(const std::vector<platform::DriveMapping>& drives);

// The font a drawing run was started with, which playback is given.
struct DrawingFont {
  std::string name, title;
  int16_t characterWidth = 0;
};

// The drawing program's start-up on adapter choice adapter with the user directory on E:, then
// the script of D: loaded. False when that ended with a message.
bool StartDrawing(int16_t adapter, const std::string& script, DrawingFont& font);

// Plays the loaded script in mode, a wait for a key going on at once, for at most maxSteps
// lines; gives the exit status: 1 when playback ended with a message or at the limit.
int PlayLoadedScript(int16_t mode, long maxSteps, DrawingFont& font);

}  // namespace batch
