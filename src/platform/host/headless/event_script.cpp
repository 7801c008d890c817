#include "platform/host/headless/event_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

using platform::kAltFlag;
using platform::kCapsLockFlag;
using platform::kCtrlFlag;
using platform::kLeftShiftFlag;
using platform::kNumLockFlag;

// How far a drag moves between two reports.
constexpr int kDragStep = 4;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ParseInt(const std::string& word, int& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || parsed < -1000000 || parsed > 1000000) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ModifierFlag(const std::string& name, uint8_t& flag) {
  const std::string lower = Lower(name);
  if (lower == "shift")
    flag = kLeftShiftFlag;
  else if (lower == "ctrl")
    flag = kCtrlFlag;
  else if (lower == "alt")
    flag = kAltFlag;
  else
    return false;
  return true;
}

bool ButtonBits(const std::string& name, int& bits) {
  const std::string lower = Lower(name);
  if (lower.empty() || lower == "left")
    bits = 1;
  else if (lower == "right")
    bits = 2;
  else if (lower == "both")
    bits = 3;
  else
    return false;
  return true;
}

// "Shift+F1", "Ctrl+Alt+Del", "a", "+", "Shift++".
bool ParseKey(const std::string& spec, ScriptStep& step) {
  uint8_t modifiers = 0;
  std::string rest = spec;
  for (;;) {
    const size_t plus = rest.find('+');
    if (plus == std::string::npos || plus == 0 || plus + 1 >= rest.size()) break;
    uint8_t flag = 0;
    if (!ModifierFlag(rest.substr(0, plus), flag)) break;
    modifiers |= flag;
    rest = rest.substr(plus + 1);
  }
  if (!platform::KeyByName(rest, step.key)) return false;
  // A shifted character ("A", "!") brings its Shift with it.
  if (rest.size() == 1) {
    bool shifted = false;
    platform::PcKey key;
    if (platform::KeyForCharacter(rest[0], key, shifted) && shifted) modifiers |= kLeftShiftFlag;
  }
  step.kind = ScriptStep::Kind::Key;
  step.modifiers = modifiers;
  return true;
}

void AddMove(std::vector<ScriptStep>& steps, int x, int y, int line) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::MouseMove;
  step.a = x;
  step.b = y;
  step.line = line;
  steps.push_back(step);
}

void AddButtons(std::vector<ScriptStep>& steps, int buttons, int line) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::MouseButtons;
  step.a = buttons;
  step.line = line;
  steps.push_back(step);
}

bool ParseLine(const std::string& raw, int line, std::vector<ScriptStep>& steps,
               std::string& problem) {
  std::string text = raw;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos || text[first] == '#') return true;
  text = text.substr(first);
  const size_t space = text.find_first_of(" \t");
  const std::string verb = Lower(text.substr(0, space));
  const std::string rest = space == std::string::npos ? "" : text.substr(space + 1);

  if (verb == "type") {
    for (char c : rest) {
      ScriptStep step;
      if (!ParseKey(std::string(1, c), step)) {
        problem = "cannot type the character '" + std::string(1, c) + "'";
        return false;
      }
      step.line = line;
      steps.push_back(step);
    }
    return true;
  }

  std::istringstream words(rest);
  std::vector<std::string> args;
  for (std::string word; words >> word;) {
    if (word[0] == '#') break;
    args.push_back(word);
  }
  std::vector<int> numbers;
  for (const std::string& arg : args) {
    int value = 0;
    if (ParseInt(arg, value)) numbers.push_back(value);
  }
  auto numeric = [&](size_t count) { return numbers.size() >= count && args.size() >= count; };

  ScriptStep step;
  step.line = line;
  if (verb == "key") {
    if (args.size() != 1 || !ParseKey(args[0], step)) {
      problem = "unknown key";
      return false;
    }
    steps.push_back(step);
  } else if (verb == "hold" || (verb == "release" && !args.empty())) {
    uint8_t flag = 0;
    if (args.size() != 1 || !ModifierFlag(args[0], flag)) {
      problem = "expected Shift, Ctrl or Alt";
      return false;
    }
    step.kind = ScriptStep::Kind::ShiftFlags;
    step.modifiers = flag;
    step.set = verb == "hold";
    steps.push_back(step);
  } else if (verb == "numlock" || verb == "capslock") {
    if (args.size() != 1 || (Lower(args[0]) != "on" && Lower(args[0]) != "off")) {
      problem = "expected on or off";
      return false;
    }
    step.kind = ScriptStep::Kind::ShiftFlags;
    step.modifiers = verb == "numlock" ? kNumLockFlag : kCapsLockFlag;
    step.set = Lower(args[0]) == "on";
    steps.push_back(step);
  } else if (verb == "move") {
    if (args.size() != 2 || !numeric(2)) {
      problem = "expected move X Y";
      return false;
    }
    AddMove(steps, numbers[0], numbers[1], line);
  } else if (verb == "mickeys") {
    if (args.size() != 2 || !numeric(2)) {
      problem = "expected mickeys DX DY";
      return false;
    }
    step.kind = ScriptStep::Kind::MouseMotion;
    step.a = numbers[0];
    step.b = numbers[1];
    steps.push_back(step);
  } else if (verb == "press") {
    int bits = 0;
    if (args.size() > 1 || !ButtonBits(args.empty() ? "" : args[0], bits)) {
      problem = "expected press [left|right|both]";
      return false;
    }
    AddButtons(steps, bits, line);
  } else if (verb == "release") {
    AddButtons(steps, 0, line);
  } else if (verb == "click") {
    int bits = 0;
    if (args.size() < 2 || args.size() > 3 || numbers.size() != 2 ||
        !ButtonBits(args.size() == 3 ? args[2] : "", bits)) {
      problem = "expected click X Y [left|right|both]";
      return false;
    }
    AddMove(steps, numbers[0], numbers[1], line);
    AddButtons(steps, bits, line);
    AddButtons(steps, 0, line);
  } else if (verb == "drag") {
    int bits = 0;
    if (args.size() < 4 || args.size() > 5 || numbers.size() != 4 ||
        !ButtonBits(args.size() == 5 ? args[4] : "", bits)) {
      problem = "expected drag X1 Y1 X2 Y2 [left|right|both]";
      return false;
    }
    const int x1 = numbers[0], y1 = numbers[1], x2 = numbers[2], y2 = numbers[3];
    AddMove(steps, x1, y1, line);
    AddButtons(steps, bits, line);
    // One step for the whole way, its moves worked out as they are taken.
    const int span = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    step.kind = ScriptStep::Kind::MouseDrag;
    step.x0 = x1;
    step.y0 = y1;
    step.a = x2;
    step.b = y2;
    step.c = std::max(1, (span + kDragStep - 1) / kDragStep);
    steps.push_back(step);
    AddButtons(steps, 0, line);
  } else if (verb == "tablet") {
    if (args.size() != 3 || !numeric(3)) {
      problem = "expected tablet X Y BUTTONS";
      return false;
    }
    step.kind = ScriptStep::Kind::Tablet;
    step.a = numbers[0];
    step.b = numbers[1];
    step.c = numbers[2];
    steps.push_back(step);
  } else if (verb == "wait") {
    if (args.size() != 1 || !numeric(1) || numbers[0] < 0) {
      problem = "expected wait TICKS";
      return false;
    }
    step.kind = ScriptStep::Kind::Wait;
    step.a = numbers[0];
    steps.push_back(step);
  } else if (verb == "pause") {
    if (args.size() != 1 || !numeric(1) || numbers[0] < 0) {
      problem = "expected pause MILLISECONDS";
      return false;
    }
    step.kind = ScriptStep::Kind::Pause;
    step.a = numbers[0];
    steps.push_back(step);
  } else if (verb == "shot") {
    if (args.size() != 1) {
      problem = "expected shot FILE.png";
      return false;
    }
    step.kind = ScriptStep::Kind::Shot;
    step.text = args[0];
    steps.push_back(step);
  } else if (verb == "printer") {
    size_t next = 0;
    step.a = 1;
    if (!args.empty() && Lower(args[0]).rfind("lpt", 0) == 0) {
      const std::string port = Lower(args[0]);
      if (port.size() != 4 || port[3] < '1' || port[3] > '3') {
        problem = "expected lpt1, lpt2 or lpt3";
        return false;
      }
      step.a = port[3] - '0';
      next = 1;
    }
    const std::string state = next < args.size() ? Lower(args[next]) : "";
    static const char* const kStates[] = {"ready", "offline", "paperout", "busy", "timeout"};
    step.b = -1;
    for (int s = 0; s < 5; ++s) {
      if (state == kStates[s]) step.b = s;
    }
    int count = 0;
    const bool timeout = step.b == 4;
    if (step.b < 0 ||
        (timeout && (next + 2 != args.size() || !ParseInt(args[next + 1], count) || count < 0)) ||
        (!timeout && next + 1 != args.size())) {
      problem = "expected printer [lptN] ready|offline|paperout|busy|timeout N";
      return false;
    }
    step.kind = ScriptStep::Kind::Printer;
    step.c = count;
    steps.push_back(step);
  } else if (verb == "quit") {
    step.kind = ScriptStep::Kind::Quit;
    steps.push_back(step);
  } else {
    problem = "unknown event '" + verb + "'";
    return false;
  }
  return true;
}

}  // namespace

bool ParseEventScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::string problem;
    if (!ParseLine(line, number, steps, problem)) {
      error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
  }
  return true;
}

bool EventSteps::Open(std::string text, std::string& error) {
  *this = EventSteps{};
  // Every line is checked now, its steps dropped at once.
  std::vector<ScriptStep> checked;
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string problem;
    checked.clear();
    if (!ParseLine(text.substr(start, end - start), number, checked, problem)) {
      error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
    start = end + 1;
  }
  text_ = std::move(text);
  return true;
}

void EventSteps::Fill() {
  while (at_ >= steps_.size() && offset_ < text_.size()) {
    steps_.clear();
    at_ = 0;
    const size_t end = std::min(text_.find('\n', offset_), text_.size());
    std::string problem;
    ParseLine(text_.substr(offset_, end - offset_), ++line_, steps_, problem);
    offset_ = end + 1;
  }
}

const ScriptStep* EventSteps::Current() {
  Fill();
  return at_ < steps_.size() ? &steps_[at_] : nullptr;
}

void EventSteps::Next() {
  if (at_ < steps_.size()) ++at_;
}

size_t EventSteps::Pending() const {
  std::vector<ScriptStep> rest;
  std::string error;
  if (offset_ < text_.size()) ParseEventScript(text_.substr(offset_), rest, error);
  return steps_.size() - at_ + rest.size();
}

void DragPoint(const ScriptStep& drag, int done, int& x, int& y) {
  const int64_t count = std::max(drag.c, 1);
  x = static_cast<int>(drag.x0 + (int64_t{drag.a} - drag.x0) * done / count);
  y = static_cast<int>(drag.y0 + (int64_t{drag.b} - drag.y0) * done / count);
}

std::vector<uint8_t> TabletPacket(int x, int y, int buttons) {
  x = std::clamp(x, 0, 16383);
  y = std::clamp(y, 0, 16383);
  return {static_cast<uint8_t>(0x80 | (buttons & 7)), static_cast<uint8_t>(x & 127),
          static_cast<uint8_t>(x >> 7), static_cast<uint8_t>(y & 127),
          static_cast<uint8_t>(y >> 7)};
}

}  // namespace host
