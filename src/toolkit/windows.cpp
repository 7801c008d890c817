/*
 * Opens framed windows over the drawing, waits for the user's answer and puts the covered picture
 * back. Opening pushes the corners on a shared stack in Windows, and the wait reads the top entry
 * to decide which clicks count. An OK or Cancel answer closes the window inside the wait, while a
 * body click or command code leaves it open, so the caller must wait again. Windows therefore
 * close in the reverse order of opening, which the automatic save slots rely on.
 */
#include "toolkit/windows.h"

#include <string>

#include "base/basic_numbers.h"
#include "platform/devices/keyboard.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

using state::Config;
using state::Run;

constexpr int kNegativeText = 175;
constexpr int kAffirmativeText = 176;
constexpr int kQuestionText = 174;

struct Rectangle {
  int16_t left, top, right, bottom;
};

int16_t OpenCount() { return Windows.Stack[1]; }

Rectangle TopWindow() {
  const auto base = static_cast<size_t>(4 * OpenCount() - 2);
  return {Windows.Stack[base], Windows.Stack[base + 1], Windows.Stack[base + 2],
          Windows.Stack[base + 3]};
}

void ClearDrawingArea() {
  platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
}

void WriteField(int16_t row, double column, const std::string& text) {
  platform::WriteText(row, base::Cint(column - static_cast<double>(text.size()) / 2), text);
}

// The count drops last because the page test needs it: a second window over a page 1 window still
// restores its saved pixels and leaves page 1 showing. Page 1 is blanked before the switch back to
// page 0.
void CloseWindow() {
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  HidePointer();
  if (OpenCount() == 1 && Windows.OnPageOne == 1) {
    ClearDrawingArea();
    platform::SelectPage(0);
    platform::SelectGraphicsPages(0, 0);
    LoadPalette();
    Windows.OnPageOne = 0;
  } else {
    RestoreArea(0);
  }
  Run.AreaCursorShape = Windows.SavedCursorShape;
  --Windows.Stack[1];
}

}  // namespace

WindowState Windows;
void (*PanelClickHook)(int16_t, int16_t) = nullptr;

// Forgets the open windows without restoring what they cover.
void ResetWindows() { Windows = WindowState{}; }

void OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t& answerX,
                int16_t& answerY) {
  // Keys typed ahead must not answer a question the user has not seen yet.
  platform::FlushKeyboard();
  if (OpenCount() >= kMaxWindows) return;
  const int16_t n = ++Windows.Stack[1];
  const auto base = static_cast<size_t>(4 * n - 2);
  Windows.Stack[base] = left;
  Windows.Stack[base + 1] = top;
  Windows.Stack[base + 2] = right;
  Windows.Stack[base + 3] = bottom;
  Windows.SavedCursorShape = Run.AreaCursorShape;
  HidePointer();

  const bool tall = bottom - top > 4;
  const int16_t cw = Config.CellWidth;
  const int16_t ch = Config.CellHeight;
  // The 640 x 350 screen has a second page: a large first window gets a blank page of its own
  // instead of a save of the pixels it covers.
  if (Config.AdapterKind == 4 && n == 1 && tall) {
    platform::SelectPage(1);
    platform::SelectGraphicsPages(1, 1);
    LoadPalette();
    ClearDrawingArea();
    Windows.OnPageOne = 1;
  } else {
    // Both corners are inclusive, so the last pixel is one short of the next cell: with 8-pixel
    // cells, columns 25 to 50 span 200 to 407.
    SaveArea(static_cast<int16_t>(left * cw), static_cast<int16_t>(top * ch),
             static_cast<int16_t>((right + 1) * cw - 1),
             static_cast<int16_t>((bottom + 1) * ch - 1), 0);
    ClearCells(left, top, right, bottom);
  }

  platform::SetColours(n == 1 ? Config.ShadeColour2 : Config.ShadeColour3, Config.BackColour);
  DrawFrame(left, top, right, bottom);
  if (tall) {
    DrawRule(left, static_cast<int16_t>(top + 2), right);
    answerY = static_cast<int16_t>((top + 2) * ch);
    Run.AreaCursorShape = 3;
  } else {
    answerY = static_cast<int16_t>((bottom - 1) * ch);
    Run.AreaCursorShape = 1;
  }
  // With only three rows, bottom - 2 is the top frame row itself, so no rule is drawn.
  if (bottom - top > 2) DrawRule(left, static_cast<int16_t>(bottom - 2), right);
  const int16_t centre = base::Cint((left + right) / 2.0);
  const double width = right - left + 1;
  DrawColumnRule(centre, static_cast<int16_t>(bottom - 2), bottom);

  platform::SetColours(Config.MessageColour, Config.BackColour);
  const auto answerRow = static_cast<int16_t>(bottom - 1);
  // answerX carries the caller's choice of fields until here; only afterwards may it be
  // overwritten with the pointer position. For columns 22 to 57 the centre is 40 and the width 36,
  // so the fields centre on 31 and 49.
  if (answerX != kAnswerOnly) {
    WriteField(answerRow, centre - width / 4, state::DialogueText(kNegativeText));
  }
  WriteField(answerRow, centre + width / 4, state::DialogueText(kAffirmativeText));
  answerX = static_cast<int16_t>((right - 3) * cw);
}

// The mode is read from answer once on entry and the result overwrites it, so a caller that loops
// must set it again before the next call.
void WaitAnswer(int16_t& x, int16_t& y, int16_t& answer) {
  if (OpenCount() == 0) {
    answer = kAnswerCancel;
    return;
  }
  const Rectangle w = TopWindow();
  const bool bodyMode = answer == kBodyMode;
  const double cw = Config.CellWidth;
  const double ch = Config.CellHeight;
  int16_t y0 = 0;
  // y0 is the highest pixel row accepted. Rules run through cell centres, so bottom - 1.5 is the
  // middle of row bottom - 2, the rule above the answer line.
  if (!bodyMode) {
    y0 = base::Cint((w.bottom - 1.5) * ch);
  } else if (w.bottom - w.top > 4) {
    y0 = base::Cint((w.top + 2.5) * ch);
  } else {
    y0 = base::Cint((w.top + 0.5) * ch);
  }
  const int16_t mid = base::Cint((w.left + w.right + 1) * cw / 2);
  const double answerLine = (w.bottom - 1.5) * ch;

  for (;;) {
    ShowPointer(x, y);
    int16_t code = 0;
    WaitEvent(x, y, 0, code);
    // In other input modes Enter falls through and is judged by the pointer position, like a
    // click.
    if (code == kEnterCode && Run.InputMode > 1) {
      answer = kAnswerOk;
      break;
    }
    if (code == kEscCode) {
      answer = kAnswerCancel;
      break;
    }
    if (bodyMode && code > kEnterCode) {
      answer = code;
      // The caller goes on drawing in the window: an exclusive-or pointer left there would smear.
      HidePointer();
      return;
    }
    // The colour slots of the left panel stay usable while a window waits.
    if (x < Config.AreaLeft && 16 * Config.PanelSlot < y && y < 24 * Config.PanelSlot) {
      if (PanelClickHook != nullptr) PanelClickHook(x, y);
      continue;
    }
    if ((w.left + 0.5) * cw <= x && x <= (w.right + 0.5) * cw && y0 <= y &&
        y <= (w.bottom + 0.5) * ch) {
      const bool onAnswerLine = y > answerLine;
      if (onAnswerLine && x > mid) {
        answer = kAnswerOk;
        break;
      }
      if (onAnswerLine && x < mid) {
        answer = kAnswerCancel;
        break;
      }
      if (bodyMode) {
        answer = kBodyClick;
        HidePointer();
        return;
      }
    }
    SoundError();
  }
  CloseWindow();
}

// Five rows keep this window below the page 1 limit, so it saves the pixels it covers.
void ConfirmQuestion(int16_t& answer) {
  int16_t x = 0;
  int16_t y = 0;
  OpenWindow(25, 10, 50, 14, x, y);
  const std::string& question = state::DialogueText(kQuestionText);
  platform::WriteText(11, base::Cint((75 - static_cast<double>(question.size())) / 2), question);
  WaitAnswer(x, y, answer);
}

}  // namespace toolkit
