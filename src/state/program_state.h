// The drawing program's configuration values and the run-time state of its frame. They are
// program-wide: the configuration file fills the first, the start-up and the main loop the second,
// and every part of the program reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace state {

// Before a configuration is read, the values hold what a first installation proposes for the
// machine the program runs on: a VGA adapter (choice 1), a mouse, LPT1 and COM1.
struct Configuration {
  int16_t SetupChoice = 2;  // the general choice of the setup dialog, 1 or 2
  int16_t AdapterKind = 1;
  int16_t TextMode = 3;
  int16_t GraphicsMode = 6;
  int16_t PlaneCount = 1;
  int16_t CellWidth = 8;
  int16_t CellHeight = 8;
  int16_t PanelSlot = 8;
  int16_t TextRows = 25;
  int16_t AreaLeft = 0;
  int16_t AreaRight = 0;
  int16_t AreaTop = 0;
  int16_t AreaBottom = 0;
  int16_t MaxColour = 15;
  int16_t BackColour = 0;
  int16_t CurrentColour = 15;
  int16_t FrameColour = 15;
  int16_t AccentColour = 15;
  int16_t MessageColour = 15;
  int16_t ShadeColour1 = 15;
  int16_t ShadeColour2 = 15;
  int16_t ShadeColour3 = 15;
  int16_t ShadeColour4 = 15;
  int16_t InputDevice = 2;
  int16_t MouseSpeed = 1;
  int16_t PrinterPort = 0;  // ports kept from 0, as the BIOS numbers them
  int16_t TabletPort = 0;
  int16_t TabletResolution = 0;
  float TabletWidth = 0;
  float TabletHeight = 0;
  int16_t TabletButtonBase = 0;
  float AspectRatio = 0.43f;
  int16_t PaletteMax = 15;
  std::array<int16_t, 16> Palette{};
  std::string UserDirectory;
  std::string RasterDriverName;
  std::string VectorDriverName;
};

struct RunState {
  int16_t ProgramVersion = 320;
  std::string VersionText;
  int16_t CurrentMode = 3;
  int16_t DebugFlag = 0;
  int16_t MenuItem = 0;
  int16_t PreviousItem = 0;
  int16_t OptionField = 0;
  int16_t InputMode = 1;
  int16_t AreaCursorShape = 5;
  int16_t PointerX = 0;
  int16_t PointerY = 0;
  int16_t KeyCode = 999;
  int16_t SnapLevel = 0;
  int16_t UndoLineCount = 0;
  // The current font, and the advance of its characters at the current text size.
  std::string FontName;
  std::string FontTitle;
  int16_t CharacterWidth = 0;
  // The files the items of the main menu work on: the picture (item 7), the chart data (item 9),
  // the drawing script (item 12) and the view list (item 16), each with the directory it was
  // chosen in; an empty directory means UserDirectory.
  std::string PictureName, PictureDirectory;
  std::string ChartFileName;
  std::string ScriptName, ScriptDirectory;
  std::string ViewListName;
  int16_t ViewPause = -1;  // the slide show's pause; -1 waits for a key
  // The exit status EndProgram ends the process with: 0, but a batch run, which ends through
  // EndProgram only on a fatal condition, sets 1.
  int16_t EndStatus = 0;
};

extern Configuration Config;
extern RunState Run;

// Fresh values, as before the start-up.
void ResetProgramState();

}  // namespace state
