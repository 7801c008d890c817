#include "platform/video/frame_compose.h"

#include <gtest/gtest.h>

#include <ios>
#include <ostream>
#include <string>

#include "platform/machine.h"
#include "platform/video/rom_font.h"
#include "platform/video/video_state.h"
#include "support/case_names.h"

namespace platform {
namespace {

class FrameComposeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config = MachineConfig{};
    ResetMachine();
  }
  static uint32_t At(const host::Frame& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x];
  }
  static void SetCell(int row, int column, uint8_t character, uint8_t attribute) {
    Video.cells[0][static_cast<size_t>(row * kTextColumns + column)] =
        static_cast<uint16_t>(character | (attribute << 8));
  }
};

struct PaletteCase {
  int16_t mode;
  uint8_t value;
  uint32_t rgb;
};

void PrintTo(const PaletteCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " palette value " << int{c.value} << " shows 0x" << std::hex << c.rgb
      << std::dec;
}

class FrameComposePalette : public FrameComposeTest,
                            public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(FrameComposePalette, ShowsPixelsThroughThePaletteRegisters) {
  const PaletteCase& c = GetParam();
  ASSERT_TRUE(EnterMode(c.mode));
  Video.palette[1] = c.value;
  Video.palette[0] = 0;
  Video.pixels[0][5] = 1;
  const host::Frame frame = ComposeFrame(Video, true);
  ASSERT_EQ(frame.width, Video.info.width);
  ASSERT_EQ(frame.height, Video.info.height);
  EXPECT_EQ(At(frame, 5, 0), c.rgb);
  EXPECT_EQ(At(frame, 4, 0), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FrameCompose, FrameComposePalette, ::testing::Values(
    // 6-bit rgbRGB values: the low bits two thirds, the high bits one third.
    PaletteCase{18, 63, 0xFFFFFF}, PaletteCase{18, 20, 0xAA5500}, PaletteCase{16, 57, 0x5555FF},
    PaletteCase{14, 7, 0xAAAAAA}, PaletteCase{17, 56, 0x555555}, PaletteCase{18, 36, 0xFF0000},
    // 4-bit IRGB values on the CGA screen, with its brown.
    PaletteCase{6, 15, 0xFFFFFF}, PaletteCase{6, 6, 0xAA5500}, PaletteCase{6, 9, 0x5555FF},
    PaletteCase{6, 7, 0xAAAAAA}, PaletteCase{6, 8, 0x555555}),
    [](const auto& test) {
      return testing_support::Numbered("Mode", test.param.mode) + "_" +
             testing_support::Numbered("Value", test.param.value);
    });
// clang-format on

TEST_F(FrameComposeTest, GraphicsShowTheDisplayPage) {
  ASSERT_TRUE(EnterMode(16));
  Video.pixels[1][640 * 349 + 639] = 4;
  EXPECT_EQ(At(ComposeFrame(Video, true), 639, 349), 0u);
  Video.displayPage = 1;
  EXPECT_EQ(At(ComposeFrame(Video, true), 639, 349), 0xAA0000u);
}

TEST_F(FrameComposeTest, TextShowsGlyphsBlinkingAndTheCursor) {
  // 'A' yellow on blue, blinking; a bright white cursor cell on black.
  SetCell(2, 3, 'A', 0x9E);
  SetCell(10, 20, ' ', 0x0F);
  Video.cursorRow[0] = 10;
  Video.cursorColumn[0] = 20;
  Video.cursorStart = 6;
  Video.cursorEnd = 7;
  const uint8_t* glyph = RomGlyph(16, 'A');
  auto glyphShown = [&](const host::Frame& frame, uint32_t on, uint32_t off) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool set = glyph[y] & (0x80 >> x);
        if (At(frame, 24 + x, 32 + y) != (set ? on : off)) return false;
      }
    }
    return true;
  };
  auto cursorLines = [&](const host::Frame& frame) {
    int lines = 0;
    for (int y = 0; y < 16; ++y) lines += At(frame, 160, 160 + y) == 0xFFFFFF;
    return lines;
  };
  const host::Frame visible = ComposeFrame(Video, true);
  ASSERT_EQ(visible.width, 640);
  ASSERT_EQ(visible.height, 400);
  EXPECT_TRUE(glyphShown(visible, 0xFFFF55, 0x0000AA));
  // The cursor's 8-line shape 6..7 shows on lines 13 and 14 of the 16-line cell.
  EXPECT_EQ(At(visible, 167, 173), 0xFFFFFFu);
  EXPECT_EQ(At(visible, 160, 174), 0xFFFFFFu);
  EXPECT_EQ(cursorLines(visible), 2);

  const host::Frame hiddenPhase = ComposeFrame(Video, false);
  EXPECT_TRUE(glyphShown(hiddenPhase, 0x0000AA, 0x0000AA));
  EXPECT_EQ(cursorLines(hiddenPhase), 0);

  // Without blinking bit 7 brightens the background instead.
  Video.blinkEnabled = false;
  EXPECT_TRUE(glyphShown(ComposeFrame(Video, false), 0xFFFF55, 0x5555FF));

  Video.cursorStart = 0x20;
  EXPECT_EQ(cursorLines(ComposeFrame(Video, true)), 0);
}

struct CursorCase {
  uint8_t start, end;
  bool shown;
  int first, last;
};

void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << "shape " << int{c.start} << ".." << int{c.end};
  if (c.shown) {
    *os << " on lines " << c.first << ".." << c.last;
  } else {
    *os << " hidden";
  }
}

class FrameComposeCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(FrameComposeCursor, ScalesTheShapeToTheSixteenLineCell) {
  const CursorCase& c = GetParam();
  int first = -1;
  int last = -1;
  ASSERT_EQ(CursorScanLines(c.start, c.end, first, last), c.shown);
  if (!c.shown) return;
  EXPECT_EQ(first, c.first);
  EXPECT_EQ(last, c.last);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FrameCompose, FrameComposeCursor, ::testing::Values(
    CursorCase{6, 7, true, 13, 14},   // the underline
    CursorCase{0, 7, true, 0, 15},    // the full block
    CursorCase{4, 7, true, 8, 15},    // the lower half
    CursorCase{7, 7, true, 14, 14},
    CursorCase{0, 3, true, 0, 3},     // the top lines stay where they are
    CursorCase{12, 15, true, 12, 15}, // already in lines of the cell
    CursorCase{10, 31, true, 10, 15},
    CursorCase{0x20, 7, false, 0, 0}, CursorCase{0x26, 7, false, 0, 0},
    CursorCase{7, 6, false, 0, 0}),
    [](const auto& test) {
      return testing_support::Numbered("Start", test.param.start) + "_" +
             testing_support::Numbered("End", test.param.end);
    });
// clang-format on

}  // namespace
}  // namespace platform
