// The driver editor: start-up, the menu and the forms.
#include "drivers/driver_editor.h"

#include <cmath>
#include <cstdlib>

#include "drivers/driver_files.h"
#include "files/file_checks.h"
#include "platform/devices/keyboard.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_services.h"
#include "platform/video/video_services.h"
#include "resources/text_files.h"
#include "state/message_numbers.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "toolkit/messages.h"

namespace drivers {

namespace {

constexpr char kHelpFile[] = "QPE_HLP.DIA";
constexpr char kTextFile[] = "QPE_DIA.DIA";
constexpr char kVersionSuffix[] = " 3.1";
constexpr int16_t kTitleText = 103;
constexpr int16_t kBannerText = 109, kNoticeText = 110;
constexpr int16_t kCharacterBlock = 219;
constexpr int16_t kPrinterColoursText = 111, kNotUsedText = 42;
constexpr int16_t kKeyLegendText = 118;

// Fixed entries of the colour map for each element.
constexpr int16_t kFrameColour = 11, kTitleColour = 15, kHeaderColour = 14;
constexpr int16_t kLabelColour = 7, kValueColour = 15;

constexpr int16_t kMenu = 0;

// Lines of a file's contents, ended by CR LF or LF alone.
std::vector<std::string> SplitLines(const std::string& contents) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A file of the start directory, which must be there: the existence check has reported a
// missing one, and the program cannot go on without it.
std::string ReadNeededFile(const char* name) {
  int16_t result = 0;
  files::CheckFileExists("", name, result);
  std::string contents;
  if (result == 0 && platform::ReadWholeFile(name, contents) != platform::kDosOk) {
    result = state::kDiskError;
    EditorMessageBox(name, result);
  }
  if (result != 0) state::EndProgram();
  return contents;
}

void WriteLabel(int16_t text, int16_t row, int16_t column) {
  platform::WriteText(row, column, EditorText(text));
}

void DrawSwatches(int16_t firstRow, int16_t column) {
  for (int16_t k = 0; k < 16; ++k) {
    SetMappedColours(k, 0);
    platform::WriteRepeated(static_cast<int16_t>(firstRow + k), column, kCharacterBlock, 2);
  }
}

void DrawMenu() {
  SetMappedColours(kLabelColour, 0);
  platform::WriteText(5, 5,
                      EditorText(7) + Editor.WorkingDirectory + "\\" + Editor.DriverName + "." +
                          Editor.DriverExtension);
  WriteLabel(8, 7, 5);
  WriteLabel(9, 9, 10);
  for (int16_t t = 10; t <= 13; ++t) WriteLabel(t, t, 15);
  WriteLabel(14, 14, 10);
  for (int16_t t = 15; t <= 17; ++t) WriteLabel(t, t, 15);
  WriteLabel(18, 18, 10);
  WriteLabel(19, 19, 15);
  WriteLabel(20, 22, 20);
  WriteLabel(kKeyLegendText, 23, 5);
}

// The labels of the control codes, keys 7 to 21, of the raster types 1 to 6: what each code
// is sent for on that kind of printer; 0 where the printer is sent no such code.
constexpr int16_t kCodeLabels[6][15] = {
    {38, 32, 34, 0, 33},  // initialise, band end, between passes, -, line start
    {38, 32, 34, 0, 33},
    {38, 32, 34, 35, 33},  // and the end of a colour pass
    {38, 32, 34, 35, 33},
    // initialise, row end, -, -, picture start, row size start and end, picture end, after the
    // picture, copies start and end, top and left margin start and end
    {38, 36, 0, 0, 37, 43, 44, 45, 46, 112, 113, 114, 115, 116, 117},
    {38, 36, 0, 0, 37, 0, 0, 45, 46, 112},
};

void DrawForm(int16_t type) {
  const DeviceKind& kind = KindOf(type);
  SetMappedColours(kLabelColour, 0);
  WriteLabel(kind.raster ? kPrinterColoursText : int16_t{21}, 5, 2);
  if (!kind.plotter) {
    WriteLabel(static_cast<int16_t>(21 + type), 4, 2);
    WriteLabel(29, 6, 2);
  }
  if (kind.raster) {
    WriteLabel(30, 7, 2);
    WriteLabel(31, 8, 13);
    const int16_t lastKey = kind.pins > 0 ? 15 : 21;
    for (int16_t key = 7; key <= lastKey; ++key) {
      const int16_t label = kCodeLabels[type - 1][key - 7];
      WriteLabel(label != 0 ? label : kNotUsedText, static_cast<int16_t>(key + 2), 2);
    }
  }
  if (kind.pageDevice) {
    WriteLabel(41, 18, 2);
    WriteLabel(kNotUsedText, 19, 2);
  }
  if (kind.colour) {
    WriteLabel(47, 5, 45);
    WriteLabel(48, 6, 45);
    // A blank apart from the control codes that end in column 53.
    for (int16_t t = 49; t <= 65; ++t) WriteLabel(t, static_cast<int16_t>(t - 42), 55);
    DrawSwatches(8, 59);
  }
  if (kind.plotter) {
    WriteLabel(66, 4, 2);
    for (int16_t t = 67; t <= 84; ++t) WriteLabel(t, static_cast<int16_t>(t - 61), 2);
    for (int16_t t = 85; t <= 101; ++t) WriteLabel(t, static_cast<int16_t>(t - 79), 30);
    WriteLabel(102, 5, 59);
    SetMappedColours(kLabelColour, 0);
    for (int16_t t = 50; t <= 65; ++t) WriteLabel(t, static_cast<int16_t>(t - 44), 60);
    DrawSwatches(6, 68);
  }
  SetMappedColours(kValueColour, 0);
  for (int16_t slot = 1; slot <= FieldCount(type); ++slot) {
    const FieldPlace place = FieldLayout(type, slot);
    const std::string& value =
        DriverFiles.DriverSlotTable[static_cast<size_t>(type)][static_cast<size_t>(slot)];
    platform::WriteText(place.row, place.column, value.substr(0, static_cast<size_t>(place.width)));
  }
}

void DrawScreen() {
  SetMappedColours(kHeaderColour, 0);
  platform::WriteRepeated(2, 1, ' ', 78);
  platform::WriteText(2, 5, EditorText(Editor.Screen == kMenu ? 5 : 6));
  ClearEditorCells(4, 1, 23, 78);
  if (Editor.Screen == kMenu) {
    DrawMenu();
  } else {
    DrawForm(Editor.Screen);
  }
  Editor.DrawnScreen = Editor.Screen;
}

void MenuStep(bool& running) {
  std::string text = Editor.DeviceType >= 1 && Editor.DeviceType <= 9
                         ? std::to_string(Editor.DeviceType)
                         : std::string();
  int16_t key = 0;
  EditorFieldEdit(22, 46, 1, kDigitCharacters, text, key);
  const double value = std::strtod(text.c_str(), nullptr);
  Editor.DeviceType = static_cast<int16_t>(std::nearbyint(value));
  switch (key) {
    case kEditorDown:
      if (IsDeviceKind(Editor.DeviceType)) {
        Editor.Screen = Editor.DeviceType;
        Editor.Field = 1;
      }
      break;
    case kEditorF1:
      ShowEditorHelp();
      Editor.DrawnScreen = -1;
      break;
    case kEditorF2:
      SetColourScheme(Editor.Monochrome == 0);
      DrawMainFrame();
      Editor.DrawnScreen = -1;
      break;
    case kEditorF3: {
      int16_t result = 0;
      SaveDriver(Editor.WorkingDirectory, Editor.DriverName, Editor.DriverExtension, result,
                 Editor.DeviceType, AskDriverName);
      // A save that wrote nothing under a new name still has no file: the menu shows "*".
      if (Editor.DriverName.empty()) Editor.DriverName = "*";
      Editor.DrawnScreen = -1;
      break;
    }
    case kEditorF4: {
      int16_t result = 0;
      ChooseDriver(Editor.WorkingDirectory, Editor.DriverName, Editor.DriverExtension, result);
      if (result == 1) {
        LoadDriverSlots(Editor.WorkingDirectory, Editor.DriverName, Editor.DriverExtension, result,
                        Editor.DeviceType);
      }
      Editor.DrawnScreen = -1;
      break;
    }
    case kEditorF10: running = false; break;
    default: break;
  }
}

void FormStep() {
  const int16_t type = Editor.Screen;
  const int16_t last = FieldCount(type);
  const FieldPlace place = FieldLayout(type, Editor.Field);
  std::string& value =
      DriverFiles.DriverSlotTable[static_cast<size_t>(type)][static_cast<size_t>(Editor.Field)];
  int16_t key = 0;
  EditorFieldEdit(place.row, place.column, place.width, FieldClass(type, Editor.Field), value, key);
  switch (key) {
    case kEditorUp:
      Editor.Field = Editor.Field > 1 ? static_cast<int16_t>(Editor.Field - 1) : last;
      break;
    case kEditorDown:
      Editor.Field = Editor.Field < last ? static_cast<int16_t>(Editor.Field + 1) : int16_t{1};
      break;
    case kEditorF1:
      ShowEditorHelp();
      Editor.DrawnScreen = -1;
      break;
    case kEditorF10:
      ClearEditorCells(4, 1, 23, 78);
      Editor.Screen = kMenu;
      break;
    default: break;
  }
}

}  // namespace

DriverEditorState Editor;

void ResetDriverEditor() {
  Editor = DriverEditorState{};
  SetColourScheme(true);
}

const std::string& EditorText(int number) {
  static const std::string kNone;
  return number >= 1 && number <= kEditorTextCount ? Editor.EditorText[static_cast<size_t>(number)]
                                                   : kNone;
}

void SetColourScheme(bool monochrome) {
  Editor.Monochrome = monochrome ? 1 : 0;
  for (int16_t k = 0; k < 16; ++k) {
    int16_t shown = k;
    if (monochrome) shown = k <= 6 ? 0 : k <= 14 ? 7 : 15;
    Editor.ColourMap[static_cast<size_t>(k)] = shown;
  }
}

void SetMappedColours(int16_t foreground, int16_t background) {
  platform::SetColours(Editor.ColourMap[static_cast<size_t>(foreground & 15)],
                       Editor.ColourMap[static_cast<size_t>(background & 15)]);
}

void ClearEditorCells(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  const int16_t foreground = platform::VideoServices.foreground;
  SetMappedColours(7, 0);
  platform::ScrollUp(left, top, right, bottom, 0);
  platform::SetColours(static_cast<int16_t>(foreground & 15),
                       static_cast<int16_t>((foreground >> 4) & 15));
}

void DrawEditorBox(int16_t top, int16_t left, int16_t bottom, int16_t right, bool doubleLine) {
  // Corners top-left, top-right, bottom-left, bottom-right, then the two lines.
  const int16_t single[6] = {218, 191, 192, 217, 196, 179};
  const int16_t twice[6] = {201, 187, 200, 188, 205, 186};
  const int16_t* c = doubleLine ? twice : single;
  const auto inner = static_cast<int16_t>(right - left - 1);
  platform::WriteRepeated(top, left, c[0], 1);
  platform::WriteRepeated(top, static_cast<int16_t>(left + 1), c[4], inner);
  platform::WriteRepeated(top, right, c[1], 1);
  for (int16_t row = static_cast<int16_t>(top + 1); row < bottom; ++row) {
    platform::WriteRepeated(row, left, c[5], 1);
    platform::WriteRepeated(row, right, c[5], 1);
  }
  platform::WriteRepeated(bottom, left, c[2], 1);
  platform::WriteRepeated(bottom, static_cast<int16_t>(left + 1), c[4], inner);
  platform::WriteRepeated(bottom, right, c[3], 1);
}

FieldPlace FieldLayout(int16_t type, int16_t slot) {
  if (slot < 1 || slot > FieldCount(type)) return {};
  const auto at = [](int row, int column, int width) {
    return FieldPlace{static_cast<int16_t>(row), static_cast<int16_t>(column),
                      static_cast<int16_t>(width)};
  };
  if (slot == 1) return at(4, 38, 40);
  if (slot == 2) return at(5, 21, 2);
  const DeviceKind& kind = KindOf(type);
  if (kind.plotter) {
    if (slot <= 20) return at(6 + slot - 3, 23, 5);
    if (slot <= 37) return at(6 + slot - 21, 52, 5);
    return at(6 + slot - 38, 76, 2);
  }
  if (slot == 3) return at(6, 21, 3);
  if (kind.pageDevice) return at(18 + slot - 4, 21, 33);
  if (slot <= 5) return at(7 + slot - 4, 21, 1);
  if (kind.PagePrinter()) return at(9 + slot - 6, 21, 57);
  if (slot <= 14) return at(9 + slot - 6, 21, 33);
  if (slot == 15) return at(5, 62, 15);
  if (slot == 16) return at(6, 62, 16);
  return at(8 + (slot - 17) / 2, slot % 2 == 1 ? 64 : 74, 2);
}

int16_t FieldClass(int16_t type, int16_t slot) {
  return slot == 1 || KindOf(type).plotter ? kAnyCharacters : kDigitCharacters;
}

int16_t ReadEditorTextEntries(const std::string& contents) {
  int entries = 0;
  for (const std::string& line : SplitLines(contents)) {
    if (line.empty() || line[0] == ';') continue;
    const bool keyed = line.size() > 6 && line.compare(0, 3, "QPE") == 0 && line[6] == '=';
    char* end = nullptr;
    const std::string field = keyed ? line.substr(3, 3) : std::string();
    const long number = keyed ? std::strtol(field.c_str(), &end, 10) : 0;
    if (!keyed || number < 1 || (end != nullptr && *end != '\0'))
      return state::kDialogueFileMalformed;
    if (++entries > kEditorTextCount) break;
    if (number > kEditorTextCount) continue;
    std::string text = line.substr(7);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    Editor.EditorText[static_cast<size_t>(number)] = text;
  }
  return 0;
}

void ReadEditorFiles() {
  // The error texts first, so that a missing help file is reported in words.
  resources::ReadErrorFile();
  const std::vector<std::string> help = SplitLines(ReadNeededFile(kHelpFile));
  Editor.HelpLines.assign(
      help.begin(), help.begin() + std::min<std::ptrdiff_t>(
                                       kMostHelpLines, static_cast<std::ptrdiff_t>(help.size())));
  SetColourScheme(true);
  ResetDriverFiles();
  if (ReadEditorTextEntries(ReadNeededFile(kTextFile)) != 0) {
    EditorMessageBox(kTextFile, state::kDialogueFileMalformed);
    state::EndProgram();
  }
  Editor.EditorText[kTitleText] += kVersionSuffix;
}

void DrawMainFrame() {
  SetMappedColours(kFrameColour, 0);
  platform::ScrollUp(0, 0, 79, 24, 0);
  DrawEditorBox(0, 0, 24, 79, true);
  platform::WriteRepeated(3, 0, 204, 1);
  platform::WriteRepeated(3, 1, 205, 78);
  platform::WriteRepeated(3, 79, 185, 1);
  SetMappedColours(kTitleColour, 0);
  platform::WriteText(1, 15, EditorText(kTitleText));
}

bool RunEditorStep() {
  if (Editor.Screen != Editor.DrawnScreen) DrawScreen();
  bool running = true;
  if (Editor.Screen == kMenu) {
    MenuStep(running);
  } else {
    FormStep();
  }
  return running;
}

void RunDriverEditor() {
  // The shared checks and readers show their messages in the editor's own box.
  toolkit::Messages.Show = EditorMessageBox;
  // Every end before the menu's own is a failed start.
  state::Run.EndStatus = 1;
  ReadEditorFiles();
  int16_t failed = 0;
  platform::SetVideoMode(3, failed);
  platform::HideCursor();
  SetMappedColours(kTitleColour, 0);
  platform::ScrollUp(0, 0, 79, 24, 0);
  DrawEditorBox(10, 12, 13, 67, true);
  platform::WriteText(11, 14, EditorText(kBannerText));
  platform::WriteText(12, 14, EditorText(kNoticeText));
  platform::FlushKeyboard();
  for (int16_t character = 0; character != 13;) {
    if (ReadEditorKey(character) != 0) character = 0;
  }
  DrawMainFrame();
  int16_t drive = 0;
  platform::CurrentDrive(drive);
  const std::string letter = std::string(1, static_cast<char>('A' + drive)) + ":";
  int16_t result = 0;
  files::Checks.ReadOnly = 1;
  files::CheckDrive(letter, result);
  files::Checks.ReadOnly = 0;
  if (result != 0) state::EndProgram();
  std::string path;
  platform::CurrentDirectory(0, path);
  Editor.WorkingDirectory = path.empty() ? letter : letter + "\\" + path;
  Editor.DriverName = "*";
  Editor.DriverExtension = "*";
  Editor.Screen = kMenu;
  Editor.DrawnScreen = -1;
  while (RunEditorStep()) {
  }
  state::Run.EndStatus = 0;
  SetMappedColours(7, 0);
  platform::ScrollUp(0, 0, 79, 24, 0);
  state::EndProgram();
}

}  // namespace drivers
