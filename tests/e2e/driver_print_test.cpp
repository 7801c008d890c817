// Every shipped raster driver prints a small picture through tracelin-batch; a reader of the
// printer's language puts the bytes back on a sheet, which must hold the picture dot for dot,
// scaled by the driver's dots per pixel, where the start settings (8 inches, centred) place it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "printer_decoder.h"

namespace {

namespace fs = std::filesystem;
using printer_decoder::Dots;

struct Picture {
  int width, height, planes;
  std::function<int(int x, int y)> colour;
};

// An uneven pattern 37 pixels wide (three words, the last one cut) and 30 rows high, with rows 8
// to 23 blank so that whole bands are empty; one plane.
const Picture kMono = {37, 30, 1, [](int x, int y) {
                         if (y >= 8 && y < 24) return 0;
                         return (x * 7 + y * 3 + x * y) % 5 == 0 || (x == 36 && y == 29) ? 1 : 0;
                       }};
// All sixteen screen colours in slanting pairs of columns; four planes.
const Picture kColours = {34, 14, 4, [](int x, int y) { return (x / 2 + 5 * y) % 16; }};

// The picture file of a 640 x 480 screen (video mode 18).
std::string PictureFile(const Picture& p) {
  std::array<uint16_t, 16> header = {0x6144,
                                     0x4D6E,
                                     static_cast<uint16_t>(p.width),
                                     static_cast<uint16_t>(p.height),
                                     0,
                                     0,
                                     0,
                                     0,
                                     1920,
                                     720,
                                     0,
                                     0,
                                     0,
                                     static_cast<uint16_t>(p.planes),
                                     18,
                                     320};
  for (size_t w = 0; w < 12; ++w) header[12] ^= header[w];
  std::string bytes;
  for (uint16_t word : header) {
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  const int across = (p.width + 15) / 16 * 16;
  for (int y = 0; y < p.height; ++y) {
    for (int plane = 0; plane < p.planes; ++plane) {
      for (int x = 0; x < across; x += 8) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const bool drawn = x + bit < p.width && (p.colour(x + bit, y) >> plane & 1) != 0;
          byte = byte << 1 | (drawn ? 0u : 1u);  // the file holds drawn pixels as 0 bits
        }
        bytes += static_cast<char>(byte);
      }
    }
  }
  bytes.resize((bytes.size() + 511) / 512 * 512, '\0');
  return bytes;
}

enum class Language { NinePin, TwentyFourPin, PageRaster, BinaryFraming };

constexpr unsigned kBlack = 0, kMagenta = 1, kCyan = 2, kYellow = 4;

// The ribbons the colour drivers print each screen colour with: the background none, the greys
// and white black, the mixed colours from two ribbons.
const std::array<std::vector<unsigned>, 16> kRibbons = {{
    {},                   // 0 background
    {kCyan, kMagenta},    // 1 blue
    {kCyan, kYellow},     // 2 green
    {kCyan},              // 3 cyan
    {kMagenta, kYellow},  // 4 red
    {kMagenta},           // 5 magenta
    {kYellow, kBlack},    // 6 brown: yellow darkened
    {kBlack},             // 7 light grey
    {kBlack},             // 8 dark grey
    {kCyan, kMagenta},    // 9 light blue
    {kCyan, kYellow},     // 10 light green
    {kCyan},              // 11 light cyan
    {kMagenta, kYellow},  // 12 light red
    {kMagenta},           // 13 light magenta
    {kYellow},            // 14 yellow
    {kBlack},             // 15 white
}};

struct Driver {
  const char* file;
  Language language;
  int dpi, dx, dy;
  bool colour;
};

const Driver kDrivers[] = {
    {"DOT9.RDV", Language::NinePin, 72, 1, 1, false},
    {"DOT9LO.RDV", Language::NinePin, 60, 1, 1, false},
    {"DOT9HI.RDV", Language::NinePin, 120, 2, 1, false},
    {"PIN24.RDV", Language::TwentyFourPin, 180, 2, 2, false},
    {"PIN24HI.RDV", Language::TwentyFourPin, 360, 4, 2, false},
    {"DOT9COL.RDV", Language::NinePin, 72, 1, 1, true},
    {"PIN24COL.RDV", Language::TwentyFourPin, 180, 2, 2, true},
    {"PAGE75.RDV", Language::PageRaster, 75, 1, 1, false},
    {"PAGE150.RDV", Language::PageRaster, 150, 2, 2, false},
    {"PAGE300.RDV", Language::PageRaster, 300, 4, 4, false},
    {"PAGEBIN.RDV", Language::BinaryFraming, 300, 4, 4, false},
};

// Where the start settings put the picture's top-left dot: centred across 8 inches with half an
// inch kept free, given to dot-matrix and laser printers in columns of 1/10 inch; laser printers
// also centred down 11 inches in lines of 1/6 inch; the binary framing in dots.
std::pair<int, int> Corner(const Driver& d, const Picture& p) {
  const float dpi = static_cast<float>(d.dpi);
  const float wide = static_cast<float>((p.width + 15) / 16 * 16 * d.dx);
  const float high = static_cast<float>(p.height * d.dy);
  const float half = static_cast<float>(d.dpi / 2);
  const float left = half + ((8 - 1) * dpi - wide) / 2;
  const int leftDots = left < half ? 0 : static_cast<int>(left);
  const float top = dpi + (9 * dpi - high) / 2;
  const int topDots = top < dpi ? 0 : static_cast<int>(top);
  if (d.language == Language::BinaryFraming) return {leftDots, topDots};
  const int columns = static_cast<int>(10.0f / dpi * static_cast<float>(leftDots));
  const int x = columns * d.dpi / 10;
  if (d.language != Language::PageRaster) return {x, 0};
  const int lines = static_cast<int>(6.0f / dpi * static_cast<float>(topDots));
  return {x, lines * d.dpi / 6};
}

Dots Expected(const Driver& d, const Picture& p) {
  const auto [left, top] = Corner(d, p);
  Dots dots;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int colour = p.colour(x, y);
      unsigned ribbons = 0;
      if (!d.colour && colour != 0) ribbons = 1u << kBlack;
      if (d.colour) {
        for (unsigned code : kRibbons[static_cast<size_t>(colour)]) ribbons |= 1u << code;
      }
      if (ribbons == 0) continue;
      for (int i = 0; i < d.dx; ++i) {
        for (int j = 0; j < d.dy; ++j) dots[{left + x * d.dx + i, top + y * d.dy + j}] = ribbons;
      }
    }
  }
  return dots;
}

printer_decoder::Sheet Decode(Language language, const std::string& bytes) {
  switch (language) {
    case Language::NinePin: return printer_decoder::DecodeDotMatrix(bytes, 216, 72);
    case Language::TwentyFourPin: return printer_decoder::DecodeDotMatrix(bytes, 180, 180);
    case Language::PageRaster: return printer_decoder::DecodePcl(bytes);
    case Language::BinaryFraming: return printer_decoder::DecodeBinaryFraming(bytes);
  }
  return {};
}

class DriverPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("driver_print_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(DriverPrint, EveryShippedRasterDriverPrintsThePictureDotForDot) {
  std::ofstream(Path("MONO.MSP"), std::ios::binary) << PictureFile(kMono);
  std::ofstream(Path("COLOURS.MSP"), std::ios::binary) << PictureFile(kColours);
  std::set<std::string> tested;
  for (const Driver& d : kDrivers) {
    SCOPED_TRACE(d.file);
    tested.insert(d.file);
    const Picture& picture = d.colour ? kColours : kMono;
    const int status = e2e::RunProgram(
        {TRACELIN_BATCH, "print", Path(d.colour ? "COLOURS.MSP" : "MONO.MSP"), "--driver",
         std::string(INSTALL_DATA_DIR) + "/" + d.file, "-o", Path("OUT.PRN")},
        Path("errors.txt"));
    ASSERT_EQ(status, 0) << e2e::ReadText(Path("errors.txt"));
    const printer_decoder::Sheet sheet = Decode(d.language, e2e::ReadText(Path("OUT.PRN")));
    EXPECT_EQ(sheet.error, "");
    const Dots expected = Expected(d, picture);
    EXPECT_TRUE(sheet.dots == expected) << "printed " << printer_decoder::Describe(sheet.dots)
                                        << "expected " << printer_decoder::Describe(expected);
    if (d.language == Language::PageRaster || d.language == Language::BinaryFraming) {
      EXPECT_EQ(sheet.copies, 1);
      EXPECT_EQ(sheet.formFeeds, 1);
    }
  }
  std::set<std::string> shipped;
  for (const auto& entry : fs::directory_iterator(INSTALL_DATA_DIR)) {
    if (entry.path().extension() == ".RDV") shipped.insert(entry.path().filename().string());
  }
  EXPECT_EQ(shipped, tested) << "a shipped raster driver without a print test, or the reverse";
}

// The ink a dot of these ribbons leaves on white paper: each colour ribbon takes away its
// complement, black takes everything.
uint32_t Ink(unsigned ribbons) {
  if (ribbons == 0) return 0xFFFFFF;
  if ((ribbons & 1u << kBlack) != 0) return 0;
  const uint32_t r = (ribbons & 1u << kCyan) != 0 ? 0 : 255;
  const uint32_t g = (ribbons & 1u << kMagenta) != 0 ? 0 : 255;
  const uint32_t b = (ribbons & 1u << kYellow) != 0 ? 0 : 255;
  return r << 16 | g << 8 | b;
}

// Where the start settings put the picture's top-left corner on the sheet, in inches, as the
// printer places it: dot-matrix and laser printers in whole columns of 1/10 inch (and laser
// printers in lines of 1/6 inch down), the binary framing in dots.
std::pair<double, double> CornerInches(const Driver& d, const Picture& p) {
  const auto [x, y] = Corner(d, p);
  if (d.language == Language::BinaryFraming) return {double(x) / d.dpi, double(y) / d.dpi};
  const float dpi = static_cast<float>(d.dpi);
  const float wide = static_cast<float>((p.width + 15) / 16 * 16 * d.dx);
  const float half = static_cast<float>(d.dpi / 2);
  const float left = half + ((8 - 1) * dpi - wide) / 2;
  const int columns = static_cast<int>(10.0f / dpi * (left < half ? 0.0f : std::floor(left)));
  if (d.language != Language::PageRaster) return {columns / 10.0, 0};
  const float high = static_cast<float>(p.height * d.dy);
  const float top = dpi + (9 * dpi - high) / 2;
  const int lines = static_cast<int>(6.0f / dpi * (top < dpi ? 0.0f : std::floor(top)));
  return {columns / 10.0, lines / 6.0};
}

// The same jobs through the virtual printer: its PDF, drawn by pdftoppm at ten pixels a dot,
// holds every dot where the printer puts it, in the ribbons' ink, and nothing in the ring of
// dots around the picture. Each dot is judged by the middle of its ten by ten pixels.
TEST_F(DriverPrint, TheVirtualPrintersPdfShowsEveryDotWhereThePaperPutsIt) {
  std::ofstream(Path("MONO.MSP"), std::ios::binary) << PictureFile(kMono);
  std::ofstream(Path("COLOURS.MSP"), std::ios::binary) << PictureFile(kColours);
  for (const Driver& d : kDrivers) {
    SCOPED_TRACE(d.file);
    const Picture& picture = d.colour ? kColours : kMono;
    ASSERT_EQ(e2e::RunProgram(
                  {TRACELIN_BATCH, "print", Path(d.colour ? "COLOURS.MSP" : "MONO.MSP"), "--driver",
                   std::string(INSTALL_DATA_DIR) + "/" + d.file, "-o", Path("OUT.pdf")},
                  Path("errors.txt")),
              0)
        << e2e::ReadText(Path("errors.txt"));
    // Down, the dot-matrix printers' pins are 1/72 or 1/180 inch apart whatever the density.
    const int down = d.language == Language::NinePin         ? 72
                     : d.language == Language::TwentyFourPin ? 180
                                                             : d.dpi;
    const auto [leftInches, topInches] = CornerInches(d, picture);
    const auto corner = Corner(d, picture);
    const int leftDots = corner.first, topDots = corner.second;
    const int across = (picture.width + 15) / 16 * 16 * d.dx + 2, high = picture.height * d.dy + 2;
    const long x0 = std::lround(leftInches * d.dpi * 10) - 10;
    const long y0 = std::lround(topInches * down * 10) - 10;
    ASSERT_EQ(
        e2e::RunProgram({"/usr/bin/pdftoppm", "-png", "-rx", std::to_string(d.dpi * 10), "-ry",
                         std::to_string(down * 10), "-x", std::to_string(x0), "-y",
                         std::to_string(y0), "-W", std::to_string(across * 10), "-H",
                         std::to_string(high * 10), "-singlefile", Path("OUT.pdf"), Path("part")}),
        0);
    host::Frame part;
    ASSERT_TRUE(platform::ReadPng(Path("part.png"), part));
    ASSERT_EQ(part.width, across * 10);
    ASSERT_EQ(part.height, high * 10);
    // The dots must all be where the picture puts them; the position may be off by one dot at
    // most (in steps of half a dot, five pixels) where a line or a column is not a whole number
    // of dots.
    const Dots expected = Expected(d, picture);
    const auto mismatch = [&](int shiftX, int shiftY) {
      for (int j = 1; j < high - 1; ++j) {
        for (int i = 1; i < across - 1; ++i) {
          const auto dot = expected.find({leftDots + i - 1, topDots + j - 1});
          const uint32_t want = Ink(dot == expected.end() ? 0 : dot->second);
          const uint32_t got = part.pixels[static_cast<size_t>(j * 10 + 5 + shiftY) * part.width +
                                           i * 10 + 5 + shiftX] &
                               0xFFFFFF;
          for (int shift : {16, 8, 0}) {
            if (std::abs(static_cast<int>(want >> shift & 255) -
                         static_cast<int>(got >> shift & 255)) > 60) {
              std::ostringstream where;
              where << "dot " << i - 1 << ", " << j - 1 << ": " << std::hex << got << " not "
                    << want;
              return where.str();
            }
          }
        }
      }
      return std::string();
    };
    std::string exact = mismatch(0, 0), near = exact;
    for (int shiftY = -10; shiftY <= 10 && !near.empty(); shiftY += 5) {
      for (int shiftX = -10; shiftX <= 10 && !near.empty(); shiftX += 5) {
        near = mismatch(shiftX, shiftY);
      }
    }
    EXPECT_EQ(near, "") << exact;
    // The dot-matrix printers place to the very dot.
    if (d.language == Language::NinePin || d.language == Language::TwentyFourPin) {
      EXPECT_EQ(exact, "");
    }
  }
}

}  // namespace
