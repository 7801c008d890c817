// The driver editor's own input and boxes: keys as editor codes, the field editor, the message
// box, the name prompt and the help viewer.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "drivers/driver_editor.h"
#include "drivers/driver_files.h"
#include "platform/devices/keyboard.h"
#include "platform/video/video_services.h"
#include "platform/video/video_state.h"
#include "state/message_numbers.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"

namespace drivers {

namespace {

// Differs from 0, which means a key with a character; ReadEditorKey waits on when it gets this.
constexpr int16_t kNoKey = -1;

// Scan codes of the keys without a character, by editor code.
constexpr std::array<std::pair<uint8_t, int16_t>, 20> kKeyCodes = {{
    {0x3B, 1},
    {0x3C, 2},
    {0x3D, 3},
    {0x3E, 4},
    {0x3F, 5},
    {0x40, 6},
    {0x41, 7},
    {0x42, 8},
    {0x43, 9},
    {0x44, 10},
    {0x48, kEditorUp},
    {0x4B, kEditorLeft},
    {0x4D, kEditorRight},
    {0x50, kEditorDown},
    {0x49, kEditorPageUp},
    {0x51, kEditorPageDown},
    {0x47, kEditorHome},
    {0x4F, kEditorEnd},
    {0x52, kEditorInsert},
    {0x53, kEditorDelete},
}};

// Fixed entries of the colour map for each element.
constexpr int16_t kValueColour = 15;
constexpr int16_t kMessageText = 15, kMessageBack = 4;
constexpr int16_t kPromptColour = 14;
constexpr int16_t kHelpIndented = 11, kHelpOther = 14;

constexpr int16_t kTooSmallText = 119;
// The page of the note on a screen that is too small; the editor itself shows only page 0.
constexpr int16_t kNotePage = platform::kTextPages - 1;

constexpr char kRefusedInNames[] = "*=+`[]\\|;;,<>/?\t\"";
constexpr char kDigits[] = " +-01234567890.";

// The name class lists what is refused, the digits class what is allowed; any other class takes
// every character.
bool Accepted(int16_t characterClass, char character) {
  if (characterClass == kNameCharacters) {
    return std::string_view(kRefusedInNames).find(character) == std::string_view::npos;
  }
  if (characterClass == kDigitCharacters) {
    return std::string_view(kDigits).find(character) != std::string_view::npos;
  }
  return true;
}

void TrimRight(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Blanks the field first, so a text that became shorter leaves no old characters behind, and cuts
// the text at width to protect the cells beside the field.
void WriteField(int16_t row, int16_t column, int16_t width, const std::string& text) {
  platform::WriteRepeated(row, column, ' ', width);
  platform::WriteText(row, column, text.substr(0, static_cast<size_t>(width)));
}

// Escape is tested first because it has a character and would otherwise give 0. A grey Up key
// arrives as character 224 with scan code 0x48, passes the second test and is found in the table
// as 11.
int16_t KeyCode(int16_t character, int16_t scan) {
  if (character == platform::kEscapeCharacter) return kEditorF10;
  // 224 is the grey keys' prefix only with a scan code; alone it is a character (Alt+224).
  if (character != 0 && (character != 0xE0 || scan == 0)) return 0;
  for (const auto& [keyScan, code] : kKeyCodes) {
    if (keyScan == scan) return code;
  }
  return kNoKey;
}

// Hands back the size also when it is too small, for the note to show.
bool WholeScreenShown(int16_t& columns, int16_t& rows) {
  platform::VisibleTextCells(columns, rows);
  return columns >= platform::kTextColumns && rows >= platform::kTextLines;
}

// The note and the size shown now, from the top-left corner in lines as wide as what is shown.
void ShowSmallScreenNote(int16_t columns, int16_t rows) {
  ClearEditorCells(0, 0, platform::kTextLines - 1, platform::kTextColumns - 1);
  SetMappedColours(kValueColour, 0);
  std::istringstream words(EditorText(kTooSmallText) + " " + std::to_string(columns) + " x " +
                           std::to_string(rows));
  // At least 1, so that a width of 0 or less does not turn into a huge unsigned number.
  const auto width = static_cast<size_t>(std::max<int16_t>(columns, 1));
  std::vector<std::string> lines(1);
  for (std::string word; words >> word;) {
    // Counts the blank before the word: at width 20 a line of 14 characters takes a word of 5 but
    // not one of 6. The test for an empty line keeps an overlong word from leaving a blank line
    // above it; such a word is cut when written.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) {
      lines.emplace_back();
    }
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
  }
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(rows); ++i) {
    platform::WriteText(static_cast<int16_t>(i), 0, lines[i].substr(0, width));
  }
}

// A terminal smaller than the screen would show only a part of it, so until it has grown the
// note says so on a page of its own. Keys typed meanwhile are dropped: they were typed blind.
void WaitForWholeScreen() {
  int16_t columns = 0, rows = 0;
  // The usual case leaves here, before page, colours or cursor are touched.
  if (WholeScreenShown(columns, rows)) return;
  const int16_t page = platform::VideoServices.displayPage;
  const int16_t attribute = platform::VideoServices.foreground;
  // Bit 5 of the cursor start marks a hidden cursor. It is remembered because the cursor is shown
  // only while a field is edited and must stay hidden elsewhere.
  const bool cursorShown = (platform::Video.cursorStart & 0x20) == 0;
  platform::SelectPage(kNotePage);
  platform::HideCursor();
  // No real size is -1, so the first turn draws the note; later turns draw it only when the size
  // changes, not at each poll.
  int16_t noteColumns = -1, noteRows = -1;
  while (!WholeScreenShown(columns, rows)) {
    if (columns != noteColumns || rows != noteRows) {
      ShowSmallScreenNote(columns, rows);
      noteColumns = columns;
      noteRows = rows;
    }
    int16_t character = 0, scan = 0, shift = 0;
    platform::KeyPoll(character, scan, shift);
  }
  platform::SelectPage(page);
  // The note changed the colours. The saved value holds both: 0x4F, for example, splits into
  // foreground 15 and background 4.
  platform::SetColours(static_cast<int16_t>(attribute & 15),
                       static_cast<int16_t>((attribute >> 4) & 15));
  if (cursorShown) platform::RestoreCursorShape();
}

}  // namespace

// The size is tested before each poll, so a terminal made smaller during the wait is noticed too.
// Keys outside the code table are passed over. Callers must look at the code before character,
// since character is also set, to 0 or 224, for command keys.
int16_t ReadEditorKey(int16_t& character) {
  for (;;) {
    WaitForWholeScreen();
    int16_t scan = 0, shift = 0;
    platform::KeyPoll(character, scan, shift);
    if (character == 0 && scan == 0) continue;
    const int16_t code = KeyCode(character, scan);
    if (code != kNoKey) return code;
  }
}

// position is an index into text that never passes its end, and it may equal width, one cell after
// the field. The edit changes text directly, also when it ends with Escape, so a caller that wants
// to be able to cancel has to pass a copy.
void EditorFieldEdit(int16_t row, int16_t column, int16_t width, int16_t characterClass,
                     std::string& text, int16_t& exitCode) {
  const auto limit = static_cast<size_t>(width);
  if (text.size() > limit) text.resize(limit);
  SetMappedColours(kValueColour, 0);
  WriteField(row, column, width, text);
  size_t position = 0;
  bool insert = true;
  // The value shown is a proposal: a character typed first takes its place, a key that moves
  // or edits first keeps it for editing.
  bool proposal = !text.empty();
  platform::FlushKeyboard();
  platform::RestoreCursorShape();
  for (;;) {
    platform::SetCursor(row, static_cast<int16_t>(column + static_cast<int16_t>(position)));
    int16_t character = 0;
    const int16_t code = ReadEditorKey(character);
    // Enter and Backspace have characters but act as commands, so they must not replace the
    // proposal.
    const bool printable = code == 0 && character != platform::kEnterCharacter &&
                           character != platform::kBackspaceCharacter;
    const bool refused = printable && !Accepted(characterClass, static_cast<char>(character));
    if (proposal && printable && !refused) {
      text.clear();
      position = 0;
    }
    // A refused character leaves the proposal standing: after the beep, the next accepted
    // character still replaces it.
    if (!refused) proposal = false;
    if (code == kEditorHome) {
      position = 0;
    } else if (code == kEditorEnd) {
      // After the last character, so that Backspace takes that one, also in a full field.
      position = text.size();
    } else if (code == kEditorInsert) {
      insert = !insert;
    } else if (code == kEditorDelete) {
      if (position < text.size()) {
        text.erase(position, 1);
        WriteField(row, column, width, text);
      } else {
        toolkit::SoundError();
      }
    } else if (code == kEditorLeft) {
      if (position > 0) {
        --position;
      } else {
        toolkit::SoundError();
      }
    } else if (code == kEditorRight) {
      // Stops on the last cell: in a field of 8, position 7 beeps. Moving past the end of the text
      // adds a blank, which keeps position within text; blanks left at the end are trimmed on
      // leaving.
      if (position + 1 < limit) {
        ++position;
        if (position > text.size()) text += ' ';
      } else {
        toolkit::SoundError();
      }
    } else if (code != 0) {
      exitCode = code;
      break;
    } else if (character == platform::kEnterCharacter) {
      exitCode = kEditorDown;
      break;
    } else if (character == platform::kBackspaceCharacter) {
      // Position 0 has nothing before it, so it beeps there.
      if (position >= 1 && position <= text.size()) {
        text.erase(position - 1, 1);
        --position;
        WriteField(row, column, width, text);
      } else {
        toolkit::SoundError();
      }
    } else {
      const char typed = static_cast<char>(character);
      if (!Accepted(characterClass, typed)) {
        toolkit::SoundError();
        continue;
      }
      // Overwriting needs a character to replace; at the end of the text, both modes add.
      if (!insert && position < text.size()) {
        text[position] = typed;
      } else {
        text.insert(std::min(position, text.size()), 1, typed);
      }
      // A full field loses its last character. With width 8, inserting at position 2 drops the
      // eighth character silently; at 7 the typed one replaces it with a beep; at 8 the typed one
      // itself is dropped with a beep.
      if (text.size() > limit) {
        text.resize(limit);
        if (position + 1 >= limit) toolkit::SoundError();
      }
      position = std::min(position + 1, limit);
      WriteField(row, column, width, text);
    }
  }
  platform::HideCursor();
  TrimRight(text);
  if (characterClass == kDigitCharacters) {
    // For an empty text the search gives npos, which min turns into 0, so erase is always given a
    // valid count.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    // Only a lone "0" is emptied; "00" and "0.0" stay.
    if (text == "0") text.clear();
  }
  // Written once more because the trimming may have changed what is shown.
  WriteField(row, column, width, text);
}

void EditorMessageBox(const std::string& extra, int16_t n) {
  // Keeps the number asked for, even when the next line replaces it for display.
  toolkit::Messages.LastShown = n;
  if (state::ErrorText(n).empty()) n = state::kUnexpectedError;
  SetMappedColours(kMessageText, kMessageBack);
  // Takes columns before rows, unlike ClearEditorCells. Scrolling by 0 lines blanks the area, as
  // in the BIOS call, here in the message colours set just before.
  platform::ScrollUp(43, 11, 73, 14, 0);
  DrawEditorBox(11, 43, 14, 73, false);
  toolkit::SoundError();
  // 58 is the middle column of the box: a text of 20 characters starts at 48. Up to 29 characters
  // fit between the borders (44 to 72); nothing cuts a longer one.
  const auto centred = [](const std::string& text) {
    return static_cast<int16_t>(58 - static_cast<int16_t>(text.size() / 2));
  };
  const std::string& text = state::ErrorText(n);
  platform::WriteText(12, centred(text), text);
  if (!extra.empty()) platform::WriteText(13, centred(extra), extra);
  platform::FlushKeyboard();
  int16_t character = 0;
  // The key only closes the box; it is not passed on to the caller.
  ReadEditorKey(character);
  ClearEditorCells(11, 43, 14, 73);
}

// Edits a copy, so name stays as it was after Escape. Any other key that ends the field accepts
// the text, and an empty one is accepted too.
void AskDriverName(std::string& name, int16_t& result) {
  SetMappedColours(kPromptColour, 0);
  ClearEditorCells(13, 40, 17, 70);
  DrawEditorBox(13, 40, 17, 70, true);
  platform::WriteText(15, 42, EditorText(108));
  std::string typed = name;
  int16_t exitCode = 0;
  EditorFieldEdit(15, 53, 8, kNameCharacters, typed, exitCode);
  ClearEditorCells(13, 40, 17, 70);
  if (exitCode == kEditorF10) {
    result = kDriverSaveCancelled;
    return;
  }
  for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  name = typed;
  result = 0;
}

void ShowEditorHelp() {
  constexpr int16_t kTop = 4, kBottom = 23, kLeft = 1, kRight = 78, kRows = 20;
  const auto count = static_cast<int>(Editor.HelpLines.size());
  const auto drawLine = [&](int line, int16_t row) {
    // Rows past the last help line are asked for as well and simply stay blank.
    if (line < 1 || line > count) return;
    const std::string& text = Editor.HelpLines[static_cast<size_t>(line - 1)];
    SetMappedColours(!text.empty() && text[0] == ' ' ? kHelpIndented : kHelpOther, 0);
    platform::WriteText(row, kLeft, text.substr(0, kRight - kLeft + 1));
  };
  const auto drawAll = [&](int first) {
    ClearEditorCells(kTop, kLeft, kBottom, kRight);
    for (int16_t i = 0; i < kRows; ++i) drawLine(first + i, static_cast<int16_t>(kTop + i));
  };
  int first = 1;
  drawAll(first);
  for (;;) {
    int16_t character = 0;
    const int16_t code = ReadEditorKey(character);
    // The scrolling keys move the picture by one row and draw just the line that comes in, where
    // the page keys redraw everything.
    if (code == kEditorUp && first > 1) {
      --first;
      SetMappedColours(kHelpOther, 0);
      platform::ScrollDown(kLeft, kTop, kRight, kBottom, 1);
      drawLine(first, kTop);
    } else if (code == kEditorDown && first < count - 18) {
      ++first;
      SetMappedColours(kHelpOther, 0);
      platform::ScrollUp(kLeft, kTop, kRight, kBottom, 1);
      drawLine(first + kRows - 1, kBottom);
    } else if (code == kEditorPageUp) {
      // Pages move by 19 of the 20 rows, so one line stays in sight.
      first = std::max(1, first - 19);
      drawAll(first);
    } else if (code == kEditorPageDown) {
      // With 30 lines, first goes from 1 to 11, which shows 11 to 30. The outer max keeps first at
      // 1 when the text is shorter than a page.
      first = std::max(1, std::min(first + 19, count - 19));
      drawAll(first);
    } else if (code == kEditorF10) {
      ClearEditorCells(kTop, kLeft, kBottom, kRight);
      return;
    }
  }
}

}  // namespace drivers
