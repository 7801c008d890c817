#include "engine/command_recorder.h"

#include <array>
#include <cstddef>

#include "engine/coordinate_mapping.h"
#include "engine/engine_state.h"
#include "state/message_numbers.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"

namespace engine {

namespace {

using Points = std::array<float, 4>;  // world x1, y1, x2, y2

constexpr int kLineToKeyword = 223;
constexpr int kLineKeyword = 222;
constexpr int kScriptFullText = 93;
constexpr int16_t kRealWidth = 8;
constexpr int16_t kRepeatWidth = 5;

// The keyword's dialogue text of each action code; 0 for a code that is not one.
constexpr std::array<int, 14> kActionKeywords = {0,   210, 228, 211, 213, 217, 222,
                                                 215, 232, 219, 226, 214, 218, 225};

int KeywordNumber(int16_t action) {
  return action >= 1 && action <= 13 ? kActionKeywords[static_cast<size_t>(action)] : 0;
}

std::string K(int number) { return state::DialogueText(number); }
std::string R(float value) { return toolkit::FormatReal(value, kRealWidth); }
std::string I(int32_t value, int16_t width) { return toolkit::FormatInt(value, width); }

// The slots the script has; the array never holds more.
int16_t Capacity() {
  return Engine.ScriptCapacity < kScriptSlots ? Engine.ScriptCapacity : kScriptSlots;
}

std::string& Slot(int16_t n) { return Engine.DrawingScript[static_cast<size_t>(n)]; }

std::string FourPoints(const Points& p) {
  return "," + R(p[0]) + "," + R(p[1]) + "," + R(p[2]) + "," + R(p[3]);
}

// The line of one item on its own.
std::string ItemLine(int16_t action, int16_t sx1, int16_t sx2, int16_t sy2, int16_t style,
                     int16_t colour, const std::string& text, const Points& p) {
  const EngineState& e = Engine;
  const std::string keyword = K(KeywordNumber(action));
  const std::string start = keyword + "," + R(p[0]) + "," + R(p[1]);
  switch (action) {
    case kRecordBox: return keyword + FourPoints(p) + ",," + I(style, 2);
    case kRecordEllipse:
      return start + "," + R(static_cast<float>(sx2) / e.PixelsPerUnitX) + "," +
             R(static_cast<float>(sy2) / e.PixelsPerUnitY);
    case kRecordPaint: return start + "," + I(sx2, 2);
    case kRecordLine: return keyword + FourPoints(p) + ",," + I(style, 2) + "," + I(colour + 1, 2);
    case kRecordColour: return keyword + "," + I(sx1 + 1, 2);
    case kRecordFillMode: return keyword + "," + I(sx1, 2);
    case kRecordTextSize: return keyword + "," + I(sx1, 1);
    case kRecordText:
      return start + "," + I(colour + 1, 2) + "," + I(sx2, 2) + "," + I(sy2, 2) + "," + text;
    case kRecordFont: return keyword + "," + text;
    case kRecordPie:
      return start + "," + R(static_cast<float>(sx2) / e.PixelsPerUnitX) + "," + I(sy2, 3) + "," +
             I(style, 3) + "," + text;
    default:  // the arc and the filled and erased rectangles
      return keyword + FourPoints(p);
  }
}

// The run's line with count items folded after its first: each coordinate from the run's first
// item, with its step where it has one.
std::string FoldedLine(int16_t action, int16_t style, int16_t colour, int16_t count) {
  const EngineState& e = Engine;
  std::string line = e.LastKeyword;
  for (size_t i = 0; i < 4; ++i) {
    line += "," + R(e.RunBase[i]);
    if (e.RunStep[i] != 0) line += "/" + R(e.RunStep[i]);
  }
  line += "," + I(count, kRepeatWidth);
  if (action == kRecordBox || action == kRecordLine) line += "," + I(style, 2);
  if (action == kRecordLine) line += "," + I(colour + 1, 2);
  return line;
}

// A fold or a continuation rewrites or extends the previous item's line, so the line must still
// be the last one and unchanged: not undone, edited, replaced by a file or a new drawing.
bool PreviousLineInPlace() {
  const EngineState& e = Engine;
  return e.LastAction != 0 && e.LastSlot >= 1 && e.LastSlot <= Capacity() &&
         e.LastSlot == e.RecordCursor && Slot(e.LastSlot) == e.LastLine;
}

bool MayFold(int16_t action, int16_t style, int16_t colour) {
  const EngineState& e = Engine;
  const bool kind = action == kRecordBox || action == kRecordFilledBox ||
                    (action == kRecordLine && e.LastKeyword == K(kLineKeyword));
  return kind && action == e.LastAction && style == e.LastStyle && colour == e.LastColour;
}

// Folds the item written at RecordCursor into the run before it when it continues the run's
// displacement; true when it did.
bool FoldIntoRun(int16_t action, int16_t style, int16_t colour, const Points& p) {
  EngineState& e = Engine;
  Points offset;
  for (size_t i = 0; i < 4; ++i) offset[i] = p[i] - e.LastPoints[i];
  if (e.RunCount == 0) {
    e.RunStep = offset;
    e.RunBase = e.LastPoints;
  } else if (offset != e.RunStep) {
    return false;
  }
  const std::string folded =
      FoldedLine(action, style, colour, static_cast<int16_t>(e.RunCount + 1));
  if (folded.size() > kScriptLineLength) return false;
  ++e.RunCount;
  Slot(e.RecordCursor).clear();
  --e.RecordCursor;
  Slot(e.RecordCursor) = folded;
  e.LastPoints = p;
  e.LastSlot = e.RecordCursor;
  e.LastLine = folded;
  return true;
}

// The item stands on its own line at RecordCursor; a new run may start from it.
void StartOver(int16_t action, const std::string& keyword, int16_t style, int16_t colour,
               const Points& p) {
  EngineState& e = Engine;
  e.RunStep = {};
  e.RunCount = 0;
  e.LastAction = action;
  e.LastKeyword = keyword;
  e.LastPoints = p;
  e.LastStyle = style;
  e.LastColour = colour;
  e.LastSlot = e.RecordCursor;
  e.LastLine = Slot(e.RecordCursor);
}

}  // namespace

void RecordCommand(int16_t action, int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2,
                   int16_t style, int16_t colour, const std::string& text) {
  EngineState& e = Engine;
  if (e.RecordingOn == 0 || KeywordNumber(action) == 0) return;
  // A script line cannot hold a line end: a text of such characters (the chart markers use the
  // glyphs of codes 10 to 17) stays on the screen but is not recorded, or the saved file would
  // break into pieces.
  if (action == kRecordText && text.find_first_of("\r\n") != std::string::npos) return;
  if (e.RecordCursor < 0) e.RecordCursor = 0;
  const bool follows = PreviousLineInPlace();
  ++e.RecordCursor;
  if (e.RecordCursor > Capacity()) {
    e.RecordCursor = Capacity();
    toolkit::MessageBox(state::DialogueText(kScriptFullText), state::kScriptFull);
    e.RecordingOn = 0;
    return;
  }

  Points p;
  ScreenToWorld(sx1, sy1, p[0], p[1]);
  ScreenToWorld(sx2, sy2, p[2], p[3]);

  // A line from where the previous line ended goes on in that line's style and colour.
  if (action == kRecordLine && follows && e.LastAction == kRecordLine && e.LastPoints[2] == p[0] &&
      e.LastPoints[3] == p[1]) {
    Slot(e.RecordCursor) = K(kLineToKeyword) + "," + R(p[2]) + "," + R(p[3]);
    StartOver(action, K(kLineToKeyword), style, colour, p);
    return;
  }

  std::string line = ItemLine(action, sx1, sx2, sy2, style, colour, text, p);
  if (line.size() > kScriptLineLength) line.resize(kScriptLineLength);
  Slot(e.RecordCursor) = line;
  if (follows && MayFold(action, style, colour) && FoldIntoRun(action, style, colour, p)) return;
  StartOver(action, K(KeywordNumber(action)), style, colour, p);
}

void ToggleRecording(int16_t& flag) {
  EngineState& e = Engine;
  if (e.RecordingOn == 0) {
    e.RecordingOn = 1;
    int16_t last = Capacity();
    while (last > 0 && Slot(last).empty()) --last;
    e.RecordCursor = last;
  } else {
    e.RecordingOn = 0;
  }
  flag = e.RecordingOn;
}

void StopRecording(int16_t& flag) {
  Engine.RecordingOn = 0;
  flag = Engine.RecordingOn;
}

void GetRecordCursor(int16_t& count) { count = Engine.RecordCursor; }

void TruncateScript(int16_t count) {
  EngineState& e = Engine;
  if (e.RecordingOn == 0 || count < 0 || count >= Capacity()) return;
  for (int16_t n = static_cast<int16_t>(count + 1); n <= Capacity(); ++n) Slot(n).clear();
  e.RecordCursor = count;
}

}  // namespace engine
