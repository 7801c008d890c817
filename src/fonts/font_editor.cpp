#include "fonts/font_editor.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/basic_numbers.h"
#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "fonts/glyph_drawing.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"
#include "toolkit/windows.h"

namespace fonts {

namespace {

using state::Config;
using state::Run;

constexpr int16_t kLeft = 10, kTop = 3, kRight = 69, kBottom = 16;
constexpr int16_t kGridColumn = 12, kGridRow = 6;
constexpr int16_t kLabelColumn = 31, kFieldColumn = 40;
constexpr int16_t kCodeRow = 6, kHeightRow = 7, kWidthRow = 8, kKeyRow = 9;
constexpr int16_t kButtonRow = 11, kPreviousColumn = 31, kNextColumn = 43, kButtonWidth = 10;
constexpr int16_t kTitleRow = 13, kTitleColumn = 19, kTitleWidth = 32;
constexpr int16_t kSampleColumn = 56;
constexpr int16_t kFirstCode = 65;
// Ticks a button is held before the character steps on by itself, then one step a tick.
constexpr int16_t kRepeatDelay = 6;

struct Editor {
  int16_t code = kFirstCode;
  std::string title;
  int gridX = 0, gridY = 0;  // the top-left pixel of box (0, 0)
  int pitchY = 1;            // a box's height and the pixel under it
};

uint16_t& Row(const Editor& e, int row) {
  return Fonts.FontGlyphs[static_cast<size_t>(kGlyphRows * e.code + row)];
}

uint16_t ColumnMask(int column) {
  std::array<bool, 16> pixels{};
  pixels[static_cast<size_t>(column)] = true;
  return GlyphRowWord(pixels);
}

bool PixelSet(const Editor& e, int column, int row) { return GlyphPixel(Row(e, row), column); }

void SetPixel(const Editor& e, int column, int row, bool on) {
  uint16_t& word = Row(e, row);
  const uint16_t mask = ColumnMask(column);
  word = static_cast<uint16_t>(on ? word | mask : word & ~mask);
}

void DrawPixelBox(const Editor& e, int column, int row) {
  const int x = e.gridX + column * Config.CellWidth;
  const int y = e.gridY + row * e.pitchY;
  toolkit::HidePointer();
  platform::FillBox(x, y, x + Config.CellWidth - 2, y + e.pitchY - 2,
                    PixelSet(e, column, row) ? Config.MaxColour : 0);
}

// The pixels between the boxes are drawn in the rule colour, so that clear boxes show as well.
void DrawGrid(const Editor& e) {
  toolkit::HidePointer();
  platform::FillBox(e.gridX, e.gridY, e.gridX + kGlyphRows * Config.CellWidth - 1,
                    e.gridY + kGlyphRows * e.pitchY - 1, Config.BackColour);
  platform::FillBox(e.gridX, e.gridY, e.gridX + Fonts.FontWidth * Config.CellWidth - 2,
                    e.gridY + Fonts.FontHeight * e.pitchY - 2, Config.ShadeColour1);
  for (int row = 0; row < Fonts.FontHeight; ++row) {
    for (int column = 0; column < Fonts.FontWidth; ++column) DrawPixelBox(e, column, row);
  }
}

void DrawSample(const Editor& e) {
  const int x = kSampleColumn * Config.CellWidth;
  const int y = kGridRow * Config.CellHeight;
  toolkit::HidePointer();
  platform::FillBox(x, y, x + kGlyphRows - 1, y + kGlyphRows - 1, Config.BackColour);
  fonts::DrawGlyph(e.code, static_cast<int16_t>(x), static_cast<int16_t>(y), Config.MaxColour);
}

void WriteValue(int16_t row, int16_t column, int16_t width, const std::string& text) {
  toolkit::HidePointer();
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteRepeated(row, column, ' ', width);
  platform::WriteText(row, column, text);
}

void WriteFields(const Editor& e) {
  WriteValue(kCodeRow, kFieldColumn, 3, toolkit::FormatInt(e.code, 3));
  WriteValue(kHeightRow, kFieldColumn, 2, toolkit::FormatInt(Fonts.FontHeight, 2));
  WriteValue(kWidthRow, kFieldColumn, 2, toolkit::FormatInt(Fonts.FontWidth, 2));
  WriteValue(kKeyRow, kFieldColumn, 1, std::string(1, static_cast<char>(e.code)));
  WriteValue(kTitleRow, kTitleColumn, kTitleWidth, e.title);
}

void WriteLabels() {
  platform::SetColours(Config.MessageColour, Config.BackColour);
  const std::string& caption = state::DialogueText(kFontEditorCaptionText);
  platform::WriteText(
      kTop + 1, base::Cint((kLeft + kRight + 1) / 2.0 - static_cast<double>(caption.size()) / 2),
      caption);
  platform::WriteText(kCodeRow, kLabelColumn, state::DialogueText(kFontEditorCodeText));
  platform::WriteText(kHeightRow, kLabelColumn, state::DialogueText(kFontEditorHeightText));
  platform::WriteText(kWidthRow, kLabelColumn, state::DialogueText(kFontEditorWidthText));
  platform::WriteText(kKeyRow, kLabelColumn, state::DialogueText(kFontEditorKeyText));
  platform::WriteText(kTitleRow, kGridColumn, state::DialogueText(kFontEditorTitleText));
  platform::WriteText(kButtonRow, kPreviousColumn, state::DialogueText(kFontEditorPreviousText));
  platform::WriteText(kButtonRow, kNextColumn, state::DialogueText(kFontEditorNextText));
}

void ShowCharacter(Editor& e, int16_t code) {
  e.code = static_cast<int16_t>((code % 256 + 256) % 256);
  DrawGrid(e);
  DrawSample(e);
  WriteFields(e);
}

// The box under (x, y): false between boxes and outside the grid of the font's size.
bool BoxAt(const Editor& e, int x, int y, int& column, int& row) {
  const int dx = x - e.gridX, dy = y - e.gridY;
  if (dx < 0 || dy < 0) return false;
  column = dx / Config.CellWidth;
  row = dy / e.pitchY;
  return column < Fonts.FontWidth && row < Fonts.FontHeight &&
         dx % Config.CellWidth < Config.CellWidth - 1 && dy % e.pitchY < e.pitchY - 1;
}

// The boxes on the way from one pointer place to the next, each put into the stroke's state.
bool StrokeAlong(const Editor& e, int fromX, int fromY, int toX, int toY, bool on) {
  const int steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
  bool changed = false;
  for (int i = 1; i <= steps; ++i) {
    const int x = fromX + (toX - fromX) * i / steps;
    const int y = fromY + (toY - fromY) * i / steps;
    int column = 0, row = 0;
    if (!BoxAt(e, x, y, column, row) || PixelSet(e, column, row) == on) continue;
    SetPixel(e, column, row, on);
    DrawPixelBox(e, column, row);
    changed = true;
  }
  return changed;
}

// A press toggles its box and so chooses the stroke's state; while the button stays down the
// pointer puts every box it crosses into that state.
void Stroke(const Editor& e, int16_t& x, int16_t& y, int column, int row) {
  const bool on = !PixelSet(e, column, row);
  SetPixel(e, column, row, on);
  DrawPixelBox(e, column, row);
  DrawSample(e);
  if (Run.InputMode == 1) return;  // the keypad has no button to hold down
  for (;;) {
    toolkit::ShowPointer(x, y);
    const int16_t fromX = x, fromY = y;
    int16_t code = 0;
    toolkit::WaitEvent(x, y, 2, code);
    if ((x != fromX || y != fromY) && StrokeAlong(e, fromX, fromY, x, y, on)) DrawSample(e);
    if (code < 1 || code > toolkit::kLastButtonCode) break;
  }
}

int32_t TimeOfDay() {
  int16_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  platform::TimeOfDay(hours, minutes, seconds, hundredths);
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

// Whether the mouse button is still down after that many changes of the time of day.
bool ButtonHeld(int16_t& x, int16_t& y, int16_t ticks) {
  if (Run.InputMode != 2) return false;
  int32_t previous = TimeOfDay();
  for (;;) {
    int16_t buttons = 0;
    toolkit::WaitEvent(x, y, 2, buttons);
    if (buttons == 0) return false;
    if (ticks <= 0) return true;
    const int32_t now = TimeOfDay();
    if (now != previous) {
      --ticks;
      previous = now;
    }
  }
}

// One character back or on, again and again while the button is held.
void StepCharacter(Editor& e, int16_t& x, int16_t& y, int16_t step, bool mouse) {
  for (int16_t wait = kRepeatDelay;; wait = 1) {
    ShowCharacter(e, static_cast<int16_t>(e.code + step));
    toolkit::SoundAttention();
    if (!mouse || !ButtonHeld(x, y, wait)) return;
  }
}

// A number field: Esc leaves the value as it was.
bool EditNumber(int16_t row, int16_t width, int16_t& value, int16_t minimum, int16_t maximum) {
  int16_t edited = value, exitCode = 0;
  toolkit::IntegerField(row, kFieldColumn, width, edited, minimum, maximum, exitCode);
  if (exitCode == toolkit::kEscCode || edited == value) return false;
  value = edited;
  return true;
}

// The key field: the next character typed chooses that character; a command key leaves it.
void TypeKey(Editor& e) {
  const int16_t keptShape = Run.AreaCursorShape;
  Run.AreaCursorShape = toolkit::kTextCursorShape;
  toolkit::ShowPointer(static_cast<int16_t>(kFieldColumn * Config.CellWidth),
                       static_cast<int16_t>(kKeyRow * Config.CellHeight));
  platform::FlushKeyboard();
  int16_t ascii = 0, code = toolkit::kNoKey;
  do {
    toolkit::ReadKey(ascii, code);
  } while (ascii == 0 && (code == 0 || code == toolkit::kNoKey));
  toolkit::HidePointer();
  Run.AreaCursorShape = keptShape;
  if (code == 0 && ascii != 0) ShowCharacter(e, static_cast<int16_t>(static_cast<uint8_t>(ascii)));
}

void EditTitle(Editor& e) {
  std::string text = e.title;
  int16_t exitCode = 0;
  toolkit::FieldEdit(kTitleRow, kTitleColumn, kTitleWidth, 0, text, exitCode);
  if (exitCode != toolkit::kEscCode) e.title = text;
  WriteValue(kTitleRow, kTitleColumn, kTitleWidth, e.title);
}

bool Within(int value, int low, int high) { return low <= value && value <= high; }

// A click in the window's body at (x, y).
void BodyClick(Editor& e, int16_t& x, int16_t& y) {
  int column = 0, row = 0;
  if (BoxAt(e, x, y, column, row)) {
    Stroke(e, x, y, column, row);
    return;
  }
  const int cellColumn = x / Config.CellWidth, cellRow = y / Config.CellHeight;
  const bool fields = Within(cellColumn, kLabelColumn, kFieldColumn + 2);
  const bool mouse = Run.InputMode == 2;
  if (fields && cellRow == kCodeRow) {
    int16_t code = e.code;
    if (EditNumber(kCodeRow, 3, code, 0, 255)) {
      ShowCharacter(e, code);
    } else {
      WriteFields(e);
    }
  } else if (fields && cellRow == kHeightRow) {
    EditNumber(kHeightRow, 2, Fonts.FontHeight, 1, kGlyphRows);
    ShowCharacter(e, e.code);
  } else if (fields && cellRow == kWidthRow) {
    EditNumber(kWidthRow, 2, Fonts.FontWidth, 1, kGlyphRows);
    ShowCharacter(e, e.code);
  } else if (fields && cellRow == kKeyRow) {
    TypeKey(e);
  } else if (cellRow == kButtonRow &&
             Within(cellColumn, kPreviousColumn, kPreviousColumn + kButtonWidth - 1)) {
    StepCharacter(e, x, y, -1, mouse);
  } else if (cellRow == kButtonRow &&
             Within(cellColumn, kNextColumn, kNextColumn + kButtonWidth - 1)) {
    StepCharacter(e, x, y, 1, mouse);
  } else if (cellRow == kTitleRow && Within(cellColumn, kGridColumn, kTitleColumn + kTitleWidth)) {
    EditTitle(e);
  }
}

}  // namespace

void FontEditor(std::string& title, int16_t& characterWidth) {
  const GlyphTable keptGlyphs = Fonts.FontGlyphs;
  const int16_t keptWidth = Fonts.FontWidth, keptHeight = Fonts.FontHeight;
  const int16_t keptScaleX = Fonts.TextScaleX, keptScaleY = Fonts.TextScaleY;
  Fonts.TextScaleX = 1;
  Fonts.TextScaleY = 1;
  // A font of a size the editor cannot show is taken as the largest it can.
  if (Fonts.FontWidth < 1 || Fonts.FontWidth > kGlyphRows) Fonts.FontWidth = kGlyphRows;
  if (Fonts.FontHeight < 1 || Fonts.FontHeight > kGlyphRows) Fonts.FontHeight = kGlyphRows;

  Editor e;
  e.title = title.substr(0, kTitleWidth);
  e.gridX = kGridColumn * Config.CellWidth;
  e.gridY = kGridRow * Config.CellHeight;
  e.pitchY = std::max(2, static_cast<int>(base::Int(0.4f * static_cast<float>(Config.CellHeight))));

  int16_t x = 0, y = 0;
  toolkit::OpenWindow(kLeft, kTop, kRight, kBottom, x, y);
  toolkit::SoundAttention();
  WriteLabels();
  ShowCharacter(e, kFirstCode);

  int16_t answer = 0;
  for (;;) {
    answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk || answer == toolkit::kAnswerCancel) break;
    if (answer == toolkit::kPgUpCode || answer == toolkit::kPgDnCode) {
      StepCharacter(e, x, y, answer == toolkit::kPgUpCode ? int16_t{-1} : int16_t{1}, false);
    } else if (answer == toolkit::kBodyClick) {
      BodyClick(e, x, y);
    }
  }

  platform::SetColours(Config.CurrentColour, Config.BackColour);
  if (answer == toolkit::kAnswerOk) {
    title = e.title;
  } else {
    Fonts.FontGlyphs = keptGlyphs;
    Fonts.FontWidth = keptWidth;
    Fonts.FontHeight = keptHeight;
  }
  Fonts.TextScaleX = keptScaleX;
  Fonts.TextScaleY = keptScaleY;
  characterWidth = static_cast<int16_t>(Fonts.TextScaleX * Fonts.FontWidth);
}

}  // namespace fonts
