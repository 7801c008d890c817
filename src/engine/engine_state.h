// The drawing engine's program-wide state: the drawing script, the recording state, the result of
// the last parsed command line and the drawing state that commands change, with the mapping
// values derived from it.
//
// A drawing is its script: slots 1..ScriptCapacity of short command lines (slot 0 is never
// used). The parse result stays valid until the next parse; the player and the device output
// read it. The recorder keeps its own memory of the previous item and of the run it folds, so
// that neither a playback nor a line checked in the editor disturbs a run being recorded.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

constexpr int16_t kScriptSlots = 512;
constexpr size_t kScriptLineLength = 56;  // longest line a slot keeps

// The command kinds, the values of CommandKind: Command::Line and so on.
struct Command {
  enum Kind : int16_t {
    Line = 1,
    Box = 2,
    FilledBox = 3,
    Ellipse = 4,
    Paint = 5,
    LineTo = 6,
    SetScale = 7,
    SetWindow = 8,
    Arc = 9,
    SetColour = 10,
    Clear = 11,
    SlideShow = 12,
    Include = 13,
    Pause = 14,
    Chart = 15,
    SetFillMode = 16,
    SetFont = 17,
    Text = 18,
    SetRotation = 19,
    Stop = 20,
    TextSize = 21,
    Goto = 22,
    Pie = 23,
    WaitKey = 24,
  };
};

struct EngineState {
  // The script and the recording state.
  int16_t ScriptCapacity = kScriptSlots;
  std::array<std::string, kScriptSlots + 1> DrawingScript;
  int16_t RecordingOn = 0;
  int16_t RecordCursor = 0;  // slot of the last recorded line
  // 1 once a tool has drawn in the drawing area since the drawing was made new, recorded or not:
  // a save of a script that holds nothing but its prologue then asks first.
  int16_t DrawnSinceNew = 0;
  // The script as it was last saved, loaded or made new: one that differs has changes to save.
  std::array<std::string, kScriptSlots + 1> SavedScript;

  // The recorder's memory of the previous item and of the run of equal items it folds into one
  // line. Points are world x1, y1, x2, y2.
  int16_t LastAction = 0;  // 0 before the first item
  std::string LastKeyword;
  int16_t LastStyle = 0, LastColour = 0;
  std::array<float, 4> LastPoints{};
  std::array<float, 4> RunStep{};  // displacement between consecutive items of the run
  std::array<float, 4> RunBase{};  // the run's first item
  int16_t RunCount = 0;            // items folded into the run after its first
  // Where the previous item's line was written and what it was: a fold or a continuation
  // builds on that line only while it is still the last one, unchanged.
  int16_t LastSlot = 0;
  std::string LastLine;

  // The parse result.
  int16_t CommandKind = 0;
  float ArgX1 = 0, ArgY1 = 0, ArgX2 = 0, ArgY2 = 0;
  float StepX1 = 0, StepY1 = 0, StepX2 = 0, StepY2 = 0;
  int16_t RepeatCount = 0;
  std::array<std::string, 9> CommandFields;  // 1..8; entry 1 the upper-cased keyword

  // The drawing state.
  int16_t FillMode = 3;  // 1 hatch tiles, 2 plain colour, 3 grey tiles
  float WindowLeft = 0, WindowBottom = 0, WindowRight = 0, WindowTop = 0;
  float ScaleX = 1, ScaleY = 1;
  float Rotation = 0;  // radians

  // Derived by SetTransform.
  float PixelsPerUnitX = 0, PixelsPerUnitY = 0;
  float AreaCentreX = 0, AreaCentreY = 0;
  float WindowCentreX = 0, WindowCentreY = 0;
  int16_t TransformActive = 0;
  float ReferenceX = 0, ReferenceY = 0;

  // The plotter's origin shift.
  float PlotOffsetX = 0, PlotOffsetY = 0;
};

extern EngineState Engine;

// Fresh values, as before the start-up: an empty script, no recording, fill mode 3, scale 1. The
// window stays empty until a new drawing or a window command sets it.
void ResetEngine();

}  // namespace engine
