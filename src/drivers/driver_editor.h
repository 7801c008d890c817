// The driver editor qpe: a keyboard-only program in the 80 x 25 text mode that creates and
// changes device-driver files. A menu screen takes a device type (1 to 8); each type has a form
// whose fields are its driver values in DriverSlotTable. F4 loads a driver through the driver
// chooser, F3 saves the current type, F1 shows the help text, F2 switches to and from the
// monochrome colours. Its words come from QPE_DIA.DIA and QPE_HLP.DIA and the drawing program's
// error-message file.
//
// The editor has its own field editor, message box, name prompt and help viewer: it runs on a
// bare text screen, without the drawing program's windows and pointer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace drivers {

// Key codes of the editor: F1..F10 are 1..10 (Escape counts as 10), then the navigation keys.
// 0 is a key with a character.
constexpr int16_t kEditorF1 = 1, kEditorF2 = 2, kEditorF3 = 3, kEditorF4 = 4, kEditorF10 = 10;
constexpr int16_t kEditorUp = 11, kEditorLeft = 12, kEditorRight = 13, kEditorDown = 14;
constexpr int16_t kEditorPageUp = 15, kEditorPageDown = 16, kEditorHome = 17, kEditorEnd = 18;
constexpr int16_t kEditorInsert = 19, kEditorDelete = 20;

// Character classes of the field editor: any character; a file name (the characters DOS names
// cannot hold are refused); digits (" +-0123456789." only).
constexpr int16_t kAnyCharacters = 0, kNameCharacters = 1, kDigitCharacters = 2;

constexpr int kEditorTextCount = 120;
constexpr int kMostHelpLines = 512;

struct DriverEditorState {
  std::array<std::string, kEditorTextCount + 1> EditorText;  // QPE_DIA.DIA, 1..120
  std::vector<std::string> HelpLines;                        // QPE_HLP.DIA
  std::array<int16_t, 16> ColourMap{};
  int16_t Monochrome = 0;
  int16_t Screen = 0;        // 0 the menu, 1..8 the form of that type
  int16_t DrawnScreen = -1;  // the screen drawn last; -1 forces a full redraw
  int16_t DeviceType = 0;
  int16_t Field = 1;
  std::string WorkingDirectory;
  std::string DriverName = "*";
  std::string DriverExtension = "*";
};

extern DriverEditorState Editor;
void ResetDriverEditor();

const std::string& EditorText(int number);

// The colour scheme: colour k shows as k, or in monochrome 0-6 as 0, 7-14 as 7 and 15 as 15.
void SetColourScheme(bool monochrome);
// SetColours through the colour map.
void SetMappedColours(int16_t foreground, int16_t background);

// Clears a cell rectangle (corners included) to the mapped background 0; draws a single or
// double-line box in the current colours.
void ClearEditorCells(int16_t top, int16_t left, int16_t bottom, int16_t right);
void DrawEditorBox(int16_t top, int16_t left, int16_t bottom, int16_t right, bool doubleLine);

struct FieldPlace {
  int16_t row = 0;
  int16_t column = 0;
  int16_t width = 0;
};
// Where slot of a device type is shown; width 0 for a slot the type does not have.
FieldPlace FieldLayout(int16_t deviceType, int16_t slot);
// Free text for slot 1 and every field of type 8, digits otherwise.
int16_t FieldClass(int16_t deviceType, int16_t slot);

// Waits for a key. Gives its code, 0 for a key with a character (in character). While the host
// shows less than the whole screen (a small terminal), a note says so and keys are dropped.
int16_t ReadEditorKey(int16_t& character);

// Edits text in a field of width cells at (row, column) with the keyboard: characters, Backspace,
// Del, Ins, Home, End, Left and Right. Any other command key ends the edit and is its exit code;
// Enter ends it as Down (14). The text the field starts with is a proposal: a character typed
// before any other key replaces it. Text keeps no trailing blanks; a digits field is trimmed on
// both sides, and "0" becomes empty.
void EditorFieldEdit(int16_t row, int16_t column, int16_t width, int16_t characterClass,
                     std::string& text, int16_t& exitCode);

// Error text n (64 when it has none) and the extra line in the editor's box at row 11, column
// 43; waits for a key and clears the box.
void EditorMessageBox(const std::string& extra, int16_t n);

// The help text from line 1, scrolled with Up, Down, PgUp and PgDn until F10 or Escape.
void ShowEditorHelp();

// The name prompt of a save: an 8-character name field starting from name. result 0 with the
// name in capitals, or 2 when it was left with Escape.
void AskDriverName(std::string& name, int16_t& result);

// Chooses a driver file: raster or vector, then a file in a list of directory that shows each
// driver's title, walking into sub-directories. result 1 with name (no extension), extension
// ("RDV" or "VDV") and directory (the one shown), or 2 when cancelled (all three as they were).
void ChooseDriver(std::string& directory, std::string& name, std::string& extension,
                  int16_t& result);

// The start-up and the menu loop; ends the process from the menu with F10 or Escape.
[[noreturn]] void RunDriverEditor();

// Parts of the start-up and the loop, for tests.
// Reads TRCL_ERR.DIA, QPE_HLP.DIA and QPE_DIA.DIA; a missing or malformed file ends the program
// (RunDriverEditor has made that exit status 1).
void ReadEditorFiles();
// Reads QPE_DIA.DIA contents into EditorText: 0, or 52 at a line of a wrong form.
int16_t ReadEditorTextEntries(const std::string& contents);
void DrawMainFrame();
// One turn of the main loop: redraws when the screen changed, edits one field and acts on the
// key that ended it. False when the user asked to end.
bool RunEditorStep();

}  // namespace drivers
