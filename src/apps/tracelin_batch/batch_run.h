// What the batch commands share in a run: the files they take from the host and give back, the
// drives, the program's start-up without the questions a person would answer, and the playback
// of a drawing script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "paper/interpreters.h"
#include "platform/devices/printer.h"
#include "platform/machine.h"

namespace batch {

// A directory of our own that holds DOS-named copies of the host files a run reads and receives
// the files the emulated program writes, so that host files may have any name. Mapped as a
// drive; removed with everything in it when the run is over.
class StagingDirectory {
 public:
  StagingDirectory();
  ~StagingDirectory();
  StagingDirectory(const StagingDirectory&) = delete;
  StagingDirectory& operator=(const StagingDirectory&) = delete;

  // False (having said so) when the directory could not be made.
  bool Ready() const;
  const std::filesystem::path& Path() const { return path_; }
  // A DOS name, not yet used here, as close to hostName as 8 + 3 allows.
  std::string NameFor(const std::string& hostName);
  // Copies file in under a name of NameFor; false (having said so) when it cannot be read.
  bool Take(const std::filesystem::path& file, const char* what, std::string& dosName);

 private:
  std::filesystem::path path_;
  std::vector<std::string> taken_;
};

// The driver a command was given: a path is that file; a name alone is looked for in the current
// directory, then on drive C: as the host options map it, then in the installation. False
// (having said where it looked) when there is none. Before StartRun, which maps C: anew.
bool FindDriver(const std::string& given, std::filesystem::path& found);

// True (having said so) when the output names the same file as one of the inputs: writing it
// would destroy what the run reads.
bool OutputIsAnInput(const std::string& output, const std::vector<std::filesystem::path>& inputs);

// Maps the installation on C: (read only, the start directory) and drives on D:, E: ... in
// turn; resets the program for a run in which every end through EndProgram is a failure and
// messages go to standard error; reads the text files. Printers are to be set up before.
void StartRun(const std::vector<platform::DriveMapping>& drives);

// Reads the driver name on drive and checks that it is of the job's kind: a raster driver
// (types 1 to 6) when raster, else a vector one (7 and 8). False when it cannot be read or is
// of the other kind, the message shown. For print and plot alike, before anything is sent.
bool DriverOfKind(const std::string& drive, const std::string& name, bool raster);

// Whether output names a PDF or a PNG (by its extension), and which.
bool PaperOutput(const std::string& output, platform::PaperFormat& format);

// The bytes a job sent read by the virtual printer as the described printer reads them, its
// sheets written into output (a PDF, or PNG files: output, then NAME-2.png ...); says on standard
// error where they went and how many bytes the printer did not understand. False (having said
// why) when the job printed nothing or a file could not be written.
bool WritePrinted(const std::string& output, platform::PaperFormat format, const paper::Job& job,
                  const std::string& bytes);

// The font a drawing run was started with, which playback is given.
struct DrawingFont {
  std::string name, title;
  int16_t characterWidth = 0;
};

// The drawing program's start-up on adapter choice adapter with the user directory on E:, then
// the script loaded from drive. False when that ended with a message.
bool StartDrawing(int16_t adapter, const std::string& drive, const std::string& script,
                  DrawingFont& font);

// How far a playback may go: the lines it executes (every copy of a repeated command counted)
// and the seconds of real time it takes (0: no limit).
struct PlaybackLimits {
  long maxSteps = 1000000;
  long seconds = 0;
};

// Plays the loaded script in mode, included scripts taken from D:, a wait for a key going on at
// once, within the limits; gives the exit status: 1 when playback ended with a message or at a
// limit.
int PlayLoadedScript(int16_t mode, const PlaybackLimits& limits, DrawingFont& font);

}  // namespace batch
