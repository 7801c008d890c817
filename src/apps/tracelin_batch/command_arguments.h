// The arguments after a batch command's name, read in turn: options, their values and the files
// the command works on. A reader that gives false has left a usage error in error.
#pragma once

#include <string>
#include <vector>

namespace batch {

class CommandArguments {
 public:
  CommandArguments(const std::vector<std::string>& arguments, std::string& error);

  bool More() const { return at_ < list_.size(); }
  void Next() { ++at_; }
  const std::string& Current() const { return list_[at_]; }

  // The value after the current option, which it steps over.
  bool Value(std::string& out);
  // A value 1 to high after the current option.
  bool Choice(long high, int& out);
  // A number of lines to play, after the current option.
  bool Steps(long& out);
  // The current argument when it is no option of the command: the one file (a noun) it works on.
  bool Operand(const char* command, const char* noun, std::string& operand);
  // The current argument when it is no option of the command: one more of the files it works on.
  bool Operands(const char* command, std::vector<std::string>& operands);

 private:
  // False (the error left) when the current argument looks like an option.
  bool NoOption(const char* command);
  static bool ParseNumber(const std::string& text, long low, long high, long& value);

  const std::vector<std::string>& list_;
  std::string& error_;
  size_t at_ = 0;
};

}  // namespace batch
