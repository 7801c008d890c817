// A drawing plotted through each shipped plotter driver looks as it does on the screen: the plot
// file is rendered by hp2xx and compared with the screen picture of the same script, and with
// the virtual plotter's own marks of the same file.
//
// The pictures are brought to one frame by the box the script draws round its window, which is
// the outermost ink in each; then every inked pixel of one must lie within two pixels of ink in
// the other, both ways. Lettering is left out (the screen's font and the plotters' are not the
// same letters), and so is the pie on the screen, which each medium draws round in its own units
// while the two frames differ in shape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "paper/languages.h"

namespace {

namespace fs = std::filesystem;

constexpr double kDpi = 50;
constexpr int kTolerance = 2;
// The script's window.
constexpr double kWindowWidth = 400, kWindowHeight = 300;

struct WorldBox {
  double left, bottom, right, top;
};
// Around the text and the pie of PLOTTED.OBY (with a margin for the pen).
const WorldBox kLettering{10, 255, 80, 295};
const WorldBox kPie{300, 190, 390, 260};

struct Ink {
  int width = 0, height = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<size_t>(y) * width + x];
  }
};

Ink InkOf(const host::Frame& picture, uint32_t paper) {
  Ink ink{picture.width, picture.height, {}};
  ink.on.resize(picture.pixels.size());
  for (size_t i = 0; i < picture.pixels.size(); ++i) ink.on[i] = picture.pixels[i] != paper;
  return ink;
}

// The centres of the outermost inked pixels: the frame box.
struct Frame {
  double left = 1e9, top = 1e9, right = -1, bottom = -1;
};
Frame FrameOf(const Ink& ink) {
  Frame f;
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (!ink.At(x, y)) continue;
      f.left = std::min<double>(f.left, x), f.right = std::max<double>(f.right, x);
      f.top = std::min<double>(f.top, y), f.bottom = std::max<double>(f.bottom, y);
    }
  }
  return f;
}

// Rasterises the pen lines and filled areas of a sheet (lettering is left out anyway).
Ink Rasterise(const paper::Sheet& sheet, double dpi) {
  Ink ink{static_cast<int>(std::ceil(sheet.width * dpi)),
          static_cast<int>(std::ceil(sheet.height * dpi)),
          {}};
  ink.on.resize(static_cast<size_t>(ink.width) * ink.height);
  auto set = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < ink.width && y < ink.height) ink.on[size_t(y) * ink.width + x] = 1;
  };
  for (const paper::Mark& mark : sheet.marks) {
    if (const auto* line = std::get_if<paper::PenLine>(&mark)) {
      const double r = std::max(line->width * dpi / 2, 0.5);
      for (size_t i = 0; i + 1 < line->points.size(); ++i) {
        const double ax = line->points[i].x * dpi, ay = line->points[i].y * dpi;
        const double bx = line->points[i + 1].x * dpi, by = line->points[i + 1].y * dpi;
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        for (int y = int(std::floor(std::min(ay, by) - r)); y <= int(std::max(ay, by) + r); ++y) {
          for (int x = int(std::floor(std::min(ax, bx) - r)); x <= int(std::max(ax, bx) + r); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double t =
                length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0;
            if (std::hypot(px - ax - t * dx, py - ay - t * dy) <= r) set(x, y);
          }
        }
      }
    } else if (const auto* area = std::get_if<paper::FilledArea>(&mark)) {
      const auto& o = area->outline;
      for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
          const double px = (x + 0.5) / dpi, py = (y + 0.5) / dpi;
          bool inside = false;
          for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
            if ((o[i].y > py) != (o[j].y > py) &&
                px < (o[j].x - o[i].x) * (py - o[i].y) / (o[j].y - o[i].y) + o[i].x) {
              inside = !inside;
            }
          }
          if (inside) set(x, y);
        }
      }
    }
  }
  return ink;
}

// Where a pixel of a picture lies in the window: (0, 0) its bottom left, (1, 1) its top right.
struct Place {
  double u, v;
};
Place PlaceOf(const Frame& f, double x, double y) {
  return {(x - f.left) / (f.right - f.left), (f.bottom - y) / (f.bottom - f.top)};
}

bool Left(Place p, const std::vector<WorldBox>& out) {
  for (const WorldBox& b : out) {
    const double x = p.u * kWindowWidth, y = p.v * kWindowHeight;
    if (x >= b.left && x <= b.right && y >= b.bottom && y <= b.top) return true;
  }
  return false;
}

// The inked pixels of one picture without ink of the other within the tolerance, both ways, in
// the pixels of the second picture; empty when they agree.
std::string Differences(const Ink& a, const Ink& b, const std::vector<WorldBox>& out) {
  const Frame fa = FrameOf(a), fb = FrameOf(b);
  if (fa.right - fa.left < 100 || fb.right - fb.left < 100) return "no frame box found";
  Ink mapped{b.width, b.height, std::vector<uint8_t>(b.on.size())};
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!a.At(x, y)) continue;
      const Place p = PlaceOf(fa, x, y);
      const int bx = int(std::lround(fb.left + p.u * (fb.right - fb.left)));
      const int by = int(std::lround(fb.bottom - p.v * (fb.bottom - fb.top)));
      if (bx >= 0 && by >= 0 && bx < b.width && by < b.height)
        mapped.on[size_t(by) * b.width + bx] = 1;
    }
  }
  std::ostringstream found;
  long missing = 0;
  auto check = [&](const Ink& from, const Ink& to, const char* what) {
    for (int y = 0; y < from.height; ++y) {
      for (int x = 0; x < from.width; ++x) {
        if (!from.At(x, y) || Left(PlaceOf(fb, x, y), out)) continue;
        bool near = false;
        for (int dy = -kTolerance; dy <= kTolerance && !near; ++dy) {
          for (int dx = -kTolerance; dx <= kTolerance && !near; ++dx) near = to.At(x + dx, y + dy);
        }
        if (!near && ++missing <= 5) {
          const Place p = PlaceOf(fb, x, y);
          found << what << " at window (" << p.u * kWindowWidth << ", " << p.v * kWindowHeight
                << "); ";
        }
      }
    }
  };
  check(mapped, b, "ink of the first only");
  check(b, mapped, "ink of the second only");
  if (missing > 0) found << missing << " pixels in all";
  return found.str();
}

class PlotterPictures : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("plotpic_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_P(PlotterPictures, AgreeWithTheScreenAndWithTheVirtualPlotter) {
  const std::string driver = std::string(INSTALL_DATA_DIR) + "/" + GetParam();
  const std::string script = std::string(SCRIPTS_DIR) + "/PLOTTED.OBY";
  ASSERT_EQ(e2e::RunProgram(
                {TRACELIN_BATCH, "plot", script, "--driver", driver, "-o", Path("PLOTTED.PLT")},
                Path("plot.err")),
            0)
      << e2e::ReadText(Path("plot.err"));
  ASSERT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", script, "-o", Path("screen.png")},
                            Path("render.err")),
            0)
      << e2e::ReadText(Path("render.err"));
  // True size (1016 plotter units to the inch) at a fixed resolution. hp2xx puts P1 and P2 at
  // the corners of its hardware range, so that range is given the size of P2 - P1.
  ASSERT_EQ(
      e2e::RunProgram({HP2XX, "-q", "-m", "png", "-t", "-W", "10000", "-H", "7200", "-d",
                       std::to_string(int(kDpi)), "-f", Path("hp2xx.png"), Path("PLOTTED.PLT")},
                      Path("hp2xx.err"), dir_.string()),
      0)
      << e2e::ReadText(Path("hp2xx.err"));
  host::Frame screen, rendered;
  ASSERT_TRUE(platform::ReadPng(Path("screen.png"), screen));
  ASSERT_TRUE(platform::ReadPng(Path("hp2xx.png"), rendered));
  const Ink onScreen = InkOf(screen, 0x000000), onPaper = InkOf(rendered, 0xffffff);

  EXPECT_EQ(Differences(onScreen, onPaper, {kLettering, kPie}), "") << "the screen against hp2xx";

  const std::string text = e2e::ReadText(Path("PLOTTED.PLT"));
  paper::Job job;
  job.deviceType = 8;
  auto plotter = paper::MakePlotterInterpreter(job);
  plotter->Feed(text.data(), text.size());
  const paper::Document document = plotter->Finish();
  ASSERT_EQ(document.sheets.size(), 1u);
  EXPECT_EQ(document.skippedBytes, 0);
  EXPECT_EQ(Differences(Rasterise(document.sheets[0], kDpi), onPaper, {kLettering}), "")
      << "the virtual plotter against hp2xx";
}

INSTANTIATE_TEST_SUITE_P(Drivers, PlotterPictures, ::testing::Values("PLOTTER.VDV", "PLOTTER8.VDV"),
                         [](const auto& test) {
                           std::string name = test.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
