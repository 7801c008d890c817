// tracelin-batch render to SVG and PDF: each script is rendered as a PNG and as vectors, the
// vectors are turned back into pixels at the PNG's size by rsvg-convert and pdftoppm, and the two
// pictures must show the same shapes in the same places and colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

// The installation's samples in the build tree: the charts, the tour (every command kind, a
// slide show of pictures among them) and what they read.
const fs::path kSamples =
    fs::path(TRACELIN_BIN).parent_path().parent_path() / "share" / "tracelin" / "MACROS";

struct VectorCase {
  const char* script;  // in the test scripts, or with samples among the samples
  bool sample;
  int adapter;  // 1: 640 x 480; 4: 640 x 350; 6: 640 x 200 in two colours
};

// clang-format off
const VectorCase kCases[] = {
    {"LINES", false, 1},   {"BOXES", false, 1}, {"ELLIPSE", false, 1}, {"PAINT", false, 1},
    {"PIE", false, 1},     {"TEXT", false, 1},  {"MAPPING", false, 1}, {"CLEAR", false, 1},
    {"CHARTS", true, 1},   {"TOUR", true, 1},
    {"LINES", false, 4},   {"PAINT", false, 4}, {"TEXT", false, 4},    {"TOUR", true, 4},
    {"PIE", false, 6},     {"CHARTS", true, 6},
};
// clang-format on

void PrintTo(const VectorCase& c, std::ostream* os) {
  *os << c.script << ".OBY on adapter choice " << c.adapter;
}

uint32_t At(const host::Frame& f, int x, int y) {
  return f.pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)];
}

int Difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

constexpr int kReach = 2;     // how far a shape may stand from its place, in pixels
constexpr int kMix = 24;      // an edge pixel mixes colours of its place this closely
constexpr int kInterior = 6;  // inside a large area the colour is the palette's
constexpr int kFringe = 12;   // pixels a picture may show tinted by lines drawn over

// How far colour c is from the nearest mix of up to three colours (shares in sixteenths, the
// first colour's at least least16).
int MixDistance(uint32_t c, const std::vector<uint32_t>& colours, int least16) {
  const auto channel = [](uint32_t colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
  };
  int best = 256;
  for (int sa = least16; sa <= 16; ++sa) {
    for (int sb = 0; sb <= 16 - sa; ++sb) {
      const int sc = 16 - sa - sb;
      if (colours.size() < 3 && sc != 0) continue;
      if (colours.size() < 2 && sb != 0) continue;
      int worst = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        int mixed = sa * channel(colours[0], shift);
        if (colours.size() > 1) mixed += sb * channel(colours[1], shift);
        if (colours.size() > 2) mixed += sc * channel(colours[2], shift);
        worst = std::max(worst, std::abs(channel(c, shift) - mixed / 16));
      }
      best = std::min(best, worst);
    }
  }
  return best;
}

// The colours of a frame within the reach of (x, y).
std::vector<uint32_t> ColoursAround(const host::Frame& f, int x, int y) {
  std::vector<uint32_t> around;
  for (int v = std::max(0, y - kReach); v <= std::min(f.height - 1, y + kReach); ++v) {
    for (int u = std::max(0, x - kReach); u <= std::min(f.width - 1, x + kReach); ++u) {
      if (std::find(around.begin(), around.end(), At(f, u, v)) == around.end()) {
        around.push_back(At(f, u, v));
      }
    }
  }
  return around;
}

// Pixels of the PNG whose shape the render-back lacks: within the reach it shows no pixel that
// is at least a quarter the pixel's colour, the rest a colour of the PNG there (an anti-aliased
// edge of a slanted line).
bool Lacks(const host::Frame& png, const host::Frame& back, int x, int y) {
  const uint32_t colour = At(png, x, y);
  const std::vector<uint32_t> there = ColoursAround(png, x, y);
  for (uint32_t shown : ColoursAround(back, x, y)) {
    for (uint32_t other : there) {
      if (MixDistance(shown, {colour, other}, 4) <= kMix) return false;
    }
  }
  return true;
}

// Pixels of the render-back that the PNG does not explain: not a mix of up to three colours of
// the PNG within the reach.
bool Adds(const host::Frame& png, const host::Frame& back, int x, int y) {
  const uint32_t colour = At(back, x, y);
  const std::vector<uint32_t> there = ColoursAround(png, x, y);
  for (size_t i = 0; i < there.size(); ++i) {
    if (Difference(colour, there[i]) <= kMix) return false;
    for (size_t j = i + 1; j < there.size(); ++j) {
      if (MixDistance(colour, {there[i], there[j]}, 0) <= kMix) return false;
      for (size_t k = j + 1; k < there.size(); ++k) {
        if (MixDistance(colour, {there[i], there[j], there[k]}, 0) <= kMix) return false;
      }
    }
  }
  return true;
}

// The pixels for which test holds, a few of them described.
int Count(const host::Frame& png, const host::Frame& back, const auto& test, std::string& where) {
  int count = 0;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      if (!test(png, back, x, y)) continue;
      if (++count <= 5) {
        std::ostringstream text;
        text << " (" << x << ", " << y << ") " << std::hex << At(png, x, y) << " as "
             << At(back, x, y);
        where += text.str();
      }
    }
  }
  return count;
}

// Pixels amid a square of one colour (5 x 5 in the PNG) that the render-back shows otherwise;
// interior becomes the number of such pixels.
int InteriorsChanged(const host::Frame& png, const host::Frame& back, int& interior,
                     std::string& where) {
  interior = 0;
  const auto changed = [&interior](const host::Frame& a, const host::Frame& b, int x, int y) {
    if (x < kReach || y < kReach || x >= a.width - kReach || y >= a.height - kReach) return false;
    const uint32_t colour = At(a, x, y);
    for (int v = y - kReach; v <= y + kReach; ++v) {
      for (int u = x - kReach; u <= x + kReach; ++u) {
        if (At(a, u, v) != colour) return false;
      }
    }
    ++interior;
    return Difference(At(b, x, y), colour) > kInterior;
  };
  return Count(png, back, changed, where);
}

class VectorRender : public ::testing::TestWithParam<VectorCase> {};

TEST_P(VectorRender, RenderedBackMatchesThePicture) {
  const VectorCase& c = GetParam();
  const std::string name = std::string(c.script) + "_" + std::to_string(c.adapter);
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("vector_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir / "c");
  const std::string script = c.sample ? (kSamples / (std::string(c.script) + ".OBY")).string()
                                      : std::string(SCRIPTS_DIR) + "/" + c.script + ".OBY";
  const std::string userDirectory = c.sample ? kSamples.string() : SCRIPTS_DIR;
  const auto render = [&](const std::string& output) {
    const std::string errors = (dir / "errors.txt").string();
    EXPECT_EQ(e2e::RunProgram(
                  {TRACELIN_BATCH, "--drive", "C=" + (dir / "c").string(), "render", script, "-o",
                   output, "--adapter", std::to_string(c.adapter), "--user-dir", userDirectory},
                  errors),
              0)
        << output << ": " << e2e::ReadText(errors);
  };
  const std::string png = (dir / "picture.png").string();
  render(png);
  host::Frame picture;
  ASSERT_TRUE(platform::ReadPng(png, picture));
  const std::string width = std::to_string(picture.width);
  const std::string height = std::to_string(picture.height);

  const std::string svg = (dir / "picture.svg").string(), pdf = (dir / "picture.pdf").string();
  render(svg);
  render(pdf);
  const std::string svgBack = (dir / "svg_back.png").string();
  ASSERT_EQ(
      e2e::RunProgram({"/usr/bin/rsvg-convert", "-w", width, "-h", height, "-o", svgBack, svg}), 0);
  ASSERT_EQ(e2e::RunProgram({"/usr/bin/pdftoppm", "-png", "-singlefile", "-scale-to-x", width,
                             "-scale-to-y", height, pdf, (dir / "pdf_back").string()}),
            0);
  for (const std::string& back : {svgBack, (dir / "pdf_back.png").string()}) {
    host::Frame drawn;
    ASSERT_TRUE(platform::ReadPng(back, drawn)) << back;
    ASSERT_EQ(drawn.width, picture.width) << back;
    ASSERT_EQ(drawn.height, picture.height) << back;
    std::string where;
    EXPECT_EQ(Count(picture, drawn, Lacks, where), 0) << back << " lacks" << where;
    where.clear();
    // Where a slanted line was drawn over later, the anti-aliased fringe of its stroke may still
    // tint a few pixels beside it.
    EXPECT_LE(Count(picture, drawn, Adds, where), kFringe) << back << " adds" << where;
    where.clear();
    int interior = 0;
    const int changed = InteriorsChanged(picture, drawn, interior, where);
    EXPECT_LE(changed, interior / 200) << back << " changes" << where;
  }
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scripts, VectorRender, ::testing::ValuesIn(kCases), [](const auto& test) {
  return std::string(test.param.script) + "_adapter" + std::to_string(test.param.adapter);
});

// An unknown kind of output is a usage error that names the kinds there are.
TEST(VectorRenderFiles, AnUnknownKindOfOutputIsAUsageError) {
  const std::string errors =
      (fs::path(::testing::TempDir()) / ("vector_usage_" + std::to_string(getpid()))).string();
  EXPECT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", "A.OBY", "-o", "a.eps"}, errors), 2);
  EXPECT_NE(e2e::ReadText(errors).find(".png, .msp, .svg or .pdf"), std::string::npos)
      << e2e::ReadText(errors);
}

}  // namespace
