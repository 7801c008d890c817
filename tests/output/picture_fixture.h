// A graphics screen whose drive C: is a new host directory and the user directory, with the
// texts the picture files, the save questions and the slide show use, and a pointer whose images
// are blank, so that it leaves nothing on the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/drawing_tables.h"
#include "files/file_checks.h"
#include "output/picture_file.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "scriptfiles/view_lists.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"

namespace picture_test {

using state::Config;

class PictureFixture : public testing_support::ProgramFixture {
 protected:
  void SetUp() override { dir_ = testing_support::FreshTestDirectory("pictures"); }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The mode's screen as the configuration lays it out (mode 18: the drawing area is 64..575 x
  // 33..478), the pointing device (1 keypad, 2 mouse) and the event script.
  void Begin(int16_t mode, const std::string& script = "", int16_t inputMode = 2) {
    Start(mode, script);
    Config.AreaLeft = static_cast<int16_t>(8 * Config.CellWidth);
    Config.AreaRight = static_cast<int16_t>(72 * Config.CellWidth - 1);
    Config.AreaTop = static_cast<int16_t>(2 * Config.CellHeight + 1);
    Config.AreaBottom = static_cast<int16_t>(Config.CellHeight * Config.TextRows - 2);
    engine::BuildDrawingTables();
    toolkit::BuildPointerImages();
    state::Run.InputMode = inputMode;
    state::Run.AreaCursorShape = 1;
    const struct {
      size_t number;
      const char* text;
    } texts[] = {{175, "Cancel"},
                 {176, "OK"},
                 {177, "File name:"},
                 {178, "Drive"},
                 {182, "Replace the file? (Y/N)"},
                 {198, "Y"},
                 {142, "Click the corner"},
                 {143, "Loading"},
                 {149, "Drag the area"},
                 {150, "Saving"},
                 {110, "Slide show running"}};
    for (const auto& t : texts) state::Texts.DialogueText[t.number] = t.text;
    for (int n = 1; n <= 64; ++n) state::Texts.ErrorText[n] = "E" + std::to_string(n);
    const std::filesystem::path drive = dir_ / "C";
    std::filesystem::remove_all(drive);
    std::filesystem::create_directories(drive);
    platform::Config.drives[2].hostDirectory = drive.string();
    platform::ResetDrives();
    files::ResetFileChecks();
    Config.UserDirectory = "C:";
    output::ResetPictureFiles();
    scriptfiles::ResetViewLists();
  }

  static platform::PlanarImage Filled(int width, int height, int colour, int planes = 4) {
    platform::PlanarImage image = platform::PlanarImage::Blank(width, height, planes);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.SetPixelColour(x, y, colour);
    }
    return image;
  }
  static void PutFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(platform::WriteWholeFile("C:\\" + name, bytes), 0);
  }
  static void PutPicture(const std::string& name, const platform::PlanarImage& image) {
    PutFile(name, output::EncodePictureFile(image, 535, 445, 18));
  }
  static std::vector<uint8_t> FileBytes(const std::string& name) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(platform::ReadWholeFile("C:\\" + name, bytes), 0);
    return bytes;
  }
  static uint16_t Word(const std::vector<uint8_t>& bytes, size_t index) {
    return static_cast<uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
  }

  // Pixels of the colour in the rectangle, corners included.
  static int Count(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += platform::GetPixel(x, y) == colour;
    }
    return n;
  }

  std::filesystem::path dir_;
};

}  // namespace picture_test
