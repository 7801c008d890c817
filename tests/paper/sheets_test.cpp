#include "paper/sheets.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace paper {
namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb PixelOf(const Picture& picture, int x, int y) {
  const uint8_t* p = picture.rgb.data() + (static_cast<size_t>(y) * picture.width + x) * 3;
  return {p[0], p[1], p[2]};
}

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

// A sheet of 2 x 1 in with a canvas of 60 x 72 dpi at (0.5 in, 0.25 in): dot (1, 2) black,
// dot (3, 2) cyan and yellow, dot (4, 2) cyan and black.
Sheet DottedSheet() {
  Sheet sheet;
  sheet.width = 2;
  sheet.height = 1;
  Dots dots;
  dots.left = 0.5;
  dots.top = 0.25;
  dots.dpiX = 60;
  dots.dpiY = 72;
  dots.width = 6;
  dots.height = 4;
  dots.Add(1, 2, kInkBlack);
  dots.Add(3, 2, kInkCyan);
  dots.Add(3, 2, kInkYellow);
  dots.Add(4, 2, kInkCyan);
  dots.Add(4, 2, kInkBlack);
  dots.Add(6, 0, kInkBlack);  // outside: dropped
  sheet.marks.emplace_back(std::move(dots));
  return sheet;
}

TEST(Dots, AddOrsInksInsideAndAtReadsPaperOutside) {
  const Sheet sheet = DottedSheet();
  const Dots& dots = std::get<Dots>(sheet.marks[0]);
  EXPECT_EQ(dots.At(3, 2), kInkCyan | kInkYellow);
  EXPECT_EQ(dots.At(6, 0), 0);
  EXPECT_EQ(dots.At(-1, 2), 0);
  EXPECT_EQ(dots.At(0, 0), 0);
}

TEST(RenderSheet, DotsCoverExactlyTheirRectangleAndInksOverprint) {
  // At 120 dpi a dot is 2 pixels wide; at 144 dpi across, rows are 2 pixels high.
  const Picture picture = RenderSheet(DottedSheet(), 360);
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 360);
  // Dot (1, 2): x 0.5 + 1/60 in, y 0.25 + 2/72 in: pixels 186..191 and 100..104.
  for (int x = 186; x <= 191; ++x) {
    EXPECT_EQ(PixelOf(picture, x, 100), kBlack) << x;
    EXPECT_EQ(PixelOf(picture, x, 104), kBlack) << x;
  }
  EXPECT_EQ(PixelOf(picture, 185, 102), kWhite);
  EXPECT_EQ(PixelOf(picture, 192, 102), kWhite);
  EXPECT_EQ(PixelOf(picture, 188, 99), kWhite);
  EXPECT_EQ(PixelOf(picture, 188, 105), kWhite);
  EXPECT_EQ(PixelOf(picture, 200, 102), (Rgb{0, 255, 0}));  // cyan over yellow: green
  EXPECT_EQ(PixelOf(picture, 206, 102), kBlack);            // black covers the colour
}

TEST(RenderSheet, VectorsDrawOverThePaper) {
  Sheet sheet;
  sheet.width = sheet.height = 1;
  FilledArea square;
  square.outline = {{0.1, 0.1}, {0.4, 0.1}, {0.4, 0.4}, {0.1, 0.4}};
  square.colour = {255, 0, 0};
  sheet.marks.emplace_back(std::move(square));
  PenLine line;
  line.points = {{0.5, 0.8}, {0.9, 0.8}};
  line.colour = {0, 0, 255};
  line.width = 0.05;
  sheet.marks.emplace_back(std::move(line));
  Label label;
  label.at = {0.5, 0.5};
  label.text = "H";
  label.width = 0.2;
  label.height = 0.3;
  sheet.marks.push_back(label);
  const Picture picture = RenderSheet(sheet, 100);
  EXPECT_EQ(PixelOf(picture, 25, 25), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelOf(picture, 45, 25), kWhite);
  EXPECT_EQ(PixelOf(picture, 70, 80), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelOf(picture, 70, 84), kWhite);
  // The round cap reaches past the line's end by half the width.
  EXPECT_EQ(PixelOf(picture, 91, 80), (Rgb{0, 0, 255}));
  // The letter stands on its baseline within its cell.
  int inked = 0, outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 48; x < 100; ++x) {
      if (PixelOf(picture, x, y) == kWhite || y > 60) continue;
      (x < 71 && y >= 19 && y <= 50 ? inked : outside)++;
    }
  }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(outside, 0);
}

// Labels are the device's bytes in the PC's character set: letters of other languages, lines
// and signs are drawn as the screen shows them; a space or a control code leaves its cell blank.
TEST(RenderSheet, LabelsDrawThePcCharacterSet) {
  const struct {
    char code;
    bool inked;
  } cases[] = {{'A', true},
               {'\x82', true} /* e acute */,
               {'\xC4', true} /* line */,
               {'\xE1', true} /* sharp s */,
               {'\x9C', true} /* pound */,
               {' ', false},
               {'\x07', false},
               {'\x7F', false}};
  for (const auto& c : cases) {
    Sheet sheet;
    sheet.width = sheet.height = 1;
    Label label;
    label.at = {0.3, 0.6};
    label.text = std::string(1, c.code);
    label.width = 0.3;
    label.height = 0.4;
    sheet.marks.push_back(label);
    const Picture picture = RenderSheet(sheet, 100);
    int inked = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) inked += PixelOf(picture, x, y) != kWhite;
    }
    EXPECT_EQ(inked > 10, c.inked) << "code " << static_cast<int>(static_cast<uint8_t>(c.code));
  }
}

// A directory of the test's own, gone when the test ends however it ends.
struct ScratchDirectory {
  ScratchDirectory()
      : path(std::filesystem::temp_directory_path() /
             ("tracelin-paper-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

TEST(WritePng, WritesTheRenderedSheet) {
  Document document;
  document.sheets.resize(1);
  document.sheets.push_back(DottedSheet());
  const ScratchDirectory scratch;
  const std::string path = scratch / "sheet.png";
  std::string error;
  ASSERT_TRUE(WritePng(document, 1, path, 120, error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  const Picture expected = RenderSheet(DottedSheet(), 120);
  EXPECT_EQ(static_cast<int>(image.width), expected.width);
  EXPECT_EQ(rgb, expected.rgb);
  EXPECT_FALSE(WritePng(document, 2, path, 120, error));
}

// A P6 picture as pdftoppm writes it.
Picture ReadPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, most = 0;
  in >> magic >> width >> height >> most;
  in.get();
  Picture picture;
  if (magic != "P6" || most != 255) return picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(picture.rgb.data()),
          static_cast<std::streamsize>(picture.rgb.size()));
  return picture;
}

TEST(WritePdf, OnePagePerSheetWithTheDotsWhereTheyBelong) {
  Document document;
  Sheet pen;
  pen.width = 3;
  pen.height = 2;
  PenLine line;
  line.points = {{1, 1}, {2, 1}};
  line.width = 0.1;
  pen.marks.emplace_back(std::move(line));
  document.sheets.push_back(DottedSheet());
  document.sheets.push_back(std::move(pen));
  const ScratchDirectory scratch;
  const std::string pdf = scratch / "job.pdf", prefix = scratch / "page";
  std::string error;
  ASSERT_TRUE(WritePdf(document, pdf, error)) << error;
  const std::string command = "pdftoppm -r 360 \"" + pdf + "\" \"" + prefix + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Picture first = ReadPpm(prefix + "-1.ppm");
  const Picture second = ReadPpm(prefix + "-2.ppm");
  ASSERT_EQ(first.width, 720);
  ASSERT_EQ(first.height, 360);
  ASSERT_EQ(second.width, 1080);
  ASSERT_EQ(second.height, 720);
  // Sharp dots: the middle of each is its ink, a pixel beside it is paper.
  EXPECT_EQ(PixelOf(first, 188, 102), kBlack);
  EXPECT_EQ(PixelOf(first, 183, 102), kWhite);
  EXPECT_EQ(PixelOf(first, 188, 97), kWhite);
  EXPECT_EQ(PixelOf(first, 200, 102), (Rgb{0, 255, 0}));
  EXPECT_EQ(PixelOf(first, 206, 102), kBlack);
  EXPECT_EQ(PixelOf(second, 540, 360), kBlack);
  EXPECT_EQ(PixelOf(second, 540, 390), kWhite);
  EXPECT_FALSE(WritePdf(document, "/nonexistent/dir/job.pdf", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace paper
