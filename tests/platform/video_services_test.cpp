/*
 * Checks the video services by calling them and then reading the simulated adapter's state: text
 * cells, pixels, cursor, palette and page. The fixture puts the machine back to its default
 * configuration, which leaves it in text mode 3, and tests that need graphics enter their mode
 * first. Colours set by SetColours stay in VideoServices and are used by later writes and scrolls,
 * so the order of these calls decides what a test sees. Parameterised suites repeat the mode,
 * colour and glyph checks over tables of cases.
 */
#include "platform/video/video_services.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/video/rom_font.h"
#include "platform/video/video_state.h"
#include "support/case_names.h"

namespace platform {
namespace {

class VideoServicesTest : public ::testing::Test {
 protected:
  // The configuration goes first, so that the machine is not reset with an adapter an earlier test
  // chose.
  void SetUp() override {
    Config = MachineConfig{};
    ResetMachine();
  }
  void EnterModeOrFail(int16_t mode) {
    int16_t failed = 0;
    SetVideoMode(mode, failed);
    ASSERT_EQ(failed, 0) << mode;
  }
  // Pixels lie row by row: in a mode 640 wide the point (24, 16) is element 16 * 640 + 24 = 10264.
  int Pixel(int page, int x, int y) const {
    return Video.pixels[page][static_cast<size_t>(y) * Video.info.width + x];
  }
  void Fill(int page, uint8_t colour) {
    std::fill(Video.pixels[page].begin(), Video.pixels[page].end(), colour);
  }
};

struct ModeCase {
  AdapterLimit adapter;
  int16_t mode;
  bool shown;
};

const char* AdapterName(AdapterLimit adapter) {
  switch (adapter) {
    case AdapterLimit::Cga: return "Cga";
    case AdapterLimit::Ega: return "Ega";
    case AdapterLimit::Vga: return "Vga";
  }
  return "Unknown";
}

// Googletest finds this through the namespace of its argument and prints it for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << AdapterName(c.adapter) << " mode " << c.mode << (c.shown ? " shown" : " refused");
}

class VideoServicesModes : public VideoServicesTest,
                           public ::testing::WithParamInterface<ModeCase> {};

TEST_P(VideoServicesModes, SetOnlyWhatTheAdapterShows) {
  const ModeCase& c = GetParam();
  Config.adapter = c.adapter;
  // SetUp has already reset the machine, but with the default adapter, so the reset is repeated
  // for the chosen one.
  ResetMachine();
  WriteText(0, 0, "kept");
  // Neither 0 nor 1, so the call has to store its result whichever way it goes.
  int16_t failed = 7;
  SetVideoMode(c.mode, failed);
  EXPECT_EQ(failed, c.shown ? 0 : 1);
  EXPECT_EQ(Video.info.mode, c.shown ? c.mode : 3);
  EXPECT_EQ(VideoServices.mode, c.shown ? c.mode : 3);
  if (!c.shown) {
    EXPECT_EQ(TextCellCharacter(0, 0), 'k');  // a refused mode clears nothing
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(VideoServices, VideoServicesModes, ::testing::Values(
    ModeCase{AdapterLimit::Cga, 3, true}, ModeCase{AdapterLimit::Cga, 6, true},
    ModeCase{AdapterLimit::Cga, 14, false}, ModeCase{AdapterLimit::Cga, 16, false},
    ModeCase{AdapterLimit::Cga, 18, false},
    ModeCase{AdapterLimit::Ega, 3, true}, ModeCase{AdapterLimit::Ega, 6, true},
    ModeCase{AdapterLimit::Ega, 14, true}, ModeCase{AdapterLimit::Ega, 16, true},
    ModeCase{AdapterLimit::Ega, 17, false}, ModeCase{AdapterLimit::Ega, 18, false},
    ModeCase{AdapterLimit::Vga, 17, true}, ModeCase{AdapterLimit::Vga, 18, true},
    ModeCase{AdapterLimit::Vga, 6, true},
    // Modes the adapter does not know at all.
    ModeCase{AdapterLimit::Vga, 7, false}, ModeCase{AdapterLimit::Vga, 13, false},
    ModeCase{AdapterLimit::Vga, -1, false}),
    [](const auto& test) {
      // The adapter belongs in the name, since mode 6 occurs for all three and names within a
      // suite must differ.
      return std::string(AdapterName(test.param.adapter)) + "_" +
             testing_support::Numbered("Mode", test.param.mode);
    });
// clang-format on

struct ColourCase {
  int16_t mode;
  int16_t foreground, background;
  // In a text mode both are background * 16 + foreground: 14 on 1 gives 1 * 16 + 14 = 30, and 7 on
  // 4 gives 71. In a graphics mode the first is the plain foreground and the second the
  // background.
  int16_t expectedForeground, expectedFill;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " colours " << c.foreground << " on " << c.background
      << " give foreground " << c.expectedForeground << " fill " << c.expectedFill;
}

class VideoServicesColours : public VideoServicesTest,
                             public ::testing::WithParamInterface<ColourCase> {};

TEST_P(VideoServicesColours, SetTheForegroundAndTheFillAttribute) {
  const ColourCase& c = GetParam();
  EnterModeOrFail(c.mode);
  SetColours(c.foreground, c.background);
  EXPECT_EQ(VideoServices.foreground, c.expectedForeground);
  EXPECT_EQ(VideoServices.fillAttribute, c.expectedFill);
  EXPECT_EQ(VideoServices.background, c.background);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(VideoServices, VideoServicesColours, ::testing::Values(
    // Text modes combine both into one attribute; graphics modes keep them apart.
    ColourCase{3, 15, 0, 15, 15}, ColourCase{3, 14, 1, 30, 30}, ColourCase{3, 7, 4, 71, 71},
    ColourCase{18, 14, 1, 14, 1}, ColourCase{16, 15, 0, 15, 0}, ColourCase{6, 1, 0, 1, 0}),
    [](const auto& test) {
      return testing_support::Numbered("Mode", test.param.mode) + "_" +
             testing_support::Numbered("Colour", test.param.foreground) +
             testing_support::Numbered("On", test.param.background);
    });
// clang-format on

TEST_F(VideoServicesTest, AModeSetMakesTheFillAttributeTheForegroundOrZero) {
  SetColours(14, 1);
  EnterModeOrFail(18);
  EXPECT_EQ(VideoServices.fillAttribute, 0);
  // Two different values, so the 12 expected after the return to text mode can come from the
  // foreground but not from the fill of 3.
  SetColours(12, 3);
  EnterModeOrFail(3);
  EXPECT_EQ(VideoServices.fillAttribute, 12);  // the foreground as the graphics mode left it
}

TEST_F(VideoServicesTest, AnEmptyTextLeavesTheScreenUnchanged) {
  for (int16_t mode : {int16_t{3}, int16_t{18}}) {
    EnterModeOrFail(mode);
    WriteText(3, 4, "abc");
    const VideoState before = Video;
    WriteText(10, 10, "");
    EXPECT_EQ(Video.cells, before.cells) << mode;
    EXPECT_EQ(Video.pixels, before.pixels) << mode;
    EXPECT_EQ(Video.cursorRow[0], 3) << mode;
    EXPECT_EQ(Video.cursorColumn[0], 7) << mode;
    EXPECT_EQ(Video.generation, before.generation) << mode;
  }
}

TEST_F(VideoServicesTest, TextGoesIntoTheCellsWithTheAttributeAndContinuesOnTheNextRow) {
  SetColours(14, 1);
  // A row has 80 columns: x and y take 78 and 79, and z goes on at column 0 of the next row. The
  // stored cursor column is not folded back but left at 78 + 3 = 81.
  WriteText(2, 78, "xyz");
  EXPECT_EQ(TextCellCharacter(2, 78), 'x');
  EXPECT_EQ(TextCellCharacter(2, 79), 'y');
  EXPECT_EQ(TextCellCharacter(3, 0), 'z');
  EXPECT_EQ(TextCellAttribute(3, 0), 30);
  EXPECT_EQ(Video.cursorColumn[0], 81);               // the adapter shows it at row 3, column 1
  // The literal is split because a hex escape takes in all the hex digits that follow, and the b
  // and e of the next word would be read as part of it.
  WriteText(24, 79, std::string("\xDA") + "beyond");  // the end of the screen stops the write
  EXPECT_EQ(TextCellCharacter(24, 79), 0xDA);
  EXPECT_EQ(TextCellCharacter(0, 0), ' ');

  WriteRepeated(5, 10, 196, 3);
  EXPECT_EQ(TextCellCharacter(5, 12), 196);
  EXPECT_EQ(TextCellCharacter(5, 13), ' ');
  EXPECT_EQ(Video.cursorColumn[0], 10);  // function 9 leaves the cursor where it was put
}

struct CellCase {
  int16_t mode;
  int cellHeight;
  int rows;
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " cells " << c.cellHeight << " high, " << c.rows << " rows";
}

class VideoServicesGraphicsCells : public VideoServicesTest,
                                   public ::testing::WithParamInterface<CellCase> {};

TEST_P(VideoServicesGraphicsCells, DrawTheRomGlyphInTheForegroundAndClearTheRest) {
  const CellCase& c = GetParam();
  EnterModeOrFail(c.mode);
  ASSERT_EQ(CellRows(), c.rows);
  const int top = Video.info.colours - 1;
  // The screen starts in a colour other than 0, so that cleared pixels of a cell can be told from
  // pixels the write did not touch.
  Fill(0, static_cast<uint8_t>(top == 1 ? 1 : 5));
  SetColours(static_cast<int16_t>(top), 0);
  const int16_t lastRow = static_cast<int16_t>(c.rows - 1);
  // The last two cells of the screen: in mode 18 they start at x 624 and 632 and y 464, and end at
  // pixel (639, 479).
  WriteText(lastRow, 78, "A\xDA");
  for (int k = 0; k < 2; ++k) {
    const uint8_t* glyph = RomGlyph(c.cellHeight, k == 0 ? 'A' : 0xDA);
    for (int y = 0; y < c.cellHeight; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The highest bit of a glyph byte is the leftmost pixel.
        const bool on = glyph[y] & (0x80 >> x);
        ASSERT_EQ(Pixel(0, (78 + k) * 8 + x, lastRow * c.cellHeight + y), on ? top : 0)
            << "mode " << c.mode << " char " << k << " row " << y << " bit " << x;
      }
    }
  }
  // The cell above and the one to the left are untouched.
  EXPECT_EQ(Pixel(0, 78 * 8, lastRow * c.cellHeight - 1), top == 1 ? 1 : 5);
  EXPECT_EQ(Pixel(0, 78 * 8 - 1, lastRow * c.cellHeight), top == 1 ? 1 : 5);
}

// Cell height times rows gives the height of the screen: 16 * 30 = 480, 14 * 25 = 350, 8 * 25 =
// 200.
INSTANTIATE_TEST_SUITE_P(VideoServices, VideoServicesGraphicsCells,
                         ::testing::Values(CellCase{18, 16, 30}, CellCase{17, 16, 30},
                                           CellCase{16, 14, 25}, CellCase{14, 8, 25},
                                           CellCase{6, 8, 25}),
                         [](const auto& test) {
                           return testing_support::Numbered("Mode", test.param.mode);
                         });

TEST_F(VideoServicesTest, GraphicsTextGoesToTheSelectedPageWhileAnotherIsShown) {
  EnterModeOrFail(16);
  SetColours(9, 0);
  // Selecting a page sets both the page text goes to and the one shown; the assignment below
  // changes only the second.
  SelectPage(1);
  EXPECT_EQ(Video.displayPage, 1);
  Video.displayPage = 0;  // the graphics library shows page 0 again while page 1 is drawn
  WriteText(0, 0, "\xDB");
  EXPECT_EQ(Pixel(1, 0, 0), 9);
  EXPECT_EQ(Pixel(0, 0, 0), 0);
  // A page the mode lacks is remembered but takes no text.
  EnterModeOrFail(18);
  SelectPage(1);
  EXPECT_EQ(Video.displayPage, 0);
  WriteText(0, 0, "\xDB");
  EXPECT_EQ(Pixel(0, 0, 0), 0);
}

TEST_F(VideoServicesTest, TextScrollsMoveCellsAndFillWithTheFillAttribute) {
  for (int16_t row = 0; row < 5; ++row) {
    WriteText(row, 0, std::string(6, static_cast<char>('a' + row)));
  }
  SetColours(14, 1);
  // The arguments are left, top, right, bottom and lines, with both ends included: columns 1 to 4
  // of rows 1 to 3. The rows of c and d move up and row 3 comes free.
  ScrollUp(1, 1, 4, 3, 1);
  EXPECT_EQ(TextCellCharacter(1, 1), 'c');
  EXPECT_EQ(TextCellCharacter(2, 4), 'd');
  EXPECT_EQ(TextCellCharacter(3, 2), ' ');
  EXPECT_EQ(TextCellAttribute(3, 2), 30);
  EXPECT_EQ(TextCellCharacter(1, 0), 'b');  // outside the rectangle
  EXPECT_EQ(TextCellCharacter(1, 5), 'b');
  EXPECT_EQ(TextCellCharacter(4, 1), 'e');

  // Rows 1 to 3 now hold c, d and blanks, so moving them down leaves blanks, c and d.
  ScrollDown(1, 1, 4, 3, 1);
  EXPECT_EQ(TextCellAttribute(1, 1), 30);
  EXPECT_EQ(TextCellCharacter(2, 1), 'c');
  EXPECT_EQ(TextCellCharacter(3, 1), 'd');

  ScrollUp(0, 0, 200, 200, 0);  // cut to the screen, cleared whole
  for (int16_t row : {int16_t{0}, int16_t{24}}) {
    EXPECT_EQ(TextCellCharacter(row, 79), ' ');
    EXPECT_EQ(TextCellAttribute(row, 79), 30);
  }
}

TEST_F(VideoServicesTest, GraphicsScrollsMoveCellPixelsAndFillWithTheBackground) {
  EnterModeOrFail(18);
  SetColours(15, 0);
  WriteText(2, 3, "\xDB");
  // The block was drawn on background 0, so a 4 found afterwards comes from the scroll.
  SetColours(15, 4);
  // Columns 3 to 5 are pixels 24 to 47 across, and rows 1 and 2 are pixels 16 to 47 down. The
  // solid block fills one cell and ends up at 24 to 31 across and 16 to 31 down.
  ScrollUp(3, 1, 5, 2, 1);  // the block moves from row 2 to row 1
  EXPECT_EQ(Pixel(0, 24, 16), 15);
  EXPECT_EQ(Pixel(0, 31, 31), 15);
  EXPECT_EQ(Pixel(0, 24, 32), 4);  // the row that came free
  EXPECT_EQ(Pixel(0, 47, 47), 4);
  EXPECT_EQ(Pixel(0, 23, 32), 0);  // outside the rectangle
  EXPECT_EQ(Pixel(0, 48, 32), 0);
  EXPECT_EQ(Pixel(0, 24, 48), 0);

  ScrollUp(0, 0, 79, 29, 0);
  EXPECT_EQ(Pixel(0, 0, 0), 4);
  EXPECT_EQ(Pixel(0, 639, 479), 4);
}

TEST_F(VideoServicesTest, CursorCallsSetTheAdaptersCursor) {
  SetCursor(4, 9);
  EXPECT_EQ(Video.cursorRow[0], 4);
  EXPECT_EQ(Video.cursorColumn[0], 9);
  HideCursor();
  EXPECT_EQ(Video.cursorStart & 0x20, 0x20);
  RestoreCursorShape();
  EXPECT_EQ(Video.cursorStart, 0);
  EXPECT_EQ(Video.cursorEnd, 7);

  // The cursor is kept per page, so placing it on page 2 leaves that of page 0 at row 4.
  SelectPage(2);
  SetCursor(1, 2);
  EXPECT_EQ(Video.cursorRow[2], 1);
  EXPECT_EQ(Video.cursorRow[0], 4);
}

TEST_F(VideoServicesTest, PaletteRegistersTakeSixBitValues) {
  SetPaletteRegister(3, 20);
  SetPaletteRegister(15, 0x7F);
  // Only registers 0 to 15 take a value. Masked to four bits, 16 and -1 would hit registers 0 and
  // 15, which the checks below rule out. A value keeps its low six bits, so 0x7F becomes 0x3F.
  SetPaletteRegister(16, 1);
  SetPaletteRegister(-1, 1);
  EXPECT_EQ(Video.palette[3], 20);
  EXPECT_EQ(Video.palette[15], 0x3F);
  EXPECT_EQ(Video.palette[0], 0);
}

}  // namespace
}  // namespace platform
