// The vector device jobs: playing the script on the current vector driver (VectorDriverName,
// read from the start directory at every job) instead of the screen. The driver's kind chooses
// the device (vector_sink.h): the page device (page_device.h) or the pen plotter
// (plotter_output.h).
//
// A job: PrepareDeviceJob (driver, options dialogue, output file or port, the device's start,
// the status window), the device's passes over the commands, and EndDeviceJob, which every way
// of ending takes.
// Results are 0, -1 for Esc or a cancelled dialogue (nothing shown), or the number of the
// message shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "drivers/driver_files.h"

namespace engine {

class VectorSink;

constexpr int16_t kPageWidth = 2400;
constexpr int16_t kPageHeight = 1500;

struct DeviceJobOptions {
  int16_t Copies = 1;      // 1..99
  int16_t PlotToFile = 0;  // 1: plotter text goes to a file instead of the port
  int16_t OptionA = 1;     // 1 or 2
  int16_t OptionB = 1;     // 1 or 2
};

struct DeviceJobState {
  // What an unattended job (toolkit::Context) takes instead of asking: the options and the
  // plotter file PresetFile (a whole DOS path). DriverDirectory, when not empty, is read instead
  // of the start directory for the driver.
  DeviceJobOptions Preset;
  std::string PresetFile;
  std::string DriverDirectory;

  // The job.
  drivers::DriverKeyTable Keys;
  int16_t DeviceType = 0;
  VectorSink* Sink = nullptr;  // the device of its kind
  // A device that takes every vector kind's jobs instead of its own (a test's recorder).
  VectorSink* SinkInstead = nullptr;
  DeviceJobOptions Options;
  std::string OutputPath;  // the plotter file, with PlotToFile
  std::string FileText;    // its lines so far; written when the job ends
  int16_t StatusWindowOpen = 0;
  std::array<std::string, 9> DeviceLinePatterns;  // styles 1..8, while a page job runs
  // The device's pass being played.
  int16_t Pass = 1;
  // The page device.
  int16_t PageTextSize = 0;  // 0 counts as 1
  int16_t PageSpacingFlag = 0;
  int16_t PageLineStyle = 1;             // what a LineTo draws with
  int16_t PageLastX = 0, PageLastY = 0;  // where the last line ended
};

extern DeviceJobState DeviceJobs;

// The line width chosen on the side panels, which belong to the tools above; the program's
// start-up sets this. Unset, lines are thin.
extern int16_t (*LineWidthHook)();

// No job, no preset.
void ResetDeviceJobs();

// The job options, from the defaults every time: result 1 accepted, 2 cancelled (the values
// are the defaults again).
void PlotOptionsDialog(int16_t& copies, int16_t& toFile, int16_t& optionA, int16_t& optionB,
                       int16_t& result);

// Reads and checks the driver (5 none chosen, 41 a kind without a vector device, 54 entry 3
// below 1, or the reader's 12 and 13), asks the options, opens the output and starts the device. A
// non-zero result ends the job before anything is sent: -1 when the options were cancelled, 1 when
// the file name was not confirmed, else the message shown.
void PrepareDeviceJob(int16_t& result);

// One line on the page, clipped to it: a vertical or horizontal line beside the page is not
// sent; others are cut at the page's edges where they cross them.
void SendPageLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style, int16_t& result);

// Writes the plotter file, releases the driver values and, after the status window, plays the
// done sound and waits for the user's answer.
void EndDeviceJob();

}  // namespace engine
