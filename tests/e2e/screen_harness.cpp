// A small program on the platform and the screen primitives, for the tests of the hosts: it
// enters a graphics mode, writes texts, frames and highlights into the cells, saves and restores
// an area, and then reports keys and clicks on the screen until Esc.
//
//   screen_harness [host options] MODE [--final-shot FILE.png] [--key-log FILE]
//                  [--click-log FILE]
//
// The key log gets a line per key: character, scan code and shift flags in hex; the click log a
// line per press of a button: x, y and the buttons.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/common/host_options.h"
#include "apps/common/program_start.h"
#include "apps/common/window_module.h"
#include "frame/graphics_start.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"

namespace {

using state::Config;

// The configuration a mode has on the drawing program's screen.
bool ConfigureFor(int mode) {
  struct Layout {
    int mode, planes, cellHeight, rows, maxColour;
  };
  const Layout layouts[] = {{18, 4, 16, 30, 15},
                            {17, 1, 16, 30, 1},
                            {16, 4, 14, 25, 15},
                            {14, 4, 8, 25, 15},
                            {6, 1, 8, 25, 1}};
  for (const Layout& l : layouts) {
    if (l.mode != mode) continue;
    Config.GraphicsMode = static_cast<int16_t>(mode);
    Config.PlaneCount = static_cast<int16_t>(l.planes);
    Config.CellWidth = 8;
    Config.CellHeight = static_cast<int16_t>(l.cellHeight);
    Config.TextRows = static_cast<int16_t>(l.rows);
    Config.MaxColour = static_cast<int16_t>(l.maxColour);
    Config.CurrentColour = static_cast<int16_t>(l.maxColour);
    const bool colour = l.maxColour == 15;
    Config.MessageColour = static_cast<int16_t>(colour ? 14 : 1);
    Config.ShadeColour1 = static_cast<int16_t>(colour ? 7 : 1);
    for (int k = 0; k < 16; ++k) {
      // The EGA's own colours, and white on black for two colours.
      static const int16_t kEga[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
      Config.Palette[static_cast<size_t>(k)] =
          colour ? kEga[k] : static_cast<int16_t>(k ? (mode == 6 ? 15 : 63) : 0);
    }
    return true;
  }
  return false;
}

void DrawTestScreen() {
  const int16_t rows = Config.TextRows;
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(0, 1, "File Edit View");
  platform::WriteText(0, 64, "Help");
  toolkit::ToggleMenuItem(1);
  toolkit::ToggleMenuItem(16);
  toolkit::InvertCells(1, 1, 20, 2);
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  toolkit::DrawFrame(10, 3, 50, 10);
  toolkit::DrawRule(10, 5, 50);
  toolkit::DrawColumnRule(30, 5, 10);
  platform::WriteText(4, 12, "Screen harness \x01\x02\x03 \xB0\xB1\xB2\xDB");
  platform::WriteText(6, 12, "left");
  platform::WriteText(6, 32, "right");
  // One box of every colour.
  for (int c = 0; c <= Config.MaxColour; ++c) {
    platform::FillBox(8 * (52 + 2 * c), 3 * Config.CellHeight, 8 * (53 + 2 * c) + 7,
                      4 * Config.CellHeight - 1, c);
  }
  // Save an area, spoil it, put it back.
  toolkit::SaveArea(80, static_cast<int16_t>(3 * Config.CellHeight), 400,
                    static_cast<int16_t>(11 * Config.CellHeight - 1), 0);
  platform::FillBox(80, 3 * Config.CellHeight, 400, 11 * Config.CellHeight - 1, Config.MaxColour);
  toolkit::RestoreArea(0);
  platform::WriteText(static_cast<int16_t>(rows - 1), 2, "Esc ends");
}

std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  apps::OpenWindow = apps::OpenWindowFromModule;
  apps::Started started =
      apps::StartProgram(argc, argv, "screen_harness",
                         "Usage: screen_harness MODE [--final-shot FILE] [--key-log FILE]");
  if (started.done) return started.status;
  std::string finalShot;
  std::FILE* keyLog = nullptr;
  std::FILE* clickLog = nullptr;
  int mode = -1;
  for (size_t i = 0; i < started.arguments.size(); ++i) {
    if (started.arguments[i] == "--final-shot" && i + 1 < started.arguments.size()) {
      finalShot = started.arguments[++i];
    } else if (started.arguments[i] == "--key-log" && i + 1 < started.arguments.size()) {
      keyLog = std::fopen(started.arguments[++i].c_str(), "w");
    } else if (started.arguments[i] == "--click-log" && i + 1 < started.arguments.size()) {
      clickLog = std::fopen(started.arguments[++i].c_str(), "w");
    } else {
      mode = std::atoi(started.arguments[i].c_str());
    }
  }
  state::TextScreenAtEnd = toolkit::SetTextScreen;
  state::ResetProgramState();
  if (!ConfigureFor(mode)) {
    std::fprintf(stderr, "screen_harness: mode 18, 17, 16, 14 or 6\n");
    return 2;
  }
  toolkit::ResetScreen();
  toolkit::SetTextScreen();
  frame::StartGraphics();
  DrawTestScreen();
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  platform::MouseCall(ax, bx, cx, dx);
  int previousButtons = 0;
  int16_t reportRow = static_cast<int16_t>(Config.TextRows - 4);
  for (;;) {
    int16_t character = 0, scan = 0, shift = 0;
    platform::KeyPoll(character, scan, shift);
    if (character != 0 || scan != 0) {
      if (keyLog != nullptr) {
        std::fprintf(keyLog, "%s %s %s\n", Hex(character).c_str(), Hex(scan).c_str(),
                     Hex(shift).c_str());
        std::fflush(keyLog);
      }
      if (scan == 1 || scan == 0x44) break;    // Esc, or F10 from a closed window
      if (scan == 0x3C) toolkit::SoundDone();  // F2
      platform::WriteText(reportRow, 2,
                          "key " + Hex(character) + " " + Hex(scan) + " " + Hex(shift) + "  ");
    }
    ax = 3;
    platform::MouseCall(ax, bx, cx, dx);
    if (bx != 0 && previousButtons == 0) {
      if (clickLog != nullptr) {
        std::fprintf(clickLog, "%d %d %d\n", cx, dx, bx);
        std::fflush(clickLog);
      }
      platform::DrawLine(cx - 4, dx, cx + 4, dx, Config.MaxColour);
      platform::DrawLine(cx, dx - 4, cx, dx + 4, Config.MaxColour);
      platform::WriteText(static_cast<int16_t>(reportRow + 1), 2,
                          "click " + std::to_string(cx) + " " + std::to_string(dx) + " " +
                              std::to_string(bx) + "    ");
    }
    previousButtons = bx;
  }
  if (!finalShot.empty()) platform::WritePng(finalShot, platform::ComposeVisibleFrame(true));
  state::EndProgram();
}
