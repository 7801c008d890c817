// The setup pages work on state::Config directly: a page that is left keeps what was entered on
// it, and only finishing writes the file. Every text comes from the setup texts; the yes and no
// words of the confirmation fields are dialogue texts.
#include "resources/setup_dialog.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/basic_numbers.h"
#include "platform/dos/dos_services.h"
#include "platform/video/video_services.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/screen.h"

namespace resources {

using state::DialogueText;
using state::SetupText;
using state::Texts;

namespace {

using state::Config;

constexpr int16_t kAllPages = 127;  // bit p-1 marks page p as done
constexpr int16_t kLastPage = 7;
constexpr int16_t kFinishChoice = 8;
constexpr int16_t kQuitChoice = 9;

// Text colours on black.
constexpr int16_t kRuleColour = 9;
constexpr int16_t kSubtitleColour = 11;
constexpr int16_t kValueColour = 14;
constexpr int16_t kPromptColour = 15;

constexpr int16_t kTextColumn = 10;
constexpr int16_t kMenuColumn = 18;

void Write(int16_t row, int16_t column, const std::string& text, int16_t colour) {
  platform::SetColours(colour, 0);
  platform::WriteText(row, column, text);
}

// A page's text from the page's left column.
void WriteLine(int16_t row, int16_t number) {
  Write(row, kTextColumn, SetupText(number), kValueColour);
}

// Texts number first..last on consecutive rows from row.
void WriteLines(int16_t row, int16_t first, int16_t last) {
  for (int16_t number = first; number <= last; ++number) {
    WriteLine(static_cast<int16_t>(row + number - first), number);
  }
}

// A field stands one blank after its label, which starts at the page's left column.
int16_t FieldColumn(const std::string& label) {
  return static_cast<int16_t>(kTextColumn + static_cast<int>(label.size()) + 1);
}

void AskInteger(int16_t row, int16_t column, int16_t width, int16_t& value, int16_t minimum,
                int16_t maximum) {
  platform::SetColours(kValueColour, 0);
  int16_t exitCode = 0;
  toolkit::IntegerField(row, column, width, value, minimum, maximum, exitCode);
}

// A value in its field before the fields of a form are asked in turn.
void ShowValue(int16_t row, int16_t column, const std::string& value) {
  Write(row, column, value, kValueColour);
}

void AskReal(int16_t row, int16_t column, int16_t width, float& value) {
  platform::SetColours(kValueColour, 0);
  int16_t exitCode = 0;
  toolkit::RealField(row, column, width, value, 0.0f, 0.0f, exitCode);
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The label and a one-character field that takes only the yes word (true) or the no word.
bool Confirmed(int16_t row, int16_t labelNumber) {
  WriteLine(row, labelNumber);
  const int16_t column = FieldColumn(SetupText(labelNumber));
  const std::string yes = Capitals(DialogueText(198));
  const std::string no = Capitals(DialogueText(199));
  for (;;) {
    // The yes word is proposed, so that Enter accepts the page; a typed answer replaces it.
    std::string answer = yes.substr(0, 1);
    int16_t exitCode = 0;
    platform::SetColours(kValueColour, 0);
    toolkit::ProposalEdit(row, column, 1, 0, answer, exitCode);
    answer = Capitals(answer);
    if (!answer.empty() && answer == yes) return true;
    if (!answer.empty() && answer == no) return false;
    toolkit::SoundError();
  }
}

// The frame every page and the menu stand in: the version line between two rules, the dialog's
// subtitle set into the second one, and rows 8..22 for the contents.
void DrawSetupFrame() {
  platform::SetColours(kValueColour, 0);
  toolkit::ClearCells(0, 0, 79, 24);
  platform::SetColours(kRuleColour, 0);
  toolkit::DrawFrame(8, 3, 71, 23);
  toolkit::DrawRule(8, 5, 71);
  toolkit::DrawRule(8, 6, 71);
  Write(4, toolkit::CentredColumn(state::Run.VersionText), state::Run.VersionText, kValueColour);
  Write(6, toolkit::CentredColumn(SetupText(1)), SetupText(1), kSubtitleColour);
}

void GeneralPage() {
  DrawSetupFrame();
  WriteLine(8, 30);
  WriteLines(10, 31, 38);
  WriteLine(20, 39);
  if (Config.SetupChoice == 0) Config.SetupChoice = 2;
  AskInteger(20, FieldColumn(SetupText(39)), 1, Config.SetupChoice, 1, 2);
}

void TabletValues() {
  WriteLines(18, 50, 53);
  const int16_t column = FieldColumn(SetupText(51));
  ShowValue(19, column, toolkit::FormatReal(Config.TabletWidth, 4));
  ShowValue(20, column, toolkit::FormatReal(Config.TabletHeight, 4));
  ShowValue(21, column, toolkit::FormatInt(Config.TabletButtonBase, 2));
  do {
    AskReal(19, column, 4, Config.TabletWidth);
    AskReal(20, column, 4, Config.TabletHeight);
    for (;;) {
      AskInteger(21, column, 2, Config.TabletButtonBase, 0, 0);
      if (Config.TabletButtonBase == 0 || Config.TabletButtonBase == 4) break;
      toolkit::SoundError();
    }
  } while (!Confirmed(22, 54));
}

void PointingPage() {
  DrawSetupFrame();
  WriteLine(8, 40);
  WriteLine(11, 41);
  WriteLines(13, 42, 44);
  WriteLine(18, 45);
  AskInteger(18, FieldColumn(SetupText(45)), 1, Config.InputDevice, 1, 3);
  platform::SetColours(kValueColour, 0);
  platform::WriteRepeated(18, kTextColumn, ' ', 60);
  // Counts per unit of the tablets this dialog knows; set for every device, so that a tablet
  // chosen later on the settings screen finds it.
  Config.TabletResolution = 500;
  if (Config.InputDevice == 2) {
    WriteLines(18, 46, 48);
    WriteLine(22, 49);
    if (Config.MouseSpeed == 0) Config.MouseSpeed = 1;
    AskInteger(22, FieldColumn(SetupText(49)), 2, Config.MouseSpeed, 1, 16);
  } else if (Config.InputDevice == 3) {
    TabletValues();
  }
}

// A drive alone ("C:"), or a drive with a path from its root ("C:\DATA").
bool AcceptableDirectory(const std::string& directory) {
  if (directory.size() < 2 || std::isalpha(static_cast<unsigned char>(directory[0])) == 0 ||
      directory[1] != ':') {
    return false;
  }
  return directory.size() == 2 || (directory.size() >= 4 && directory[2] == '\\');
}

// MACROS in the current directory of the current drive.
std::string DefaultDirectory() {
  int16_t drive = 0;
  platform::CurrentDrive(drive);
  std::string path;
  platform::CurrentDirectory(0, path);
  std::string directory = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  if (!path.empty()) directory += path + "\\";
  return directory + "MACROS";
}

void DirectoryPage() {
  if (Config.UserDirectory.empty()) Config.UserDirectory = DefaultDirectory();
  DrawSetupFrame();
  WriteLine(8, 60);
  WriteLines(11, 61, 62);
  WriteLine(15, 63);
  const int16_t column = FieldColumn(SetupText(63));
  for (;;) {
    int16_t exitCode = 0;
    platform::SetColours(kValueColour, 0);
    toolkit::ProposalEdit(15, column, 32, 0, Config.UserDirectory, exitCode);
    if (AcceptableDirectory(Config.UserDirectory)) return;
    toolkit::SoundError();
    WriteLine(17, 64);
  }
}

// False for the choice that goes back without a change.
bool AdapterPage() {
  DrawSetupFrame();
  WriteLine(8, 70);
  WriteLines(10, 71, 72);
  WriteLines(13, 73, 79);
  WriteLine(22, 80);
  int16_t choice = Config.AdapterKind;
  AskInteger(22, FieldColumn(SetupText(80)), 1, choice, 1, 7);
  return SetAdapterValues(choice);
}

void ColourPage() {
  do {
    DrawSetupFrame();
    WriteLine(8, 90);
    for (int16_t colour = 0; colour < 16; ++colour) {
      const auto column = static_cast<int16_t>(16 + 3 * colour);
      Write(11, column, base::TrimmedNumberText(colour), kValueColour);
      platform::SetColours(colour, 0);
      platform::WriteRepeated(13, column, 219, 3);
      platform::WriteRepeated(14, column, 219, 3);
    }
    WriteLines(16, 91, 93);
    const int16_t column = FieldColumn(SetupText(91));
    ShowValue(17, column, toolkit::FormatInt(Config.AccentColour, 2));
    ShowValue(18, column, toolkit::FormatInt(Config.CurrentColour, 2));
    AskInteger(16, column, 2, Config.FrameColour, 0, 15);
    AskInteger(17, column, 2, Config.AccentColour, 0, 15);
    AskInteger(18, column, 2, Config.CurrentColour, 0, 15);
  } while (!Confirmed(21, 94));
}

// Ports are shown from 1 and kept from 0, as the BIOS numbers them.
void AskPort(int16_t row, const std::string& label, int16_t& port, int16_t count) {
  Write(row, kTextColumn, label, kValueColour);
  auto shown = static_cast<int16_t>(port + 1);
  AskInteger(row, FieldColumn(label), 1, shown, 1, count);
  port = static_cast<int16_t>(shown - 1);
}

void PrinterPage() {
  DrawSetupFrame();
  WriteLine(8, 100);
  WriteLine(11, 101);
  WriteLine(13, 102);
  AskPort(15, SetupText(103) + " :", Config.PrinterPort, 3);
}

void TabletPortPage() {
  int16_t floppies = 0, printers = 0, serialPorts = 0;
  platform::Equipment(floppies, printers, serialPorts);
  const int16_t count = std::max<int16_t>(serialPorts, 1);
  DrawSetupFrame();
  WriteLine(8, 110);
  Write(11, kTextColumn, SetupText(111) + base::NumberText(count) + SetupText(112), kValueColour);
  AskPort(14, SetupText(113) + base::NumberText(count) + " :", Config.TabletPort, count);
}

// Runs page 1..7; false when the page was left without being done.
bool RunPage(int16_t page) {
  switch (page) {
    case 1: GeneralPage(); return true;
    case 2: PointingPage(); return true;
    case 3: DirectoryPage(); return true;
    case 4: return AdapterPage();
    case 5: ColourPage(); return true;
    case 6: PrinterPage(); return true;
    case 7: TabletPortPage(); return true;
    default: return false;
  }
}

int16_t PageBit(int16_t page) { return static_cast<int16_t>(1 << (page - 1)); }
bool PageDone(int16_t donePages, int16_t page) { return (donePages & PageBit(page)) != 0; }

void DrawMenu(int16_t donePages) {
  platform::SetColours(kValueColour, 0);
  toolkit::ClearCells(9, 8, 70, 22);
  for (int16_t number = 2; number <= 10; ++number) {
    Write(static_cast<int16_t>(7 + number), kMenuColumn, SetupText(number), kValueColour);
  }
  for (int16_t page = 1; page <= kLastPage; ++page) {
    if (PageDone(donePages, page)) {
      Write(static_cast<int16_t>(8 + page), 16, "*", kSubtitleColour);
    }
  }
  Write(20, kMenuColumn, SetupText(11), kPromptColour);
}

// The first page not done yet, or finishing when all are done.
int16_t NextChoice(int16_t donePages) {
  for (int16_t page = 1; page <= kLastPage; ++page) {
    if (!PageDone(donePages, page)) return page;
  }
  return kFinishChoice;
}

// The menu until the user finishes; a choice to quit ends the program.
void RunMenu(int16_t mode) {
  int16_t donePages = mode == 2 ? kAllPages : int16_t{0};
  // The field offers the next page to do, so that Enter leads through the whole setup.
  int16_t choice = NextChoice(donePages);
  DrawSetupFrame();
  for (;;) {
    DrawMenu(donePages);
    const auto column = static_cast<int16_t>(kMenuColumn + SetupText(11).size() + 1);
    for (;;) {
      AskInteger(20, column, 1, choice, 1, kQuitChoice);
      if (choice != kFinishChoice || donePages == kAllPages) break;
      Write(22, 27, SetupText(12), kPromptColour);
      toolkit::SoundError();
    }
    if (choice == kQuitChoice) state::EndProgram();
    if (choice == kFinishChoice) return;
    if (RunPage(choice)) donePages = static_cast<int16_t>(donePages | PageBit(choice));
    choice = NextChoice(donePages);
  }
}

}  // namespace

void SetupDialog(int16_t mode) {
  if (Texts.SetupTextLoaded == 0) ReadSetupFile();
  if (mode == 3) {
    ColourPage();
    PrinterPage();
  } else {
    RunMenu(mode);
  }
  int16_t status = 0;
  WriteConfig(status);
  if (status != 0) state::EndProgram();
  if (mode == 3) ReleaseSetupText();
}

}  // namespace resources
