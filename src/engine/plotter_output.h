// The pen plotter's text: every command word, separator and terminator comes from the plotter's
// driver (entries 22 to 56), the pen numbers from entries 58 to 73; the engine supplies the
// numbers, the order of the commands and the pen state.
//
// Numbers are plain single texts (no leading blank, at most 8 characters) unless said. The
// player drives the plotter through its vector sink; the job around it is in device_jobs.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/vector_sink.h"

namespace engine {

struct PlotterState {
  std::array<int16_t, 17> PenTable{};  // pen numbers for colour + 1 (1..16)
  int16_t LastDeviceKind = 0;          // kind of the command played before
  int16_t LastPen = 0;                 // colour + 1 selected last; 0 none yet
  // The window as sent with the last scaling command.
  float WindowLeft = 0, WindowRight = 0, WindowBottom = 0, WindowTop = 0;
  // Two corners in plotter units, from the last copy of a box: what a paint fills.
  float RectangleX1 = 0, RectangleY1 = 0, RectangleX2 = 0, RectangleY2 = 0;
  int16_t TextSize = 0;     // 0 until a text or text size command
  int16_t SpacingFlag = 0;  // of the last text command
};

extern PlotterState Plotter;

// Job-wide values back to their start (the pen table stays).
void ResetPlotter();

// The pen table from the job's driver entries 58 to 73, each rounded.
void ReadPenTable();

// One piece of plotter text: a line of the output file when the job writes to a file, else
// delivered to the port. result as SendToDevice gives it; a file line always succeeds.
void SendPlotText(const std::string& text, int16_t& result);

// The plotter's initialisation, once per job after the options are known: the initialisation
// word, the options' settings and the scaling command.
void InitialisePlotter(int16_t& result);

// The pen plotter as the player's device.
VectorSink& PlotterSink();

}  // namespace engine
