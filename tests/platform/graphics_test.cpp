#include "platform/video/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/video/video_state.h"
#include "support/fill_model.h"

namespace platform {
namespace {

// A fresh adapter in a graphics mode with the library switched to it.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Enter(18); }
  void TearDown() override { AllowWideCompares(true); }
  static void Enter(int16_t mode) {
    ResetVideo();
    ResetGraphics();
    ASSERT_TRUE(EnterMode(mode));
    ASSERT_TRUE(SetGraphicsScreen(mode));
  }
  // Row y from x1 to x2 as text: '.' for colour 0, else the colour in hex.
  static std::string Row(int y, int x1, int x2) {
    std::string text;
    for (int x = x1; x <= x2; ++x) text += "0123456789ABCDEF"[GetPixel(x, y) & 15];
    for (char& c : text) c = c == '0' ? '.' : c;
    return text;
  }
  static int Count(int colour, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == colour;
    }
    return n;
  }
  // Something of every colour, different on every row.
  static void Scribble() {
    for (int y = 0; y < Graphics.height; ++y) {
      for (int x = 0; x < Graphics.width; ++x) PutPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
    }
  }
};

using GraphicsScreen = GraphicsTest;

TEST_F(GraphicsScreen, RefusesModesTheAdapterIsNotIn) {
  ResetVideo();
  ResetGraphics();
  EXPECT_FALSE(SetGraphicsScreen(18));  // text mode
  EXPECT_FALSE(SetGraphicsScreen(3));
  ASSERT_TRUE(EnterMode(16));
  EXPECT_FALSE(SetGraphicsScreen(18));
  EXPECT_FALSE(SetGraphicsScreen(7));
  PutPixel(1, 1, 5);
  EXPECT_EQ(GetPixel(1, 1), -1);  // the library is on no screen
  EXPECT_EQ(Video.pixels[0][640 + 1], 0);
  ASSERT_TRUE(SetGraphicsScreen(16));
  PutPixel(1, 1, 5);
  EXPECT_EQ(GetPixel(1, 1), 5);
  EXPECT_EQ(GetPixel(0, 350), -1);
}

TEST_F(GraphicsScreen, DrawsNothingOnceTheAdapterLeftTheMode) {
  ASSERT_TRUE(EnterMode(3));
  FillBox(0, 0, 639, 479, 4);
  FloodFill(10, 10, 4, 15);
  DrawLine(0, 0, 639, 479, 4);
  EXPECT_EQ(GetPixel(10, 10), -1);
  PlanarImage image;
  GetImage(0, 0, 7, 7, image);
  EXPECT_EQ(image.width, 0);
  EXPECT_TRUE(image.bytes.empty());
}

TEST_F(GraphicsScreen, SwitchingResetsViewportAndDrawingPage) {
  Enter(16);
  SetViewport(10, 10, 20, 20);
  SelectGraphicsPages(1, 1);
  ASSERT_TRUE(SetGraphicsScreen(16));
  EXPECT_EQ(Video.drawingPage, 0);
  EXPECT_EQ(Video.displayPage, 1);
  FillBox(0, 0, 639, 349, 2);
  EXPECT_EQ(Count(2, 0, 0, 639, 349), 640 * 350);
}

TEST_F(GraphicsScreen, ColoursAreMaskedToTheModesColours) {
  struct Case {
    int16_t mode;
    int colour;
    int drawn;
  };
  for (const Case& c : {Case{18, 17, 1}, Case{18, -1, 15}, Case{18, 15, 15}, Case{17, 3, 1},
                        Case{17, 2, 0}, Case{6, -1, 1}}) {
    Enter(c.mode);
    PutPixel(3, 4, c.colour);
    EXPECT_EQ(GetPixel(3, 4), c.drawn) << c.mode << " " << c.colour;
  }
}

using GraphicsLine = GraphicsTest;

TEST_F(GraphicsLine, StyleMaskRunsFromTheFirstPoint) {
  struct Case {
    int x1, x2;
    uint16_t style;
    const char* row;  // pixels 0..39 of row 5
  };
  const Case cases[] = {
      {4, 35, 0xFFFF, "....FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF...."},
      {4, 35, 0xAAAA, "....F.F.F.F.F.F.F.F.F.F.F.F.F.F.F.F....."},
      {4, 35, 0xF0F0, "....FFFF....FFFF....FFFF....FFFF........"},
      {4, 35, 0x0303, "..........FF......FF......FF......FF...."},
      {4, 35, 0x8001, "....F..............FF..............F...."},
      {35, 4, 0x8001, "....F..............FF..............F...."},
      {35, 4, 0xC000, "..................FF..............FF...."},
      {4, 4, 0x8000, "....F..................................."},
      {4, 4, 0x7FFF, "........................................"},
  };
  for (const Case& c : cases) {
    FillBox(0, 0, 639, 479, 0);
    DrawLine(c.x1, 5, c.x2, 5, 15, c.style);
    EXPECT_EQ(Row(5, 0, 39), c.row) << c.x1 << "->" << c.x2 << " " << std::hex << c.style;
  }
}

TEST_F(GraphicsLine, StepsRoundHalvesAwayFromTheStartAndDrawBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {10, 10, 12, 15, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}, {12, 15}}},
      {5, 9, 8, 6, {{5, 9}, {6, 8}, {7, 7}, {8, 6}}},
  };
  for (const Case& c : cases) {
    FillBox(0, 0, 639, 479, 0);
    DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    for (const auto& [x, y] : c.pixels) EXPECT_EQ(GetPixel(x, y), 9) << x << "," << y;
    EXPECT_EQ(Count(9, 0, 0, 20, 20), static_cast<int>(c.pixels.size())) << c.x1 << "," << c.y1;
  }
}

TEST_F(GraphicsLine, ClippingKeepsEveryPixelWhereTheWholeLineWouldPutIt) {
  SetViewport(0, 0, 639, 479);
  DrawLine(-10, 5, 20, 5, 15, 0x8000);  // bit 15 lands on x = -10 and x = 6
  EXPECT_EQ(Row(5, 0, 20), "......F..............");
  // Ends far beyond 16 bits: the visible part is still the exact diagonal.
  DrawLine(-2000000000, -2000000000, 2000000000, 2000000000, 7);
  EXPECT_EQ(GetPixel(100, 100), 7);
  EXPECT_EQ(GetPixel(479, 479), 7);
  EXPECT_EQ(Count(7), 480);
  DrawLine(-2000000000, 1000, 2000000000, 1000, 3);  // wholly below the screen
  EXPECT_EQ(Count(3), 0);
}

TEST_F(GraphicsLine, BoxIsOnePathWithTheMaskRunningOn) {
  // The path from the top-left corner: top 0..3, right 4..5, bottom 6..8, left 9.
  DrawBox(13, 12, 10, 10, 6, 0xCCCC);
  EXPECT_EQ(Row(10, 10, 13), "66..");
  EXPECT_EQ(Row(11, 10, 13), "6..6");
  EXPECT_EQ(Row(12, 10, 13), "6..6");
  DrawBox(20, 20, 30, 25, 5);
  EXPECT_EQ(Count(5), 2 * 11 + 2 * 4);
  DrawBox(40, 7, 40, 3, 4);  // one pixel wide: a line
  EXPECT_EQ(Count(4), 5);
}

TEST_F(GraphicsLine, FillBoxTakesCornersInAnyOrder) {
  FillBox(20, 12, 10, 10, 3);
  EXPECT_EQ(Count(3), 11 * 3);
  EXPECT_EQ(GetPixel(10, 12), 3);
  EXPECT_EQ(GetPixel(21, 12), 0);
}

using GraphicsFill = GraphicsTest;

TEST_F(GraphicsFill, FillsTheRegionAroundHolesAndThroughPixelsOfAnyOtherColour) {
  DrawBox(10, 10, 50, 40, 4);   // the border
  DrawBox(20, 20, 30, 30, 4);   // a hole
  DrawLine(11, 15, 49, 15, 2);  // the fill colour across the region: no wall
  PutPixel(40, 35, 9);
  FloodFill(12, 12, 2, 4);
  EXPECT_EQ(Count(2, 11, 11, 49, 39), 39 * 29 - 11 * 11);
  EXPECT_EQ(Count(0, 21, 21, 29, 29), 9 * 9);  // inside the hole
  EXPECT_EQ(Count(4), 2 * 41 + 2 * 29 + 40);
  EXPECT_EQ(Count(0), 640 * 480 - 41 * 31 + 9 * 9);
}

TEST_F(GraphicsFill, ANarrowWindingRegionIsFilledWhole) {
  // A comb of border teeth from alternate sides: the fill must turn back up and down.
  DrawBox(0, 0, 100, 60, 4);
  for (int x = 10; x < 100; x += 10) {
    DrawLine(x, x % 20 == 0 ? 1 : 10, x, x % 20 == 0 ? 50 : 59, 4);
  }
  const int border = Count(4);
  FloodFill(95, 55, 11, 4);
  EXPECT_EQ(Count(11), 101 * 61 - border);
}

// Far more fills than a mark can count, each in a box of its own: each still fills its region.
TEST_F(GraphicsFill, EveryFillOfALongSeriesFillsItsRegion) {
  for (int fill = 0; fill < 600; ++fill) {
    const int left = 20 * (fill % 32), top = 10 * (fill / 32);
    const int colour = 1 + fill % 3;
    DrawBox(left, top, left + 19, top + 9, 4);
    PutPixel(left + 1 + fill % 18, top + 1 + fill % 8, colour);  // the colour already inside
    FloodFill(left + 10, top + 5, colour, 4);
    ASSERT_EQ(Count(colour, left + 1, top + 1, left + 18, top + 8), 18 * 8) << "fill " << fill;
  }
}

// A run that narrows and widens again on every other row leaves a pixel to go back for each time;
// in a narrow viewport that is far more spans than the viewport's width alone would suggest.
TEST_F(GraphicsFill, AZigzagInANarrowViewportIsFilledWhole) {
  FillBox(0, 0, 15, 479, 4);
  for (int y = 0; y <= 476; ++y) {  // ending on a wide row
    switch (y % 4) {
      case 0: DrawLine(2, y, 10, y, 0); break;  // wide on the left
      case 2: DrawLine(5, y, 13, y, 0); break;  // wide on the right
      default:
        DrawLine(6, y, 8, y, 0);              // narrow
        PutPixel(y % 4 == 1 ? 12 : 3, y, 0);  // and a pixel beside the wide row that follows
    }
  }
  SetViewport(0, 0, 15, 479);
  const int open = Count(0, 0, 0, 15, 479);
  FloodFill(6, 0, 9, 4);
  EXPECT_EQ(Count(9), open);
}

TEST_F(GraphicsFill, SeedOnTheBorderOrOutsideTheViewportFillsNothing) {
  DrawBox(10, 10, 50, 40, 4);
  FloodFill(10, 20, 2, 4);
  FloodFill(-1, 20, 2, 4);
  SetViewport(100, 100, 200, 200);
  FloodFill(12, 12, 2, 4);
  EXPECT_EQ(Count(2), 0);
  FloodFill(150, 150, 2, 20);  // border 20 is colour 4 on this screen
  EXPECT_EQ(Count(2), 101 * 101);
}

TEST_F(GraphicsFill, TileFillPaintsEveryRegionPixelWhateverTheTileHolds) {
  // The checker holds the region's old colour 0 and the border colour 15 itself.
  DrawBox(100, 100, 300, 200, 15);
  const std::vector<uint8_t> checker = {0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55};
  FloodFillTile(150, 150, checker, 15);
  int wrong = 0;
  for (int y = 101; y < 200; ++y) {
    for (int x = 101; x < 300; ++x) wrong += GetPixel(x, y) != ((x + y) % 2 == 0 ? 15 : 0);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(GetPixel(99, 150), 0);
  EXPECT_EQ(Count(15), 2 * 201 + 2 * 99 + 199 * 99 / 2 + 1);
}

TEST_F(GraphicsFill, TilesAreAlignedToTheScreenAndRepeatDownwards) {
  struct Case {
    int16_t mode;
    std::vector<uint8_t> tile;
    std::vector<std::vector<int>> pixels;  // x, y, colour
  };
  const Case cases[] = {
      {18, {0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55}, {{0, 0, 15}, {1, 0, 0}, {1, 1, 15}}},
      {18, {0xF0, 0x0F, 0xFF, 0x00}, {{3, 7, 5}, {4, 7, 6}, {11, 300, 5}, {639, 479, 6}}},
      {18,
       {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},
       {{5, 0, 15}, {5, 1, 0}, {5, 2, 0}, {5, 3, 15}, {5, 300, 15}, {5, 301, 0}}},
      {18, {0x80, 0x00, 0x00, 0x80, 0xFF}, {{0, 0, 9}, {1, 0, 0}, {8, 1, 9}, {16, 479, 9}}},
      {17, {0x80, 0x01}, {{0, 0, 1}, {1, 0, 0}, {7, 1, 1}, {0, 1, 0}, {8, 2, 1}}},
      {6, {0x0F}, {{3, 0, 0}, {4, 0, 1}, {12, 199, 1}}},
  };
  for (const Case& c : cases) {
    Enter(c.mode);
    FloodFillTile(333, 101, c.tile, 1);  // nothing of the border: the whole screen
    for (const auto& p : c.pixels) {
      EXPECT_EQ(GetPixel(p[0], p[1]), p[2]) << c.mode << " at " << p[0] << "," << p[1];
    }
  }
}

TEST_F(GraphicsFill, ATileShorterThanOneRowFillsNothing) {
  FloodFillTile(5, 5, {0xFF, 0xFF, 0xFF}, 4);
  FloodFillTile(5, 5, {}, 4);
  EXPECT_EQ(Count(0), 640 * 480);
}

using GraphicsClip = GraphicsTest;

TEST_F(GraphicsClip, EveryDrawingStaysInsideTheViewport) {
  PlanarImage block = PlanarImage::Blank(64, 64, 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) block.SetPixelColour(x, y, 5);
  }
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"pixels",
       [] {
         for (int x = 0; x < 640; ++x) PutPixel(x, 120, 5);
       }},
      {"line", [] { DrawLine(-50, -40, 700, 500, 5); }},
      {"styled line", [] { DrawLine(700, 130, -3, 130, 5, 0xF0F0); }},
      {"box", [] { DrawBox(120, 90, 180, 160, 5); }},
      {"fill box", [] { FillBox(-5, -5, 1000, 1000, 5); }},
      {"flood fill", [] { FloodFill(150, 120, 5, 9); }},
      {"tile",
       [] {
         FloodFillTile(150, 120, {0xFF, 0, 0xFF, 0, 0x0F, 0, 0x0F, 0}, 9);
       }},
      {"image", [&block] { PutImage(80, 120, block, PutAction::Or); }},
  };
  for (const Case& c : cases) {
    Enter(18);
    SetViewport(199, 149, 100, 100);  // corners in any order
    c.draw();
    EXPECT_GT(Count(5, 100, 100, 199, 149), 0) << c.name;
    EXPECT_EQ(Count(5), Count(5, 100, 100, 199, 149)) << c.name;
  }
}

TEST_F(GraphicsClip, ReadingIsNotClippedAndTheViewportIsCutToTheScreen) {
  PutPixel(5, 5, 3);
  SetViewport(-100, -100, 9, 9);
  FillBox(0, 0, 639, 479, 6);
  EXPECT_EQ(Count(6), 100);
  SetViewport(600, 400, 2000, 2000);
  EXPECT_EQ(GetPixel(5, 5), 6);
  PlanarImage image;
  GetImage(0, 0, 15, 0, image);
  EXPECT_EQ(image.PixelColour(9, 0), 6);
  SetViewport(700, 0, 800, 10);  // off the screen: nothing is drawn
  FillBox(0, 0, 639, 479, 1);
  EXPECT_EQ(Count(1), 0);
  ResetViewport();
  FillBox(0, 0, 639, 479, 1);
  EXPECT_EQ(Count(1), 640 * 480);
}

using GraphicsImage = GraphicsTest;

TEST_F(GraphicsImage, LayoutIsPlaneRowsOfWordsLeftmostPixelInTheTopBit) {
  // A 20 x 2 rectangle at (5, 3): two words per plane row.
  PutPixel(5, 3, 1);
  PutPixel(6, 3, 2);
  PutPixel(12, 3, 15);
  PutPixel(14, 3, 1);
  PutPixel(24, 3, 8);
  PutPixel(5, 4, 4);
  PutPixel(25, 3, 15);  // just outside
  PlanarImage image;
  GetImage(24, 4, 5, 3, image);
  EXPECT_EQ(image.width, 20);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.planes, 4);
  const std::vector<uint8_t> expected = {
      0x81, 0x40, 0x00, 0x00,  // row 0, plane 0
      0x41, 0x00, 0x00, 0x00,  // plane 1
      0x01, 0x00, 0x00, 0x00,  // plane 2
      0x01, 0x00, 0x10, 0x00,  // plane 3
      0x00, 0x00, 0x00, 0x00,  // row 1
      0x00, 0x00, 0x00, 0x00,  //
      0x80, 0x00, 0x00, 0x00,  //
      0x00, 0x00, 0x00, 0x00,
  };
  EXPECT_EQ(image.bytes, expected);
  EXPECT_EQ(image.Word(0, 0, 0), 0x4081);
  EXPECT_EQ(image.Word(0, 3, 1), 0x0010);
  EXPECT_EQ(image.PlaneRow(1, 2), image.bytes.data() + 24);
  EXPECT_EQ(image.PixelColour(7, 0), 15);
  EXPECT_EQ(image.PixelColour(19, 0), 8);
  EXPECT_EQ(image.PixelColour(20, 0), -1);
}

TEST_F(GraphicsImage, SizesAndWordsOfTheLayout) {
  struct Case {
    int width, height, planes;
    int32_t bytes;
  };
  for (const Case& c :
       {Case{100, 1, 1, 14}, Case{16, 1, 1, 2}, Case{17, 1, 1, 4}, Case{20, 2, 4, 32},
        Case{640, 240, 4, 76800}, Case{0, 5, 4, 0}, Case{5, -1, 4, 0}, Case{8, 8, 0, 0}}) {
    EXPECT_EQ(ImageBytes(c.width, c.height, c.planes), c.bytes) << c.width << "x" << c.height;
  }
  PlanarImage image = PlanarImage::Blank(24, 2, 2);
  image.SetWord(1, 1, 1, 0x1280);
  EXPECT_EQ(image.PlaneRow(1, 1)[2], 0x80);
  EXPECT_EQ(image.PlaneRow(1, 1)[3], 0x12);
  EXPECT_EQ(image.PixelColour(16, 1), 2);
  image.SetPixelColour(16, 1, 1);
  EXPECT_EQ(image.Word(1, 0, 1), 0x0080);
  EXPECT_EQ(image.Word(1, 1, 1), 0x1200);
  EXPECT_EQ(PlanarImage::Blank(40000, 1, 1).width, 0);
}

TEST_F(GraphicsImage, OffScreenPixelsReadAsZeroAndImagesMoveExactly) {
  Scribble();
  PutPixel(0, 0, 15);
  PlanarImage edge;
  GetImage(-4, -1, 3, 0, edge);
  EXPECT_EQ(edge.Word(0, 0, 0), 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(edge.PlaneRow(1, p)[0] & 0xF8, 0x08) << p;

  PlanarImage block;
  GetImage(3, 7, 3 + 36, 7 + 20, block);  // 37 wide: not a whole number of bytes
  PutImage(401, 302, block, PutAction::Replace);
  int differ = 0;
  for (int y = 0; y <= 20; ++y) {
    for (int x = 0; x <= 36; ++x) differ += GetPixel(3 + x, 7 + y) != GetPixel(401 + x, 302 + y);
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(GetPixel(400, 302), (400 * 7 + 302 * 3 + 80) % 16);
  EXPECT_EQ(GetPixel(438, 302), (438 * 7 + 302 * 3 + 87) % 16);
}

TEST_F(GraphicsImage, ActionsCombineEveryColourBit) {
  struct Case {
    PutAction action;
    int screen, image, result;
  };
  const Case cases[] = {
      {PutAction::Replace, 6, 3, 3},     {PutAction::ExclusiveOr, 6, 3, 5},
      {PutAction::Complement, 6, 3, 12}, {PutAction::And, 6, 3, 2},
      {PutAction::Or, 6, 3, 7},          {PutAction::Complement, 6, 0, 15},
  };
  for (const Case& c : cases) {
    FillBox(0, 0, 30, 30, c.screen);
    PlanarImage image = PlanarImage::Blank(9, 3, 4);
    for (int x = 0; x < 9; ++x) image.SetPixelColour(x, 1, c.image);
    PutImage(10, 10, image, c.action);
    const std::string inside(9, "0123456789ABCDEF"[c.result]);
    EXPECT_EQ(Row(11, 9, 20), "6" + inside + "66") << static_cast<int>(c.action);
  }
}

TEST_F(GraphicsImage, ExclusiveOrAndComplementTwiceRestoreTheScreen) {
  for (const int16_t mode : {int16_t{18}, int16_t{17}}) {
    Enter(mode);
    Scribble();
    PlanarImage before;
    GetImage(0, 0, 639, 479, before);
    PlanarImage pointer;
    GetImage(100, 50, 115, 65, pointer);
    PutImage(13, 17, pointer, PutAction::ExclusiveOr);
    EXPECT_EQ(GetPixel(13, 17), GetPixel(100, 50) ^ before.PixelColour(13, 17));
    PutImage(13, 17, pointer, PutAction::ExclusiveOr);
    PlanarImage area;
    for (int pass = 0; pass < 2; ++pass) {
      GetImage(40, 30, 359, 45, area);
      PutImage(40, 30, area, PutAction::Complement);
      if (pass == 0) {
        EXPECT_EQ(GetPixel(41, 31), before.PixelColour(41, 31) ^ (mode == 18 ? 15 : 1));
      }
    }
    PlanarImage after;
    GetImage(0, 0, 639, 479, after);
    EXPECT_EQ(after.bytes, before.bytes) << mode;
  }
}

TEST_F(GraphicsImage, FewerPlanesCountAsZeroAndBrokenImagesPutNothing) {
  FillBox(0, 0, 20, 20, 6);
  PlanarImage one = PlanarImage::Blank(8, 1, 1);
  one.bytes[0] = 0xC0;
  PutImage(0, 0, one, PutAction::Or);
  EXPECT_EQ(Row(0, 0, 3), "7766");
  PutImage(0, 1, one, PutAction::Replace);
  EXPECT_EQ(Row(1, 0, 3), "11..");
  PlanarImage broken = one;
  broken.width = 100;  // bytes too short for it
  PutImage(0, 2, broken, PutAction::Replace);
  EXPECT_EQ(Row(2, 0, 3), "6666");
}

using GraphicsPages = GraphicsTest;

TEST_F(GraphicsPages, DrawingAndDisplayPagesAreSeparate) {
  Enter(16);
  FillBox(0, 0, 9, 9, 3);
  const uint64_t shown = Video.generation;
  SelectGraphicsPages(1, 0);
  EXPECT_EQ(Video.generation, shown);  // the picture on view did not change
  EXPECT_EQ(GetPixel(5, 5), 0);
  FillBox(0, 0, 9, 9, 12);
  EXPECT_EQ(Video.generation, shown);  // drawn out of sight
  EXPECT_EQ(Video.pixels[0][5 * 640 + 5], 3);
  EXPECT_EQ(Video.pixels[1][5 * 640 + 5], 12);
  SelectGraphicsPages(7, 1);  // no page 7: the drawing page stays
  EXPECT_EQ(Video.drawingPage, 1);
  EXPECT_EQ(Video.displayPage, 1);
  EXPECT_GT(Video.generation, shown);
  const uint64_t flipped = Video.generation;
  PutPixel(20, 20, 1);
  EXPECT_GT(Video.generation, flipped);
  SelectGraphicsPages(0, -1);
  EXPECT_EQ(GetPixel(5, 5), 3);
  EXPECT_EQ(Video.displayPage, 1);
}

TEST_F(GraphicsPages, ASinglePageModeIgnoresPageOne) {
  SelectGraphicsPages(1, 1);
  EXPECT_EQ(Video.drawingPage, 0);
  EXPECT_EQ(Video.displayPage, 0);
  PutPixel(1, 1, 2);
  EXPECT_EQ(Video.pixels[0][641], 2);
}

// Random pictures, drawn by the library and by a plain model of each documented rule, must come
// out the same pixel for pixel.
class GraphicsModel : public GraphicsTest {
 protected:
  uint32_t Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return seed_ >> 8;
  }
  int Between(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }
  static std::vector<uint8_t> Screen() { return Video.pixels[Video.drawingPage]; }
  static bool InView(int x, int y) {
    return x >= Graphics.viewLeft && x <= Graphics.viewRight && y >= Graphics.viewTop &&
           y <= Graphics.viewBottom;
  }
  uint32_t seed_ = 12345;
};

TEST_F(GraphicsModel, LinesFollowTheDocumentedSteps) {
  const uint16_t styles[] = {0xFFFF, 0x8000, 0xF0F0, 0x1234, 0xAAAA};
  for (int round = 0; round < 400; ++round) {
    SetViewport(Between(-50, 300), Between(-50, 200), Between(200, 700), Between(150, 520));
    const int x1 = Between(-300, 940), y1 = Between(-300, 780);
    const int x2 = Between(-300, 940), y2 = Between(-300, 780);
    const uint16_t style = styles[round % 5];
    const int colour = Between(1, 15);
    FillBox(0, 0, 639, 479, 0);
    std::vector<uint8_t> expected = Screen();
    const int dx = x2 - x1, dy = y2 - y1;
    const bool xMain = std::abs(dx) >= std::abs(dy);
    const int length = xMain ? std::abs(dx) : std::abs(dy);
    const int across = xMain ? std::abs(dy) : std::abs(dx);
    for (int i = 0; i <= length; ++i) {
      const int along = length == 0 ? 0 : i;
      const int side = length == 0 ? 0 : (2 * i * across + length) / (2 * length);
      const int x = xMain ? x1 + (dx < 0 ? -along : along) : x1 + (dx < 0 ? -side : side);
      const int y = xMain ? y1 + (dy < 0 ? -side : side) : y1 + (dy < 0 ? -along : along);
      if (((style >> (15 - i % 16)) & 1) && InView(x, y)) {
        expected[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(colour);
      }
    }
    DrawLine(x1, y1, x2, y2, colour, style);
    ASSERT_EQ(Screen(), expected) << x1 << "," << y1 << " to " << x2 << "," << y2 << " style "
                                  << style << " round " << round;
  }
}

// The region a fill must paint, by the plain model, in the viewport the library has.
std::vector<uint8_t> ModelRegion(const std::vector<uint8_t>& before, int seedX, int seedY,
                                 uint8_t border) {
  const testing_support::FillView view{Graphics.viewLeft, Graphics.viewTop, Graphics.viewRight,
                                       Graphics.viewBottom};
  return testing_support::FillRegion(before, 640, view, seedX, seedY, border);
}

TEST_F(GraphicsModel, FillsPaintTheFourConnectedRegionOfThePictureAsItWas) {
  for (int round = 0; round < 30; ++round) {
    AllowWideCompares(round % 3 != 0);
    const int density = Between(0, 60);                      // percent of border pixels
    const int colour = round % 7 == 0 ? 4 : Between(0, 15);  // at times the border colour itself
    // Every other picture lacks the fill colour, every other has it here and there.
    const bool withColour = round % 2 == 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool wall = static_cast<int>(Next() % 100) < density;
        int pixel = wall ? 4 : static_cast<int>(Next() % 15);
        if (!wall && pixel >= 4) ++pixel;  // 4 only in walls
        if (!wall && !withColour && pixel == colour) pixel = colour == 0 ? 1 : 0;
        Video.pixels[0][static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(pixel);
      }
    }
    SetViewport(Between(0, 40), Between(0, 40), Between(560, 639), Between(400, 479));
    const int seedX = Between(0, 639), seedY = Between(0, 479);
    std::vector<uint8_t> expected = Screen();
    const std::vector<uint8_t> region = ModelRegion(expected, seedX, seedY, 4);
    for (size_t at = 0; at < region.size(); ++at) {
      if (region[at]) expected[at] = static_cast<uint8_t>(colour);
    }
    FloodFill(seedX, seedY, colour, 4);
    ASSERT_EQ(Screen(), expected) << "round " << round << " density " << density;
  }
}

// Walls on a grid of random pitch with random gaps make corridors of every width, straight and
// turning, across the screen's words; fills of a colour and of tiles several rows high must paint
// exactly the region, in the tile's colours where tiled.
TEST_F(GraphicsModel, CorridorsOfEveryWidthAreFilledWhole) {
  for (int round = 0; round < 40; ++round) {
    AllowWideCompares(round % 3 != 0);
    FillBox(0, 0, 639, 479, 0);
    const int pitch = Between(2, 24);
    const int offsetX = Between(0, pitch - 1), offsetY = Between(0, pitch - 1);
    for (int x = offsetX; x < 640; x += pitch) {
      for (int y = 0; y < 480; y += Between(1, 3 * pitch)) {
        const int length = Between(1, 4 * pitch);
        if (Next() % 4 != 0) DrawLine(x, y, x, std::min(y + length, 479), 4);
        y += length;
      }
    }
    for (int y = offsetY; y < 480; y += pitch) {
      for (int x = 0; x < 640; x += Between(1, 3 * pitch)) {
        const int length = Between(1, 4 * pitch);
        if (Next() % 4 != 0) DrawLine(x, y, std::min(x + length, 639), y, 4);
        x += length;
      }
    }
    SetViewport(Between(0, 70), Between(0, 20), Between(570, 639), Between(440, 479));
    int seedX = 0, seedY = 0;
    do {
      seedX = Between(Graphics.viewLeft, Graphics.viewRight);
      seedY = Between(Graphics.viewTop, Graphics.viewBottom);
    } while (Screen()[static_cast<size_t>(seedY) * 640 + seedX] == 4);
    std::vector<uint8_t> expected = Screen();
    const std::vector<uint8_t> region = ModelRegion(expected, seedX, seedY, 4);
    const bool tiled = round % 2 == 1;
    std::vector<uint8_t> tile;
    if (tiled) {
      // Rows of four plane bytes; colour of pixel x in row r from the bits of column x mod 8.
      const int rows = Between(1, 5);
      for (int i = 0; i < 4 * rows; ++i) tile.push_back(static_cast<uint8_t>(Next()));
      FloodFillTile(seedX, seedY, tile, 4);
    } else {
      FloodFill(seedX, seedY, 9, 4);
    }
    for (size_t at = 0; at < region.size(); ++at) {
      if (!region[at]) continue;
      if (!tiled) {
        expected[at] = 9;
        continue;
      }
      expected[at] = testing_support::TileColour(tile, 4, static_cast<int>(at % 640),
                                                 static_cast<int>(at / 640));
    }
    ASSERT_EQ(Screen(), expected) << "round " << round << " pitch " << pitch;
  }
}

TEST_F(GraphicsModel, GlyphsGoOnAsTheirImagesWould) {
  Scribble();
  const std::vector<uint8_t> scribbled = Screen();
  for (int round = 0; round < 300; ++round) {
    SetViewport(Between(0, 300), Between(0, 200), Between(300, 639), Between(200, 479));
    const int scaleX = Between(1, 4), scaleY = Between(1, 4);
    const int rows = Between(1, 16 * scaleY), columns = Between(0, 16);
    const int planes = Between(1, 6), colour = Between(-2, 40);
    const int x = Between(-80, 660), y = Between(-80, 500);
    std::vector<uint16_t> words(16);
    for (uint16_t& word : words) word = static_cast<uint16_t>(Next());
    Video.pixels[0] = scribbled;
    PlanarImage image = PlanarImage::Blank(16 * scaleX, rows, planes);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const int bit = column < 8 ? 7 - column : 15 - (column - 8);
        if ((words[static_cast<size_t>(row / scaleY)] >> bit) & 1) {
          for (int k = 0; k < scaleX; ++k) image.SetPixelColour(column * scaleX + k, row, colour);
        }
      }
    }
    PutImage(x, y, image, PutAction::ExclusiveOr);
    const std::vector<uint8_t> expected = Screen();
    Video.pixels[0] = scribbled;
    PutGlyph(x, y, words.data(), rows, scaleY, columns, scaleX, colour, planes);
    ASSERT_EQ(Screen(), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace platform
