#include "engine/command_parser.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "base/basic_numbers.h"
#include "engine/coordinate_mapping.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"

namespace engine {

namespace {

constexpr int kFieldCount = 8;
constexpr int kLineToKeyword = 223;

// Keyword text and kind, in the order the keywords are tried; a text that two kinds share gives
// the first of them.
constexpr std::array<std::pair<int, int16_t>, 23> kKeywords = {{
    {222, Command::Line},      {217, Command::Paint},     {228, Command::Box},
    {211, Command::FilledBox}, {213, Command::Ellipse},   {230, Command::SetScale},
    {216, Command::SetWindow}, {210, Command::Arc},       {215, Command::SetColour},
    {214, Command::Clear},     {233, Command::SlideShow}, {212, Command::Include},
    {224, Command::Pause},     {221, Command::Chart},     {232, Command::SetFillMode},
    {218, Command::SetFont},   {226, Command::Text},      {229, Command::SetRotation},
    {231, Command::Stop},      {219, Command::TextSize},  {220, Command::Goto},
    {225, Command::Pie},       {227, Command::WaitKey},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A double that a single can hold, so that nothing read from a script becomes infinite.
double ToSingleRange(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  return value > kLargest ? kLargest : value < -kLargest ? -kLargest : value;
}

// Field n of the last parse as a single.
float FieldNumber(int n) {
  return static_cast<float>(ReadNumber(Engine.CommandFields[static_cast<size_t>(n)]));
}

// The step of a coordinate field: the number after its first "/", unless the "/" ends it.
float FieldStep(int n) {
  const std::string& field = Engine.CommandFields[static_cast<size_t>(n)];
  const size_t slash = field.find('/');
  if (slash == std::string::npos || slash + 1 >= field.size()) return 0;
  return static_cast<float>(ReadNumber(field.substr(slash + 1)));
}

// Up to eight fields; blanks at the start of each are skipped, but the last character of the
// line is always kept, so a line ending in a blank ends in a field of one blank.
void SplitFields(const std::string& line) {
  const size_t length = line.size();
  size_t p = 0;
  for (int n = 1; n <= kFieldCount; ++n) {
    while (p + 1 < length && line[p] == ' ') ++p;
    const size_t comma = p < length ? line.find(',', p) : std::string::npos;
    std::string& field = Engine.CommandFields[static_cast<size_t>(n)];
    if (comma == std::string::npos) {
      field = p < length ? line.substr(p) : std::string();
      return;
    }
    field = line.substr(p, comma - p);
    p = comma + 1;
  }
}

void NormaliseKeyword(std::string& keyword) {
  while (!keyword.empty() && keyword.back() == ' ') keyword.pop_back();
  for (char& c : keyword) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

int16_t KindOfKeyword(const std::string& keyword) {
  for (const auto& [text, kind] : kKeywords) {
    if (keyword == state::DialogueText(text)) return kind;
  }
  return 0;
}

bool Outside(float value, float low, float high) { return value < low || value > high; }
bool Outside(int16_t value, int16_t low, int16_t high) { return value < low || value > high; }

int16_t CheckColourField(int n) {
  return Outside(FieldInteger(n), 0, 16) ? state::kColourOrPatternInvalid : 0;
}

// The kind's checks, and the immediate effect of the scale, window and rotation commands.
// Returns the number of the message for a failed check, else 0.
int16_t CheckCommand() {
  EngineState& e = Engine;
  switch (e.CommandKind) {
    case Command::Line:
    case Command::Box:
      if (Outside(FieldInteger(7), 0, 8)) return state::kLineStyleOutOfRange;
      return CheckColourField(8);
    case Command::FilledBox:
    case Command::Arc: return CheckColourField(7);
    case Command::Ellipse:
      if (e.ArgX2 == 0 && e.ArgY2 == 0) return state::kEllipseWithoutRadii;
      return CheckColourField(7);
    case Command::Paint:
      return Outside(e.ArgX2, 0.0f, 16.0f) || e.ArgY2 < 0 ? state::kPaintValueInvalid : 0;
    case Command::SetScale:
      if (e.ArgX1 == 0) e.ArgX1 = 1;
      if (e.ArgY1 == 0) e.ArgY1 = 1;
      if (e.ArgX1 < 0 || e.ArgY1 < 0) return state::kNegativeScale;
      e.ScaleX = e.ArgX1;
      e.ScaleY = e.ArgY1;
      SetTransform(state::Run.PointerX, state::Run.PointerY);
      return 0;
    case Command::SetWindow:
      if (e.ArgX1 == 0 && e.ArgY1 == 0 && e.ArgX2 == 0 && e.ArgY2 == 0) {
        e.ArgX2 = static_cast<float>(state::Config.AreaRight - state::Config.AreaLeft);
        e.ArgY2 = static_cast<float>(state::Config.AreaBottom - state::Config.AreaTop);
      }
      if (e.ArgX2 <= e.ArgX1 || e.ArgY2 <= e.ArgY1) return state::kEmptyWorldWindow;
      e.WindowLeft = e.ArgX1;
      e.WindowBottom = e.ArgY1;
      e.WindowRight = e.ArgX2;
      e.WindowTop = e.ArgY2;
      SetTransform(state::Run.PointerX, state::Run.PointerY);
      return 0;
    case Command::SetColour:
      return Outside(e.ArgX1, 1.0f, 16.0f) ? state::kColourOrPatternInvalid : 0;
    case Command::Pause: return Outside(e.ArgX1, 1.0f, 60.0f) ? state::kPauseOutOfRange : 0;
    case Command::SetFillMode: return Outside(e.ArgX1, 1.0f, 3.0f) ? state::kFillModeOutOfRange : 0;
    case Command::Text:
      if (Outside(e.ArgX2, 0.0f, 16.0f)) return state::kColourOrPatternInvalid;
      return Outside(e.ArgY2, 0.0f, 4.0f) ? state::kTextSizeOutOfRange : 0;
    case Command::SetRotation: e.Rotation = e.ArgX1 * kPi / 180.0f; return 0;
    case Command::TextSize: return Outside(e.ArgX1, 1.0f, 4.0f) ? state::kTextSizeOutOfRange : 0;
    case Command::Goto:
      return Outside(e.ArgX1, 1.0f, static_cast<float>(e.ScriptCapacity)) ? state::kJumpOutOfRange
                                                                          : 0;
    case Command::Pie:
      if (Outside(FieldInteger(7), 0, 16)) return state::kPaintValueInvalid;
      return CheckColourField(8);
    default: return 0;
  }
}

bool TakesSteps(int16_t kind) {
  return (kind >= Command::Line && kind <= Command::Paint) || kind == Command::Arc;
}

// The digits of a number with the blanks between them left out, appended to text; returns how
// many there were.
size_t TakeDigits(const std::string& field, size_t& i, std::string& text) {
  size_t count = 0;
  for (;;) {
    while (i < field.size() && field[i] == ' ') ++i;
    if (i >= field.size() || !IsDigit(field[i])) return count;
    text += field[i++];
    ++count;
  }
}

void SkipBlanks(const std::string& field, size_t& i) {
  while (i < field.size() && field[i] == ' ') ++i;
}

}  // namespace

double ReadNumber(const std::string& field) {
  std::string mantissa;
  size_t i = 0;
  SkipBlanks(field, i);
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  size_t digits = TakeDigits(field, i, mantissa);
  SkipBlanks(field, i);
  if (i < field.size() && field[i] == '.') {
    mantissa += '.';
    ++i;
    digits += TakeDigits(field, i, mantissa);
  }
  if (digits == 0) return 0;

  // An exponent counts only with at least one digit: "1E" reads as 1.
  std::string exponent;
  SkipBlanks(field, i);
  if (i < field.size() &&
      (field[i] == 'E' || field[i] == 'e' || field[i] == 'D' || field[i] == 'd')) {
    size_t j = i + 1;
    SkipBlanks(field, j);
    std::string sign;
    if (j < field.size() && (field[j] == '+' || field[j] == '-')) sign = field[j++];
    std::string exponentDigits;
    if (TakeDigits(field, j, exponentDigits) > 0) exponent = "e" + sign + exponentDigits;
  }

  const std::string text = mantissa + exponent;
  double value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec == std::errc::result_out_of_range) {
    // Beyond a double: too large or too small; which one the mantissa and the exponent tell.
    double mantissaValue = 0;
    const auto m =
        std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), mantissaValue);
    const bool tooLarge = m.ec == std::errc::result_out_of_range ||
                          (mantissaValue != 0 && exponent.find('-') == std::string::npos);
    value = tooLarge ? std::numeric_limits<double>::max() : 0;
  }
  return ToSingleRange(negative ? -value : value);
}

int16_t FieldInteger(int n) {
  if (n < 1 || n > kFieldCount) return 0;
  return base::Cint(ReadNumber(Engine.CommandFields[static_cast<size_t>(n)]));
}

void ParseCommand(const std::string& line, int16_t lineNumber, int16_t& error) {
  EngineState& e = Engine;
  error = 1;
  e.CommandFields.fill(std::string());
  SplitFields(line);
  NormaliseKeyword(e.CommandFields[1]);

  if (e.CommandFields[1] == state::DialogueText(kLineToKeyword)) {
    e.ArgX2 = FieldNumber(2);
    e.ArgY2 = FieldNumber(3);
    e.CommandKind = Command::LineTo;
    error = 0;
    return;
  }

  e.ArgX1 = FieldNumber(2);
  e.ArgY1 = FieldNumber(3);
  e.ArgX2 = FieldNumber(4);
  e.ArgY2 = FieldNumber(5);
  e.CommandKind = KindOfKeyword(e.CommandFields[1]);
  const int16_t message = e.CommandKind == 0 ? state::kUnknownCommand : CheckCommand();
  if (message != 0) {
    toolkit::MessageBox(state::DialogueText(94) + base::NumberText(lineNumber), message);
    return;
  }

  if (TakesSteps(e.CommandKind)) {
    e.StepX1 = FieldStep(2);
    e.StepY1 = FieldStep(3);
    e.StepX2 = FieldStep(4);
    e.StepY2 = FieldStep(5);
    e.RepeatCount = FieldInteger(6);
  }
  error = 0;
}

}  // namespace engine
