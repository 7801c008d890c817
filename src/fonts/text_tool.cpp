#include "fonts/text_tool.h"

#include <algorithm>

#include "base/basic_numbers.h"
#include "fonts/font_files.h"
#include "fonts/font_recording.h"
#include "fonts/glyph_drawing.h"
#include "platform/devices/keyboard.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace fonts {

namespace {

using state::Config;
using state::Run;

int16_t Advance() { return static_cast<int16_t>(Fonts.TextScaleX * Fonts.FontWidth); }

// The cursor moves on by one advance, but stays once that would pass the area's right edge less
// an advance: there later characters are drawn over each other.
int16_t NextPlace(int16_t at, int16_t advance) {
  return at + advance > Config.AreaRight - advance ? at : static_cast<int16_t>(at + advance);
}

// Where character `index` of a text from startX stands at the current size.
int16_t PlaceOf(size_t index, int16_t startX) {
  const int16_t advance = Advance();
  int16_t at = startX;
  for (size_t i = 0; i < index; ++i) at = NextPlace(at, advance);
  return at;
}

// Draws (or, drawn again, removes) the text; gives the cursor after it.
int16_t DrawCharacters(const std::string& text, int16_t startX, int16_t y, int16_t colour) {
  const int16_t advance = Advance();
  int16_t at = startX;
  for (const char character : text) {
    fonts::DrawGlyph(static_cast<unsigned char>(character), at, y, colour);
    at = NextPlace(at, advance);
  }
  return at;
}

// The mouse as the text tool follows it: the pointer stays on the cursor meanwhile.
struct MouseWatch {
  int16_t x = 0, y = 0;
  int16_t held = 0;  // the buttons at the last poll
};

// Polls until a key arrives (true) or, with the mouse, a button goes down (false). A button still
// held from the click that started the tool is not a press. A tablet ends the tool only by its
// keys: waiting for its packets would hold up the keyboard.
bool WaitKeyOrPress(MouseWatch& watch, int16_t& ascii, int16_t& code) {
  const bool mouse = Run.InputMode == 2;
  for (;;) {
    toolkit::ReadKey(ascii, code);
    if (ascii != 0 || (code != 0 && code != toolkit::kNoKey)) return true;
    if (!mouse) continue;
    int16_t buttons = 0;
    toolkit::WaitEvent(watch.x, watch.y, 2, buttons);
    const bool press = buttons > 0 && watch.held == 0;
    watch.held = buttons;
    if (press) return false;
  }
}

}  // namespace

void RecordPendingText(const std::string& text, int16_t x, int16_t y, int16_t colour,
                       int16_t size) {
  if (text.empty()) return;
  // The recorder takes a text item's size and default-font flag in its second point and the
  // colour in its own argument; pending text is always in the current font.
  if (Recording.text != nullptr) Recording.text(x, y, size, colour, text);
}

void TextTool(int16_t x, int16_t y, std::string& text, int16_t& startX, int16_t& startY,
              int16_t& colour, int16_t& size) {
  platform::FlushKeyboard();
  const int16_t keptShape = Run.AreaCursorShape;
  Run.AreaCursorShape = toolkit::kTextCursorShape;
  int16_t currentSize = 0;
  GetTextSize(currentSize);
  const int16_t currentColour = Config.CurrentColour;

  if (text.empty()) {
    startX = x;
    startY = y;
  } else if (colour != currentColour || size != currentSize) {
    int16_t characterWidth = 0;
    SetTextSize(characterWidth, size);
    DrawCharacters(text, startX, startY, colour);
    SetTextSize(characterWidth, currentSize);
    DrawCharacters(text, startX, startY, currentColour);
  }
  // Pending text goes on at its end, so that what is recorded is what the screen shows.
  int16_t at = PlaceOf(text.size(), startX);
  MouseWatch watch;
  watch.x = x;
  watch.y = y;
  watch.held = toolkit::Events.LastButtons;  // a click that started the tool may still be held

  for (;;) {
    toolkit::ShowPointer(at, startY);
    int16_t ascii = 0, code = 0;
    if (!WaitKeyOrPress(watch, ascii, code)) break;
    if (code == toolkit::kEnterCode) {
      RecordPendingText(text, startX, startY, currentColour, currentSize);
      text.clear();
      break;
    }
    if (code == toolkit::kEscCode) break;
    if (code != 0 || ascii == 0) continue;  // other command keys and modifiers type nothing
    if (ascii == platform::kBackspaceCharacter) {
      if (text.empty()) continue;
      // Drawn again where it stands, the last character goes away.
      at = PlaceOf(text.size() - 1, startX);
      fonts::DrawGlyph(static_cast<unsigned char>(text.back()), at, startY, currentColour);
      text.pop_back();
      continue;
    }
    fonts::DrawGlyph(static_cast<unsigned char>(ascii), at, startY, currentColour);
    text += static_cast<char>(ascii);
    at = NextPlace(at, Advance());
  }

  toolkit::HidePointer();
  Run.AreaCursorShape = keptShape;
  colour = currentColour;
  size = currentSize;
}

// The text-size dialogue: four boxes of 9 cells from column 29 whose frames start on row 11, in
// a window that leaves one column on either side; each box is tall enough for the largest size.
namespace {

constexpr int16_t kCaptionText = 128;
constexpr int16_t kSampleCode = 65;
constexpr int16_t kBoxesRow = 11;
constexpr int16_t kFirstBoxColumn = 29;
constexpr int16_t kBoxColumns = 9;
constexpr int16_t kSizes = 4;

struct SizeBoxes {
  int16_t innerRows = 1;  // cell rows inside a box's frame
  int16_t bottomRow = 0;  // the row of the boxes' lower frame
};

int16_t BoxColumn(int16_t size) {
  return static_cast<int16_t>(kFirstBoxColumn + kBoxColumns * (size - 1));
}

// The inside of a box, inverted to mark it (and inverted again to unmark it).
void ToggleMark(const SizeBoxes& boxes, int16_t size) {
  if (size < 1 || size > kSizes) return;
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  const int left = (BoxColumn(size) + 1) * cw;
  const int right = (BoxColumn(size) + kBoxColumns - 1) * cw - 1;
  const int top = (kBoxesRow + 1) * ch;
  const int bottom = (kBoxesRow + 1 + boxes.innerRows) * ch - 1;
  toolkit::HidePointer();
  platform::PlanarImage image;
  platform::GetImage(left, top, right, bottom, image);
  platform::PutImage(left, top, image, platform::PutAction::Complement);
}

void DrawSizeBoxes(const SizeBoxes& boxes) {
  const int16_t keptX = Fonts.TextScaleX, keptY = Fonts.TextScaleY;
  platform::SetColours(Config.ShadeColour1, Config.BackColour);
  for (int16_t size = 1; size <= kSizes; ++size) {
    const int16_t column = BoxColumn(size);
    toolkit::DrawFrame(column, kBoxesRow, static_cast<int16_t>(column + kBoxColumns - 1),
                       boxes.bottomRow);
    int16_t width = 0;
    SetTextSize(width, size);
    const int middle = (2 * column + kBoxColumns) * Config.CellWidth / 2;
    fonts::DrawGlyph(kSampleCode, static_cast<int16_t>(middle - width / 2),
                     static_cast<int16_t>((kBoxesRow + 1) * Config.CellHeight), Config.MaxColour);
  }
  Fonts.TextScaleX = keptX;
  Fonts.TextScaleY = keptY;
}

// The size of the box under the pointer, 0 for none.
int16_t SizeAt(const SizeBoxes& boxes, int16_t x, int16_t y) {
  const int column = x / Config.CellWidth, row = y / Config.CellHeight;
  if (row < kBoxesRow || row > boxes.bottomRow || column < kFirstBoxColumn) return 0;
  const int size = (column - kFirstBoxColumn) / kBoxColumns + 1;
  return size <= kSizes ? static_cast<int16_t>(size) : int16_t{0};
}

}  // namespace

void TextSizeDialog(int16_t& characterWidth) {
  const int16_t keptX = Fonts.TextScaleX, keptY = Fonts.TextScaleY;
  SizeBoxes boxes;
  const int largest = kSizes * std::clamp<int>(Fonts.FontHeight, 1, kGlyphRows);
  boxes.innerRows = static_cast<int16_t>((largest + Config.CellHeight - 1) / Config.CellHeight);
  boxes.bottomRow = static_cast<int16_t>(kBoxesRow + boxes.innerRows + 1);
  constexpr int16_t kLeft = kFirstBoxColumn - 2;
  constexpr int16_t kRight = kFirstBoxColumn + kSizes * kBoxColumns + 1;
  constexpr int16_t kTop = kBoxesRow - 3;

  int16_t x = 0, y = 0;
  toolkit::OpenWindow(kLeft, kTop, kRight, static_cast<int16_t>(boxes.bottomRow + 3), x, y);
  platform::SetColours(Config.MessageColour, Config.BackColour);
  const std::string& caption = state::DialogueText(kCaptionText);
  platform::WriteText(
      kTop + 1, base::Cint((kLeft + kRight + 1) / 2.0 - static_cast<double>(caption.size()) / 2),
      caption);
  DrawSizeBoxes(boxes);
  int16_t marked = Fonts.TextScaleY;
  ToggleMark(boxes, marked);

  int16_t answer = 0;
  for (;;) {
    answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk || answer == toolkit::kAnswerCancel) break;
    if (answer != toolkit::kBodyClick) continue;  // command keys choose nothing here
    const int16_t size = SizeAt(boxes, x, y);
    if (size == 0 || size == marked) continue;
    ToggleMark(boxes, marked);
    SetTextSize(characterWidth, size);
    marked = size;
    ToggleMark(boxes, marked);
  }
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  if (answer == toolkit::kAnswerOk) {
    if (Recording.textSize != nullptr) Recording.textSize(Fonts.TextScaleY);
  } else {
    Fonts.TextScaleX = keptX;
    Fonts.TextScaleY = keptY;
  }
  characterWidth = static_cast<int16_t>(Fonts.TextScaleX * Fonts.FontWidth);
}

}  // namespace fonts
