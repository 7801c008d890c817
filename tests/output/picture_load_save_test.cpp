#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/picture_capture.h"
#include "output/picture_file.h"
#include "picture_fixture.h"
#include "platform/video/graphics.h"
#include "platform/video/video_state.h"

namespace output {
namespace {

using platform::PlanarImage;
using state::Config;

constexpr int16_t kPictureItem = 7;

class PictureLoadSaveTest : public picture_test::PictureFixture {
 protected:
  static int16_t Load(const std::string& name, int16_t mode) {
    int16_t result = -99;
    LoadPicture("C:", name, mode, result);
    return result;
  }
  static void ClearArea() {
    platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
  }
};

// Every colour of the screen in short runs, different on every row.
void DrawPattern() {
  for (int y = Config.AreaTop; y <= Config.AreaBottom; ++y) {
    for (int x = Config.AreaLeft; x <= Config.AreaRight; x += 3) {
      platform::DrawLine(x, y, x + 2, y, (x / 3 + 5 * y) % (Config.MaxColour + 1));
    }
  }
}

TEST_F(PictureLoadSaveTest, TheDrawingAreaSavedAndLoadedBackKeepsItsPixels) {
  const struct {
    const char* what;
    int16_t mode;
    int16_t colourMode;
    int16_t planes;  // in the file
    bool merged;     // every colour but 0 comes back as the top colour
  } cases[] = {
      {"16 colours", 18, 2, 4, false},
      {"16 colours saved in one plane", 18, 1, 1, true},
      {"two colours", 6, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The name prompt's field and answer; then the keypad's Enter clicks the corner.
    Begin(c.mode, "key Enter\nkey Enter\nkey Enter\n", 1);
    state::Run.MenuItem = kPictureItem;
    Pictures.SaveColourMode = c.colourMode;
    DrawPattern();
    const std::vector<uint8_t> drawn = platform::Video.pixels[0];
    PlanarImage area;
    platform::GetImage(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, area);

    std::string name = "round";
    int16_t result = -99;
    SavePicture(name, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(name, "ROUND.MSP");
    EXPECT_EQ(PictureBuffers().upper.height, 0);  // released
    const int width = Config.AreaRight - Config.AreaLeft + 1;
    const int height = Config.AreaBottom - Config.AreaTop + 1;
    const std::vector<uint8_t> file = FileBytes(name);
    ASSERT_EQ(file.size(), (32 + height * c.planes * (width / 8) + 511) / 512 * 512);
    EXPECT_EQ(Word(file, 2), width);
    EXPECT_EQ(Word(file, 3), height);
    EXPECT_EQ(Word(file, 13), c.planes);
    EXPECT_EQ(Word(file, 14), c.mode);
    // The file of an image that the conversions write is the same as this save's.
    EXPECT_TRUE(file == EncodePictureFile(PlanesForScreen(area, c.planes),
                                          static_cast<int16_t>(width - 1),
                                          static_cast<int16_t>(height - 1), c.mode));

    ClearArea();
    ASSERT_EQ(Load(name, 0), 0);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    // The click lands in the middle; the picture is moved back until it fits.
    int wrong = 0;
    for (int y = Config.AreaTop; y <= Config.AreaBottom; ++y) {
      for (int x = Config.AreaLeft; x <= Config.AreaRight; ++x) {
        const int colour = drawn[static_cast<size_t>(640 * y + x)];
        const int expected = c.merged && colour != 0 ? Config.MaxColour : colour;
        wrong += platform::GetPixel(x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PictureLoadSaveTest, ADraggedRectangleIsSavedWithItsEstimatedSize) {
  // 512 x 200 pixels of four planes: 200 x 4 x 32 words after the header, in 101 records; the
  // save check is asked for 200 x 512 x 4 / 8 + 2080 = 53280 bytes, which the drive's free
  // sectors of 512 bytes hold with 105 of them but not with 104.
  const struct {
    int64_t freeBytes;
    int16_t result;
  } cases[] = {{105 * 512, 0}, {104 * 512, 36}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeBytes);
    std::string script = "drag 64 208 575 407\nkey Enter\nkey Enter\n";
    if (c.result != 0) script += "key Enter\n";
    Begin(18, script);
    state::Run.MenuItem = kPictureItem;
    Pictures.SaveWholeArea = 0;
    platform::Config.drives[2].freeLimit = c.freeBytes;
    platform::FillBox(0, 0, 639, 479, 5);  // planes 0 and 2

    std::string name = "part";
    int16_t result = -99;
    SavePicture(name, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    if (c.result != 0) {
      EXPECT_FALSE(platform::FileExists("C:\\PART.MSP"));
      EXPECT_EQ(PictureBuffers().upper.width, 512);  // the capture stays
      EXPECT_EQ(PictureBuffers().upper.height, 200);
      continue;
    }
    const std::vector<uint8_t> file = FileBytes("PART.MSP");
    ASSERT_EQ(file.size(), 101u * 512);
    EXPECT_EQ(Word(file, 2), 512);
    EXPECT_EQ(Word(file, 3), 200);
    EXPECT_EQ(Word(file, 13), 4);
    // Row 0: plane 0 all drawn (0 bits in the file), plane 1 all background.
    EXPECT_EQ(Word(file, 16), 0x0000);
    EXPECT_EQ(Word(file, 16 + 32), 0xFFFF);
    EXPECT_EQ(Word(file, 16 + 64), 0x0000);
    EXPECT_EQ(file[32 + 51200 - 1], 0xFF);  // the last plane row, plane 3
    EXPECT_EQ(file[32 + 51200], 0);
  }
}

TEST_F(PictureLoadSaveTest, WhatIsNotAPictureIsRefusedAndNothingChanges) {
  const std::vector<uint8_t> good = EncodePictureFile(Filled(100, 50, 3), 535, 445, 18);
  const auto changed = [&good](size_t word, uint16_t value, bool keepChecksum) {
    std::vector<uint8_t> bytes = good;
    const uint16_t old = static_cast<uint16_t>(bytes[2 * word] | (bytes[2 * word + 1] << 8));
    bytes[2 * word] = static_cast<uint8_t>(value);
    bytes[2 * word + 1] = static_cast<uint8_t>(value >> 8);
    if (keepChecksum) {
      const uint16_t check = static_cast<uint16_t>(bytes[24] | (bytes[25] << 8)) ^ old ^ value;
      bytes[24] = static_cast<uint8_t>(check);
      bytes[25] = static_cast<uint8_t>(check >> 8);
    }
    return bytes;
  };
  const size_t rowBytes = 4 * 7 * 2;
  const struct {
    const char* what;
    std::string name;
    std::vector<uint8_t> bytes;  // written unless the name is NONE.MSP
    int16_t result;
    int16_t message;
    bool loaded;
  } cases[] = {
      {"the key changed", "P.MSP", changed(0, 0x1234, false), 46, 46, false},
      {"the checksum changed", "P.MSP", changed(12, 1, false), 46, 46, false},
      {"planes, mode and version not in the checksum", "P.MSP", changed(15, 7, false), 0, 0, true},
      {"shorter than a header", "P.MSP", std::vector<uint8_t>(good.begin(), good.begin() + 20), 46,
       46, false},
      {"an empty file", "P.MSP", {}, 46, 46, false},
      {"rows missing", "P.MSP",
       std::vector<uint8_t>(good.begin(), good.begin() + 32 + 49 * rowBytes), 46, 46, false},
      {"the last row present", "P.MSP",
       std::vector<uint8_t>(good.begin(), good.begin() + 32 + 50 * rowBytes), 0, 0, true},
      {"no width", "P.MSP", changed(2, 0, true), 0, 0, false},
      {"no name", "", good, 4, 4, false},
      {"no file", "NONE.MSP", good, 3, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(18, c.message != 0 ? "key Enter\n" : "", 1);
    if (c.name == "P.MSP") PutFile(c.name, c.bytes);
    PictureBuffers().upper = Filled(16, 1, 9);
    EXPECT_EQ(Load(c.name, 2), c.result);
    EXPECT_EQ(toolkit::Messages.LastShown, c.message);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    const PlanarImage& upper = PictureBuffers().upper;
    EXPECT_EQ(upper.width, c.loaded ? 100 : 16);
    if (c.loaded) {
      EXPECT_EQ(upper.height, 50);
      EXPECT_EQ(upper.PixelColour(99, 49), 3);
    }
  }
}

TEST_F(PictureLoadSaveTest, ThePlainFormLoadsAsOnePlane) {
  // Rows of whole bytes: 9 pixels take 2 bytes, 20 take 3, 600 take 75 of which 64 are kept.
  const struct {
    int width;
    int16_t screenMode, loadMode;
    int drawn;  // what a drawn pixel becomes
  } cases[] = {
      {9, 18, 2, 1},
      {20, 18, 2, 1},
      {600, 18, 2, 1},
      {20, 18, 0, 15},  // on a 16-colour screen as any one-plane picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Begin(c.screenMode);
    PlanarImage image = PlanarImage::Blank(c.width, 3, 4);
    for (int x = 0; x < c.width; x += 3) image.SetPixelColour(x, x % 3 == 0 ? 0 : 2, 1 + x % 15);
    image.SetPixelColour(c.width - 1, 1, 4);
    const std::vector<uint8_t> file = EncodePlainPictureFile(image, 535, 445);
    ASSERT_EQ(file.size(), 32 + 3 * static_cast<size_t>((c.width + 7) / 8));
    PutFile("PLAIN.MSP", file);
    ASSERT_EQ(Load("PLAIN.MSP", c.loadMode), 0);
    EXPECT_EQ(Pictures.PicturePlanes, 1);
    EXPECT_EQ(Pictures.PictureVideoMode, 0);
    const PlanarImage& upper = PictureBuffers().upper;
    const int kept = std::min(c.width, 512);
    ASSERT_EQ(upper.width, kept);
    ASSERT_EQ(upper.height, 3);
    int wrong = 0;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < kept; ++x) {
        wrong += upper.PixelColour(x, y) != (image.PixelColour(x, y) != 0 ? c.drawn : 0);
      }
    }
    EXPECT_EQ(wrong, 0);
    // A plain file that ends before its last row is no picture.
    Begin(c.screenMode, "key Enter\n", 1);
    PutFile("SHORT.MSP", std::vector<uint8_t>(file.begin(), file.end() - 1));
    EXPECT_EQ(Load("SHORT.MSP", c.loadMode), 46);
  }
}

TEST_F(PictureLoadSaveTest, LargePicturesAreCut) {
  // A 1000-pixel-wide picture keeps 32 of each plane row's 63 words; rows beyond 446, and on the
  // screen beyond the drawing area's height (182 rows in mode 6), are not read, so a file that
  // lacks them loads all the same.
  PlanarImage wide = PlanarImage::Blank(1000, 3, 1);
  wide.SetPixelColour(600, 0, 1);
  wide.SetPixelColour(0, 1, 1);
  wide.SetPixelColour(511, 2, 1);
  wide.SetPixelColour(999, 2, 1);
  PlanarImage tall = PlanarImage::Blank(16, 500, 1);
  tall.SetPixelColour(3, 445, 1);
  const struct {
    const char* what;
    const PlanarImage* image;
    int16_t screenMode, loadMode;
    int16_t width, upperRows, lowerRows;
    size_t fileRows;  // rows of 2 bytes left in the file; 0 keeps them all
  } cases[] = {
      {"1000 pixels wide", &wide, 18, 2, 512, 3, 0, 0},
      {"500 rows", &tall, 18, 2, 16, 240, 206, 0},
      {"500 rows, the file ending after row 446", &tall, 18, 2, 16, 240, 206, 446},
      {"500 rows for the screen", &tall, 6, 0, 16, 182, 0, 0},
      {"500 rows for the screen, the file ending after row 182", &tall, 6, 0, 16, 182, 0, 182},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.screenMode, "key Enter\n", 1);  // Enter closes a refusal's message
    std::vector<uint8_t> file = EncodePictureFile(*c.image, 535, 445, 18);
    if (c.fileRows > 0) file.resize(32 + 2 * c.fileRows);
    PutFile("BIG.MSP", file);
    ASSERT_EQ(Load("BIG.MSP", c.loadMode), 0);
    EXPECT_EQ(toolkit::Messages.LastShown, 0);
    const toolkit::SavedAreaSlot& buffers = PictureBuffers();
    EXPECT_EQ(buffers.upper.width, c.width);
    EXPECT_EQ(buffers.upper.height, c.upperRows);
    EXPECT_EQ(buffers.lower.height, c.lowerRows);
    if (c.image == &wide) {
      int drawn = 0;
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 512; ++x) drawn += buffers.upper.PixelColour(x, y);
      }
      EXPECT_EQ(drawn, 2);
      EXPECT_EQ(buffers.upper.PixelColour(0, 1), 1);
      EXPECT_EQ(buffers.upper.PixelColour(511, 2), 1);
    } else if (c.lowerRows > 0) {
      EXPECT_EQ(buffers.lower.PixelColour(3, 445 - 240), 1);
    }
  }
}

TEST_F(PictureLoadSaveTest, PlanesAreConvertedForTheScreenAndThePrinter) {
  // Row 0 holds colours 0, 1, 2, 4, 8, 15, 6 and 0.
  const int colours[] = {0, 1, 2, 4, 8, 15, 6, 0};
  PlanarImage four = PlanarImage::Blank(8, 2, 4);
  PlanarImage one = PlanarImage::Blank(8, 2, 1);
  for (int x = 0; x < 8; ++x) {
    four.SetPixelColour(x, 0, colours[x]);
    one.SetPixelColour(x, 0, colours[x] != 0);
  }
  const struct {
    const char* what;
    const PlanarImage* image;
    int16_t recordedMode, screenMode, loadMode;
    int16_t planes;  // of the buffers and PicturePlanes
    int top;         // what a drawn pixel becomes; 0 for the colours as they are
  } cases[] = {
      {"four planes on a two-colour screen", &four, 18, 6, 0, 1, 1},
      {"one plane on a 16-colour screen", &one, 6, 18, 0, 4, 15},
      {"four planes of a 16-colour screen for a one-colour printer", &four, 18, 18, 1, 1, 1},
      {"four planes of another mode for a one-colour printer", &four, 6, 18, 1, 4, 0},
      {"four planes for a colour printer", &four, 18, 6, 4, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.screenMode);
    PutFile("P.MSP", EncodePictureFile(*c.image, 535, 445, c.recordedMode));
    ASSERT_EQ(Load("P.MSP", c.loadMode), 0);
    EXPECT_EQ(Pictures.PictureVideoMode, c.recordedMode);
    const PlanarImage& upper = PictureBuffers().upper;
    ASSERT_EQ(upper.planes, c.planes);
    EXPECT_EQ(Pictures.PicturePlanes, c.loadMode == 0 ? c.image->planes : c.planes);
    for (int x = 0; x < 8; ++x) {
      const int expected = c.top == 0 ? colours[x] : colours[x] != 0 ? c.top : 0;
      EXPECT_EQ(upper.PixelColour(x, 0), expected) << x;
      EXPECT_EQ(upper.PixelColour(x, 1), 0) << x;
    }
  }
}

TEST_F(PictureLoadSaveTest, PlaneConversionsInPlace) {
  Begin(18);
  toolkit::SavedAreaSlot& buffers = PictureBuffers();
  // Two planes spread over four: colour c shows as 5c. 300 rows use both buffers.
  buffers.upper = Filled(20, 240, 3, 2);
  buffers.lower = Filled(20, 60, 2, 2);
  ExpandPlanes(4, 2, 2, 300);
  EXPECT_EQ(buffers.upper.planes, 4);
  EXPECT_EQ(buffers.upper.PixelColour(19, 239), 15);
  EXPECT_EQ(buffers.lower.PixelColour(0, 59), 10);
  MergePlanes(1, 4, 2, 300);
  EXPECT_EQ(buffers.lower.planes, 1);
  EXPECT_EQ(buffers.lower.PixelColour(0, 0), 1);
  // Buffers that do not hold the picture described are left alone.
  const struct {
    int16_t source, words, height;
  } mismatches[] = {{4, 2, 300}, {1, 3, 300}, {1, 2, 299}, {1, 2, 240}};
  for (const auto& m : mismatches) {
    ExpandPlanes(4, m.source, m.words, m.height);
    EXPECT_EQ(buffers.upper.planes, 1);
    EXPECT_EQ(buffers.lower.planes, 1);
  }
}

TEST_F(PictureLoadSaveTest, TheMenusLoadPutsThePictureAtTheClickedCorner) {
  const struct {
    const char* what;
    std::string keys;
    int width, height;
    int16_t result;
    int x, y;  // where it lands; -1 nothing drawn
  } cases[] = {
      {"at the corner", "key Enter", 100, 50, 0, 320, 208},
      {"moved to fit", "key Enter", 300, 300, 0, 575 - 299, 478 - 299},
      {"Esc gives up", "key Esc", 100, 50, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(18, c.keys, 1);
    state::Run.MenuItem = kPictureItem;
    PutPicture("P.MSP", Filled(c.width, c.height, 6));
    EXPECT_EQ(Load("P.MSP", 0), c.result);
    EXPECT_EQ(PictureBuffers().upper.height, 0);
    const int drawn =
        Count(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 6);
    if (c.x < 0) {
      EXPECT_EQ(drawn, 0);
      continue;
    }
    EXPECT_EQ(drawn, c.width * c.height);
    EXPECT_EQ(Count(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, 6), c.width * c.height);
  }
}

}  // namespace
}  // namespace output
