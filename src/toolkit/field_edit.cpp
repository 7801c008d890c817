/*
 * Edits one line of text in a row of screen cells, in text or graphics mode, until a key arrives
 * that the field does not use itself; that key's code goes back to the caller. FieldEdit and
 * ProposalEdit share one key loop and differ only in whether the first typed character replaces
 * the text. The integer and real fields format a value, run the loop on it, read the text back
 * through NumberValue and repeat while the value is out of range. The cursor place survives
 * between calls in Fields.
 */
#include "toolkit/field_edit.h"

#include <cstdlib>
#include <string_view>

#include "base/basic_numbers.h"
#include "platform/devices/keyboard.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "toolkit/event_service.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"

namespace toolkit {

FieldMemory Fields;

void ResetFieldEdit() { Fields = FieldMemory{}; }

namespace {

// Colon, backslash, point and blank are not in the list, so a name may carry a drive and a
// directory.
constexpr std::string_view kRefusedInNames = "*=+`[]|;,<>/?\t\"";
// No exponent letter can be typed, though NumberValue reads one in a text it is given.
constexpr std::string_view kNumberCharacters = " +-01234567890.";

bool Accepted(int16_t characterClass, char character) {
  if (characterClass == 1) return kRefusedInNames.find(character) == std::string_view::npos;
  if (characterClass == 2) return kNumberCharacters.find(character) != std::string_view::npos;
  return true;
}

// The bar of one cell, drawn as the pointer is so that HidePointer takes it away again.
void ShowTextCursor(int16_t x, int16_t y) {
  // Whatever pointer is showing must go first, since Pointer remembers only one drawn shape and
  // place.
  HidePointer();
  ShapeCorner(kTextCursorShape, x, y, Pointer.DrawnX, Pointer.DrawnY);
  platform::PutImage(Pointer.DrawnX, Pointer.DrawnY, ShapeImage(kTextCursorShape),
                     platform::PutAction::ExclusiveOr);
  Pointer.ShapeDrawn = kTextCursorShape;
}

size_t Index(int16_t value) { return static_cast<size_t>(value); }

void EditField(int16_t row, int16_t column, int16_t width, int16_t characterClass,
               std::string& text, int16_t& exitCode, bool proposal) {
  // A negative width marks a form field: -6 gives six cells, starts in overtype, and lets Left and
  // Right leave the field.
  const bool fixed = width < 0;
  const int16_t cells = static_cast<int16_t>(fixed ? -width : width);
  const bool textScreen = platform::IsTextMode(state::Run.CurrentMode);
  bool insert = !fixed;

  // The cursor never leaves the field's cells, not even behind a full text.
  const int16_t lastPlace = static_cast<int16_t>(cells > 0 ? cells - 1 : 0);
  const auto atMostLastPlace = [lastPlace](size_t place) {
    return static_cast<int16_t>(place < Index(lastPlace) ? place : Index(lastPlace));
  };
  int16_t position = 0;
  // The row is not compared, so moving up or down a column of equally wide fields keeps the cursor
  // place.
  if (Fields.Column == column && Fields.Width == width) position = Fields.Position;
  if (text.size() > Index(cells)) text.resize(Index(cells));
  if (Index(position) > text.size()) position = static_cast<int16_t>(text.size());
  position = atMostLastPlace(Index(position));

  platform::WriteRepeated(row, column, ' ', cells);
  platform::WriteText(row, column, text);
  // The pointer shape is borrowed for the edit and put back after the loop.
  const int16_t keptShape = state::Run.AreaCursorShape;
  if (!textScreen) {
    HidePointer();
    state::Run.AreaCursorShape = kTextCursorShape;
  }
  if (state::Run.DebugFlag != 0) ShowMemoryFigures();
  // Keys typed ahead must not land in the new field.
  platform::FlushKeyboard();

  // Writes the text from the cursor on, with a blank behind it for a character taken away.
  const auto rewrite = [&](bool shortened) {
    std::string tail = text.substr(Index(position));
    if (shortened) tail += ' ';
    platform::WriteText(row, static_cast<int16_t>(column + position), tail);
  };

  // Behind the last character of a full text: the cursor stands on the last cell, and Backspace
  // takes that character away.
  bool behindLast = false;
  exitCode = 0;
  for (;;) {
    const int16_t cursorColumn = static_cast<int16_t>(column + position);
    if (textScreen) {
      platform::SetCursor(row, cursorColumn);
      platform::RestoreCursorShape();
    } else {
      ShowTextCursor(static_cast<int16_t>(cursorColumn * state::Config.CellWidth),
                     static_cast<int16_t>(row * state::Config.CellHeight));
    }
    int16_t ascii = 0, code = kNoKey;
    // ReadKey never waits, so this polls; code 0 without a character is a modifier held alone.
    do {
      ReadKey(ascii, code);
    } while (code == kNoKey || (code == 0 && ascii == 0));
    // The cursor goes before the text changes: a second exclusive-or over altered cells would
    // leave marks.
    if (textScreen) {
      platform::HideCursor();
    } else {
      HidePointer();
    }

    // Any key but a character means the proposal is being edited, not replaced.
    if (code != 0 || ascii == platform::kBackspaceCharacter) proposal = false;
    const bool wasBehindLast = behindLast;
    behindLast = false;

    if (code == kHomeCode) {
      position = 0;
    } else if (code == kEndCode) {
      position = atMostLastPlace(text.size());
      behindLast = text.size() >= Index(cells) && cells > 0;
    } else if (code == kInsCode && !fixed) {
      insert = !insert;
    } else if (code == kInsCode) {
      // no mode to change in a form field
    } else if (code == kDelCode) {
      if (Index(position) < text.size()) {
        text.erase(Index(position), 1);
        rewrite(true);
      } else {
        SoundError();
      }
    } else if (code == kLeftCode && !fixed) {
      // In a form field Left and Right skip these branches and end the edit as exit codes.
      if (position > 0) {
        --position;
      } else {
        SoundError();
      }
    } else if (code == kRightCode && !fixed) {
      if (position < lastPlace) {
        ++position;
        // Stepping past the text adds a blank, so position never exceeds the text size, as substr
        // and insert require. Blanks left at the end are dropped on exit.
        if (Index(position) > text.size()) text += ' ';
      } else {
        SoundError();
      }
    } else if (code != 0) {
      exitCode = code;
      break;
    } else if (ascii == platform::kBackspaceCharacter && wasBehindLast) {
      // With five cells, typing E after ABCD leaves the cursor on cell 4; Backspace here removes
      // the E, where the ordinary branch would take the D.
      text.pop_back();
      position = static_cast<int16_t>(text.size());
      rewrite(true);
    } else if (ascii == platform::kBackspaceCharacter) {
      if (position >= 1 && text.size() >= Index(position)) {
        text.erase(Index(position) - 1, 1);
        // Moved before the rewrite, so that the tail starts at the freed cell.
        --position;
        rewrite(true);
      } else {
        SoundError();
      }
    } else {
      char character = static_cast<char>(ascii);
      // Turned into a point before the check, which refuses a comma.
      if (characterClass == 2 && character == ',') character = '.';
      if (!Accepted(characterClass, character)) {
        SoundError();
        continue;
      }
      // Only an accepted character gets here, so a refused one leaves the proposal whole.
      if (proposal) {
        proposal = false;
        platform::WriteRepeated(row, column, ' ', cells);
        text.clear();
        position = 0;
      }
      // Overtyping at the end of the text has nothing to replace and appends instead.
      if (!insert && Index(position) < text.size()) {
        text[Index(position)] = character;
      } else {
        text.insert(Index(position), 1, character);
      }
      // Inserting into a full field pushes its last character out; the sound comes only when the
      // cursor is on the last cell.
      const bool cutOff = text.size() > Index(cells);
      if (cutOff) text.resize(Index(cells));
      if (cutOff && position == lastPlace) SoundError();
      rewrite(false);
      if (position < lastPlace) {
        ++position;
      } else {
        behindLast = text.size() >= Index(cells);
      }
    }
  }

  if (!textScreen) state::Run.AreaCursorShape = keptShape;
  Fields.Column = column;
  Fields.Width = width;
  // After Enter the next field starts at its first cell; other exit keys keep the place.
  Fields.Position = exitCode == kEnterCode ? 0 : position;
  const size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  if (characterClass == 2) {
    text.erase(0, text.find_first_not_of(' '));  // all of it when it is blank
    // Zero is shown as an empty field, which NumberValue reads back as 0.
    if (text == "0") text.clear();
    platform::WriteRepeated(row, column, ' ', cells);
    platform::WriteText(row, column, text);
  }
}

}  // namespace

void FieldEdit(int16_t row, int16_t column, int16_t width, int16_t characterClass,
               std::string& text, int16_t& exitCode) {
  EditField(row, column, width, characterClass, text, exitCode, false);
}

void ProposalEdit(int16_t row, int16_t column, int16_t width, int16_t characterClass,
                  std::string& text, int16_t& exitCode) {
  EditField(row, column, width, characterClass, text, exitCode, true);
}

// Blanks are dropped and the rest is cut at the first foreign character: "1 250" gives 1250,
// "0x1F" gives 0, and an empty text gives 0.
double NumberValue(const std::string& text) {
  std::string packed;
  for (char character : text) {
    if (character != ' ') packed += character;
  }
  // Only what a number is made of: strtod alone would also read hexadecimal and infinities.
  const size_t end = packed.find_first_not_of("+-0123456789.Ee");
  packed.resize(end == std::string::npos ? packed.size() : end);
  return std::strtod(packed.c_str(), nullptr);
}

void IntegerField(int16_t row, int16_t column, int16_t width, int16_t& value, int16_t minimum,
                  int16_t maximum, int16_t& exitCode) {
  std::string text = FormatInt(value, width);
  for (;;) {
    ProposalEdit(row, column, static_cast<int16_t>(-width), 2, text, exitCode);
    value = base::Cint(NumberValue(text));
    // Both limits zero mean no range check. Otherwise the check applies whichever key ended the
    // field, and a refused text is offered again as a proposal.
    if ((minimum == 0 && maximum == 0) || (minimum <= value && value <= maximum)) return;
    SoundError();
  }
}

void RealField(int16_t row, int16_t column, int16_t width, float& value, float minimum,
               float maximum, int16_t& exitCode) {
  std::string text = FormatReal(value, width);
  for (;;) {
    ProposalEdit(row, column, static_cast<int16_t>(-width), 2, text, exitCode);
    // Narrowed before the comparison, so that a typed 0.1 equals a float minimum of 0.1; as a
    // double it would fall just below.
    value = static_cast<float>(NumberValue(text));
    if ((minimum == 0.0f && maximum == 0.0f) || (minimum <= value && value <= maximum)) return;
    SoundError();
  }
}

}  // namespace toolkit
