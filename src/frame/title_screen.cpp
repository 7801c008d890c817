#include "frame/title_screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/basic_numbers.h"
#include "platform/devices/keyboard.h"
#include "platform/video/video_services.h"
#include "resources/setup_dialog.h"
#include "resources/text_files.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"

namespace frame {

namespace {

constexpr int16_t kRuleColour = 9;
constexpr int16_t kBlinkingLightRed = 140;
constexpr int16_t kYellow = 14;
constexpr int16_t kLightCyan = 11;
constexpr int16_t kWhite = 15;

// The name in block letters, two glyph rows to a text row: each glyph row is one half of a cell.
constexpr int kGlyphRows = 18;
using Glyph = std::array<const char*, kGlyphRows>;

constexpr Glyph kT = {"########", "########", "...##...", "...##...", "...##...", "...##...",
                      "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
                      "...##...", "...##...", "...##...", "...##...", "...##...", "...##..."};
constexpr Glyph kR = {"######..", "#######.", "##...###", "##....##", "##....##", "##....##",
                      "##...###", "#######.", "######..", "##..##..", "##...##.", "##...##.",
                      "##....##", "##....##", "##....##", "##....##", "##....##", "##....##"};
constexpr Glyph kA = {"..####..", ".######.", "###..###", "##....##", "##....##", "##....##",
                      "##....##", "##....##", "########", "########", "##....##", "##....##",
                      "##....##", "##....##", "##....##", "##....##", "##....##", "##....##"};
constexpr Glyph kC = {".######.", "########", "##....##", "##......", "##......", "##......",
                      "##......", "##......", "##......", "##......", "##......", "##......",
                      "##......", "##......", "##......", "##....##", "########", ".######."};
constexpr Glyph kE = {"########", "########", "##......", "##......", "##......", "##......",
                      "##......", "##......", "######..", "######..", "##......", "##......",
                      "##......", "##......", "##......", "##......", "########", "########"};
constexpr Glyph kL = {"##......", "##......", "##......", "##......", "##......", "##......",
                      "##......", "##......", "##......", "##......", "##......", "##......",
                      "##......", "##......", "##......", "##......", "########", "########"};
constexpr Glyph kI = {"####", "####", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.",
                      ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "####", "####"};
constexpr Glyph kN = {"###...##", "###...##", "###...##", "###...##", "####..##", "####..##",
                      "####..##", "####..##", "##.##.##", "##.##.##", "##.##.##", "##.##.##",
                      "##..####", "##..####", "##..####", "##..####", "##...###", "##...###"};
constexpr std::array<const Glyph*, 8> kTitleWord = {&kT, &kR, &kA, &kC, &kE, &kL, &kI, &kN};
constexpr int kLetterGap = 2;
constexpr int16_t kTitleTop = 7;  // the nine rows stand in the middle of rows 4..18

// Code page 437 blocks for a cell's upper and lower half.
char BlockFor(bool upper, bool lower) {
  if (upper && lower) return static_cast<char>(219);
  if (upper) return static_cast<char>(223);
  if (lower) return static_cast<char>(220);
  return ' ';
}

void DrawTitleLettering() {
  std::array<std::string, kGlyphRows / 2> rows;
  for (const Glyph* glyph : kTitleWord) {
    const std::string_view firstRow = (*glyph)[0];
    for (size_t row = 0; row < rows.size(); ++row) {
      const std::string_view upper = (*glyph)[2 * row];
      const std::string_view lower = (*glyph)[2 * row + 1];
      if (!rows[row].empty()) rows[row].append(kLetterGap, ' ');
      for (size_t column = 0; column < firstRow.size(); ++column) {
        rows[row] += BlockFor(upper[column] == '#', lower[column] == '#');
      }
    }
  }
  platform::SetColours(kLightCyan, 0);
  const auto left = static_cast<int16_t>((80 - rows[0].size()) / 2);
  for (size_t row = 0; row < rows.size(); ++row) {
    platform::WriteText(static_cast<int16_t>(kTitleTop + row), left, rows[row]);
  }
}

void Write(int16_t row, int16_t column, const std::string& text, int16_t colour) {
  platform::SetColours(colour, 0);
  platform::WriteText(row, column, text);
}

void DrawTitleScreen() {
  using state::SetupText;
  platform::SetColours(kWhite, 0);
  toolkit::ClearCells(0, 0, 79, 24);
  platform::SetColours(kRuleColour, 0);
  toolkit::DrawFrame(0, 0, 79, 24);
  toolkit::DrawColumnRule(1, 0, 24);
  toolkit::DrawColumnRule(78, 0, 24);
  for (int16_t row : {int16_t{3}, int16_t{19}, int16_t{22}}) toolkit::DrawRule(1, row, 78);
  Write(0, toolkit::CentredColumn(SetupText(125)), SetupText(125), kBlinkingLightRed);
  Write(1, 14, SetupText(122), kYellow);
  Write(2, 14, SetupText(123), kYellow);
  DrawTitleLettering();
  Write(20, 6, SetupText(120), kWhite);
  Write(21, 6, SetupText(121), kWhite);
  platform::HideCursor();
}

}  // namespace

void ShowTitleScreen() {
  if (state::Texts.SetupTextLoaded == 0) resources::ReadSetupFile();
  DrawTitleScreen();
  int16_t pause = 50;
  toolkit::WaitTicks(pause);
  // What was typed during the pause, an Esc that cut it short too, is not an answer.
  platform::FlushKeyboard();
  const std::string& prompt = state::SetupText(124);
  Write(23, toolkit::CentredColumn(prompt), prompt, kWhite);
  int16_t ascii = 0, code = 0;
  do {
    toolkit::ReadKey(ascii, code);
  } while (ascii <= 0);
  if (ascii == platform::kEscapeCharacter) resources::SetupDialog(2);
  resources::ReleaseSetupText();
}

}  // namespace frame
