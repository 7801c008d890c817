#include "apps/tracelin_batch/command_arguments.h"

#include <cstdlib>

namespace batch {

CommandArguments::CommandArguments(const std::vector<std::string>& arguments, std::string& error)
    : list_(arguments), error_(error) {}

bool CommandArguments::Value(std::string& out) {
  if (at_ + 1 >= list_.size()) {
    error_ = list_[at_] + " needs a value";
    return false;
  }
  out = list_[++at_];
  return true;
}

// A decimal number low to high, all of text.
bool CommandArguments::ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

bool CommandArguments::Choice(long high, int& out) {
  const std::string& option = list_[at_];
  std::string text;
  long number = 0;
  if (!Value(text)) return false;
  if (!ParseNumber(text, 1, high, number)) {
    error_ = option + " wants a number 1 to " + std::to_string(high);
    return false;
  }
  out = static_cast<int>(number);
  return true;
}

bool CommandArguments::Steps(long& out) {
  const std::string& option = list_[at_];
  std::string text;
  long number = 0;
  if (!Value(text)) return false;
  if (!ParseNumber(text, 1, 2000000000, number)) {
    error_ = option + " wants a positive number";
    return false;
  }
  out = number;
  return true;
}

bool CommandArguments::Operand(const char* command, const char* noun, std::string& operand) {
  const std::string& arg = list_[at_];
  if (!NoOption(command)) return false;
  if (!operand.empty()) {
    error_ = std::string(command) + " takes one " + noun;
    return false;
  }
  operand = arg;
  return true;
}

bool CommandArguments::Operands(const char* command, std::vector<std::string>& operands) {
  if (!NoOption(command)) return false;
  operands.push_back(list_[at_]);
  return true;
}

bool CommandArguments::NoOption(const char* command) {
  const std::string& arg = list_[at_];
  if (arg.empty() || arg[0] != '-') return true;
  error_ = "unknown option " + arg + " of " + command;
  return false;
}

}  // namespace batch
