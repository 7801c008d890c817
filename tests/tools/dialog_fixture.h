// The drawing program's screen with drive C: on a fresh host directory (the current and the
// start directory), the texts the settings, help and shell screens show, the mouse driver set
// up for the drawing area and a log of the tunes played.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/file_checks.h"
#include "files/shot_text.h"
#include "platform/dos/dos_drives.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/windows.h"
#include "tools_fixture.h"

namespace tools_test {

constexpr char kErrorTune[] = "T64L24N16";
constexpr char kAttentionTune[] = "T255L64A-B-C+D+EF+G";

// The pixel in the middle of a cell of 8 x cellHeight pixels.
inline int CellX(int column) { return column * 8 + 4; }
inline int CellY(int row, int cellHeight = 16) { return row * cellHeight + cellHeight / 2; }

inline std::string ClickCell(int column, int row, int cellHeight = 16) {
  return "click " + std::to_string(CellX(column)) + " " + std::to_string(CellY(row, cellHeight));
}

class DialogFixture : public ToolsFixture {
 protected:
  void SetUp() override { dir_ = testing_support::FreshTestDirectory("dialogs"); }
  void TearDown() override {
    ToolsFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The screen of mode (18, or 16 for the 640 x 350 screen with its second page) with the mouse
  // (inputMode 2) or the keypad (1), and the script's events.
  void Open(const std::string& script, int16_t mode = 18, int16_t inputMode = 2) {
    // Each case of a table starts on an empty drive and an empty log.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Begin(mode, script, inputMode);
    std::string error;
    ASSERT_TRUE(host_.Open(host::HeadlessOptions{script, "", SoundLog(), 1}, error)) << error;
    state::Configuration& c = Config;
    c.AdapterKind = mode == 16 ? 4 : mode == 17 ? 2 : 1;
    c.PaletteMax = 63;
    c.ShadeColour2 = c.MaxColour == 15 ? 9 : 1;
    c.ShadeColour3 = c.MaxColour == 15 ? 10 : 1;
    c.InputDevice = 2;
    c.UserDirectory = "C:\\MACROS";
    for (int16_t colour = 0; colour < 16; ++colour) {
      c.Palette[static_cast<size_t>(colour)] = colour;
    }
    platform::DriveMapping& drive = platform::Config.drives[2];
    drive.hostDirectory = dir_.string();
    platform::ResetDrives();
    files::BuildDriveList();
    toolkit::ResetWindows();
    int16_t device = 2, ignored = 0;
    toolkit::InitPointer(device, ignored);
    state::Run.InputMode = inputMode;
    SetTexts();
  }

  static void SetTexts() {
    state::TextTables& t = state::Texts;
    const char* settings[] = {"Settings",
                              "Boxes:",
                              "Outline",
                              "Filled",
                              "Grid:",
                              "1 pixel",
                              "2 pixels",
                              "4 pixels",
                              "8 pixels",
                              "Fill:",
                              "Hatching",
                              "Input",
                              "device:",
                              "Keypad",
                              "Mouse",
                              "Tablet",
                              "Run setup",
                              "DOS shell",
                              "Colour",
                              "Mouse speed (1-16):",
                              "Drawing directory:"};
    for (int n = 14; n <= 34; ++n) t.DialogueText[static_cast<size_t>(n)] = settings[n - 14];
    t.DialogueText[35] = "Type EXIT to return.";
    t.DialogueText[41] = "Palette";
    t.DialogueText[42] = "Grey";
    t.DialogueText[10] = "[ Help ]";
    t.DialogueText[11] = "[ Esc ]";
    t.DialogueText[170] = "Arc  Box  Brsh Oval";
    t.DialogueText[171] = "Line Scpt Opts Text";
    t.DialogueText[172] = "Exit";
    t.DialogueText[175] = "Cancel";
    t.DialogueText[176] = "OK";
    t.DialogueText[190] = "Bytes free:";
    t.DialogueText[198] = "Y";
    t.DialogueText[199] = "N";
    for (int n = 1; n <= 64; ++n) t.ErrorText[static_cast<size_t>(n)] = "E" + std::to_string(n);
  }

  std::string SoundLog() const { return (dir_ / "sounds.log").string(); }
  int Tunes(const char* tune) const {
    std::ifstream log(SoundLog());
    int n = 0;
    for (std::string line; std::getline(log, line);) n += line == tune;
    return n;
  }

  std::string Shot(const std::string& name) const { return (dir_ / (name + ".png")).string(); }
  host::Frame ReadShot(const std::string& name) const {
    host::Frame shot;
    EXPECT_TRUE(platform::ReadPng(Shot(name), shot)) << name;
    return shot;
  }
  // The text of n cells of a screenshot, blanks at both ends taken off.
  std::string ShotText(const std::string& name, int row, int column, int n, bool inverted = false,
                       int cellHeight = 16) const {
    const host::Frame shot = ReadShot(name);
    if (shot.pixels.empty()) return "<no shot>";
    return testing_support::TrimmedShotText(shot, cellHeight, row, column, n, inverted);
  }

  std::filesystem::path HostFile(const std::string& name) const { return dir_ / name; }
  void PutFile(const std::string& name, const std::string& contents) const {
    std::ofstream file(HostFile(name), std::ios::binary);
    file << contents;
  }

  std::filesystem::path dir_;
};

}  // namespace tools_test
