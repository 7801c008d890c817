// The drawing of `tracelin-batch render` alone: the program started and the script loaded as the
// render does it (adapter choice 1, the script's directory on D:), then the script played again
// and again on the cleared drawing area, without the start-up and the PNG. render_bench.py and
// scaling_bench.py time it against Pillow and against itself.
//   play_bench time SCRIPT [MAX_STEPS]  prints the mean seconds of one playing (over at least
//                                       0.2 s) and the lines it executed
//   play_bench font SCRIPT FILE         writes what the peer needs to draw TEXT as we do: the
//                                       area's size, the aspect ratio, the advance of a character
//                                       at text size 1, every glyph as that size draws it and
//                                       the colours of the colour numbers
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/common/program_start.h"
#include "apps/tracelin_batch/batch_run.h"
#include "bench_rounds.h"
#include "engine/script_player.h"
#include "fonts/font_files.h"
#include "fonts/glyph_drawing.h"
#include "platform/video/graphics.h"
#include "platform/video/video_state.h"
#include "state/program_state.h"

namespace fs = std::filesystem;

namespace {

const state::Configuration& Area() { return state::Config; }

void ClearArea() {
  const state::Configuration& c = Area();
  platform::FillBox(c.AreaLeft, c.AreaTop, c.AreaRight, c.AreaBottom, 0);
}

std::vector<uint8_t> AreaPixels() {
  const state::Configuration& c = Area();
  std::vector<uint8_t> pixels;
  for (int y = c.AreaTop; y <= c.AreaBottom; ++y) {
    for (int x = c.AreaLeft; x <= c.AreaRight; ++x) {
      pixels.push_back(static_cast<uint8_t>(platform::GetPixel(x, y)));
    }
  }
  return pixels;
}

// How far playing goes: tracelin-batch's default limit, or the one given, at which playing is
// then to end.
struct Steps {
  long limit = batch::PlaybackLimits{}.maxSteps;
  bool given = false;
};

// Plays the loaded script once on the cleared area; false when it ended otherwise than at its
// end or, with a step limit given, at the limit.
bool PlayOnce(const Steps& steps, batch::DrawingFont& font) {
  ClearArea();
  const int status = batch::PlayLoadedScript(engine::kPlayOnScreen, {steps.limit, 0}, font);
  return steps.given ? engine::Player.LastEnd == engine::PlaybackEnd::LineLimit : status == 0;
}

int TimePlaying(const Steps& steps, batch::DrawingFont& font) {
  if (!PlayOnce(steps, font)) {
    std::fprintf(stderr, "play_bench: the script did not play to its end\n");
    return 1;
  }
  const std::vector<uint8_t> first = AreaPixels();
  bool failed = false;
  const double seconds = bench::TimeOf([&] { failed = !PlayOnce(steps, font) || failed; }, 0.2);
  // Every playing is to draw the same; otherwise the times are not of the same work.
  if (failed || AreaPixels() != first) {
    std::fprintf(stderr, "play_bench: playing the script again drew another picture\n");
    return 1;
  }
  std::printf("%.9f %d\n", seconds, engine::Player.LinesExecuted);
  return 0;
}

int WriteFont(const std::string& file, batch::DrawingFont& font) {
  const state::Configuration& c = Area();
  int16_t advance = font.characterWidth;
  fonts::SetTextSize(advance, 1);
  const fonts::FontState& f = fonts::Fonts;
  const int width = f.TextScaleX * f.FontWidth, height = f.TextScaleY * f.FontHeight;
  std::ofstream out(file);
  out << "area " << c.AreaRight - c.AreaLeft + 1 << ' ' << c.AreaBottom - c.AreaTop + 1 << '\n'
      << "aspect " << c.AspectRatio << '\n'
      << "advance " << advance << '\n';
  // Each glyph read back from the screen, so that it is exactly what TEXT puts there.
  for (int code = 0; code < 256; ++code) {
    ClearArea();
    fonts::DrawGlyph(static_cast<int16_t>(code), c.AreaLeft, c.AreaTop, 15);
    out << "glyph " << code << ' ' << width << ' ' << height << '\n';
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) {
        row += platform::GetPixel(c.AreaLeft + x, c.AreaTop + y) != 0 ? '#' : '.';
      }
      out << row << '\n';
    }
  }
  // The colours of the numbers, so that the pictures can be compared.
  for (size_t n = 0; n < 16; ++n) {
    out << "colour " << n << ' '
        << platform::AdapterColour(platform::Video.palette[n], platform::Video.info.cgaColours)
        << '\n';
  }
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: play_bench time SCRIPT [MAX_STEPS]\n"
      "       play_bench font SCRIPT FILE\n";
  apps::Started started = apps::StartProgram(argc, argv, "play_bench", usage, true);
  if (started.done) return started.status;
  const std::vector<std::string>& args = started.arguments;
  const bool timing = args.size() >= 2 && args.size() <= 3 && args[0] == "time";
  const bool font = args.size() == 3 && args[0] == "font";
  if (!timing && !font) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::error_code ec;
  const fs::path script = fs::absolute(args[1], ec);
  batch::StagingDirectory staging;
  std::string name;
  if (!staging.Ready() || !staging.Take(script, "script", name)) return 1;
  batch::StartRun({platform::DriveMapping{script.parent_path().string(), false, false, -1},
                   platform::DriveMapping{script.parent_path().string(), false, false, -1},
                   platform::DriveMapping{staging.Path().string(), true, false, -1}});
  batch::DrawingFont drawingFont;
  if (!batch::StartDrawing(1, "F:", name, drawingFont)) return 1;
  if (font) return WriteFont(args[2], drawingFont);
  Steps steps;
  if (args.size() == 3) {
    steps.limit = std::atol(args[2].c_str());
    steps.given = true;
    if (steps.limit < 1) {
      std::fprintf(stderr, "play_bench: MAX_STEPS is a number above 0\n");
      return 2;
    }
  }
  return TimePlaying(steps, drawingFont);
}
