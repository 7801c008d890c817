// The framed windows of the graphics screen: a stack of at most three, each saving what it
// covers, with a title area, a body and an answer line of one or two fields; and the yes/no
// question built on them.
//
// Answer codes: 1 the right-hand field (the affirmative answer) or Enter with a mouse or tablet;
// 2 the left-hand field, Esc, or no window open; 3 a click in the body (body mode only); a command
// code above 100 (body mode only).
#pragma once

#include <array>
#include <cstdint>

namespace toolkit {

constexpr int16_t kMaxWindows = 3;
constexpr int16_t kBodyMode = -1;    // WaitAnswer's answer on input for body mode
constexpr int16_t kAnswerMode = 0;   // WaitAnswer's answer on input for answer mode
constexpr int16_t kAnswerOnly = -1;  // OpenWindow's answerX on input: no left-hand field

// WaitAnswer's answers.
constexpr int16_t kAnswerOk = 1;      // the right-hand field, or Enter with a mouse or tablet
constexpr int16_t kAnswerCancel = 2;  // the left-hand field, Esc, or no window open
constexpr int16_t kBodyClick = 3;     // a click in the body, in body mode

struct WindowState {
  // Entry 1 counts the open windows; window n keeps its left column, top row, right column and
  // bottom row in entries 4n-2 .. 4n+1 (entry 0 is not used).
  std::array<int16_t, 13> Stack{};
  int16_t SavedCursorShape = 0;  // AreaCursorShape when the last window was opened
  int16_t OnPageOne = 0;         // 1 while the first window shows video page 1 instead
};

extern WindowState Windows;
// A click on the colour slots of the left panel while a window waits; the panels belong to the
// tools, which set this at start-up.
extern void (*PanelClickHook)(int16_t x, int16_t y);

void ResetWindows();

// Draws a window over the cells (left, top) .. (right, bottom). answerX on input is kAnswerOnly
// for a window with only the right-hand field; on output answerX and answerY are a pointer
// position on the right-hand field (answerY the top of the body in a window of more than five
// rows). A fourth window is not drawn.
void OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t& answerX,
                int16_t& answerY);

// Waits on the top window with the pointer at (x, y). answer on input: kBodyMode for body mode,
// anything else for answer mode; on output the answer code. Closes the window unless it returns
// a body click or a command code.
void WaitAnswer(int16_t& x, int16_t& y, int16_t& answer);

// Asks dialogue text 174 in a window with both fields; answer on input is the mode of WaitAnswer
// (callers pass 0), on output 1 or 2.
void ConfirmQuestion(int16_t& answer);

}  // namespace toolkit
