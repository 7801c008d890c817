// The shipped text files hold a text for every dialogue and error number the program's sources
// name with a literal number: DialogueText(n), ErrorText(n), Texts.DialogueText[n] and the last
// argument of MessageBox(..., n); and for every message of the header of named message numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/dos/dos_drives.h"
#include "platform/machine.h"
#include "resources/text_files.h"
#include "state/text_tables.h"
#include "support/program_fixture.h"

namespace resources {

using state::DialogueText;
using state::ErrorText;
using state::Texts;
namespace {

// Where each number is used first, as "file:line".
using Uses = std::map<int, std::string>;

struct FoundNumbers {
  Uses dialogue;
  Uses error;
};

bool IsNameCharacter(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

// From an opening bracket at open: the top-level arguments up to the matching bracket, skipping
// string and character literals. Empty when the bracket is not closed.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (size_t at = open; at < text.size(); ++at) {
    const char character = text[at];
    if (character == '"' || character == '\'') {
      size_t end = at + 1;
      while (end < text.size() && text[end] != character) end += text[end] == '\\' ? 2 : 1;
      if (end >= text.size()) return {};
      arguments.back() += text.substr(at, end - at + 1);
      at = end;
      continue;
    }
    if (character == '(' || character == '[' || character == '{') {
      if (depth++ == 0) continue;
    } else if (character == ')' || character == ']' || character == '}') {
      if (--depth == 0) return arguments;
    } else if (character == ',' && depth == 1) {
      arguments.emplace_back();
      continue;
    }
    arguments.back() += character;
  }
  return {};
}

// The argument as a literal decimal number, or -1.
int LiteralNumber(const std::string& argument) {
  const size_t first = argument.find_first_not_of(" \t\r\n");
  const size_t last = argument.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return -1;
  const std::string digits = argument.substr(first, last - first + 1);
  if (digits.size() > 5) return -1;
  for (char character : digits) {
    if (!std::isdigit(static_cast<unsigned char>(character))) return -1;
  }
  return std::atoi(digits.c_str());
}

void ScanText(const std::string& text, const std::string& where, FoundNumbers& found) {
  struct Call {
    const char* name;
    Uses* uses;
    bool lastArgument;
  };
  const Call calls[] = {{"DialogueText", &found.dialogue, false},
                        {"ErrorText", &found.error, false},
                        {"MessageBox", &found.error, true}};
  for (const Call& call : calls) {
    const std::string name = call.name;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      if (at > 0 && IsNameCharacter(text[at - 1])) continue;
      size_t open = at + name.size();
      while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open]))) ++open;
      if (open >= text.size() || (text[open] != '(' && text[open] != '[')) continue;
      const std::vector<std::string> arguments = Arguments(text, open);
      if (arguments.empty()) continue;
      const int number = LiteralNumber(call.lastArgument ? arguments.back() : arguments.front());
      if (number < 0) continue;
      const auto line =
          1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
      call.uses->emplace(number, where + ":" + std::to_string(line));
    }
  }
}

// The named message numbers: each "constexpr int16_t kName = n;" line of the header.
void ScanMessageNumbers(const std::string& text, const std::string& where, FoundNumbers& found) {
  static const std::regex kNamed(R"(constexpr int16_t k\w+ = (\d+);)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNamed);
       it != std::sregex_iterator(); ++it) {
    const auto line = 1 + std::count(text.begin(), text.begin() + it->position(), '\n');
    found.error.emplace(std::stoi((*it)[1].str()), where + ":" + std::to_string(line));
  }
}

FoundNumbers ScanSources(const std::filesystem::path& sources) {
  FoundNumbers found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::string where = entry.path().lexically_relative(sources).string();
    ScanText(text, where, found);
    if (where == "state/message_numbers.h") ScanMessageNumbers(text, where, found);
  }
  return found;
}

TEST(ShippedTextsScanTest, FindsLiteralNumbersOfCallsOverSeveralLines) {
  FoundNumbers found;
  ScanText(
      "toolkit::MessageBox(name + \"(,\\\")\" + ')',\n    47);\n"
      "MessageBox(DialogueText(190) + base::NumberText(free), 48);\n"
      "state::Texts.DialogueText[ 12 ] + ErrorText(result) + ErrorText(5);\n"
      "MessageBox(extra, n); MyErrorText(6); DialogueText(k + 1);\n",
      "x.cpp", found);
  EXPECT_EQ(found.error, (Uses{{5, "x.cpp:4"}, {47, "x.cpp:1"}, {48, "x.cpp:3"}}));
  EXPECT_EQ(found.dialogue, (Uses{{12, "x.cpp:4"}, {190, "x.cpp:3"}}));
  ScanMessageNumbers("constexpr int16_t kA = 7;\n// kB = 8;\nconstexpr int16_t kC = 64;  // c\n",
                     "m.h", found);
  EXPECT_EQ(found.error.at(7), "m.h:1");
  EXPECT_EQ(found.error.count(8), 0u);
  EXPECT_EQ(found.error.at(64), "m.h:3");
}

class ShippedTextsTest : public testing_support::ProgramFixture {};

TEST_F(ShippedTextsTest, EveryNumberTheSourcesUseHasAText) {
  const std::filesystem::path top =
      std::filesystem::path(TEST_DATA_DIR "/../../..").lexically_normal();
  const std::filesystem::path install = top / "data" / "install";
  Start(0);
  platform::Config.drives[2].hostDirectory = install.string();
  platform::Config.drives[2].readOnly = true;
  platform::ResetDrives();
  // A file that is missing or holds a wrong line would end the program (or wait for a key that
  // never comes); try the readers where that can be seen first.
  ASSERT_EXIT(
      {
        ReadErrorFile();
        ReadDialogueFile();
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "")
      << "the shipped text files in " << install << " cannot be read";
  ReadErrorFile();
  ReadDialogueFile();

  const FoundNumbers found = ScanSources(top / "src");
  // The readers' and checks' own messages are among them, so the scan works on this tree.
  ASSERT_EQ(found.error.count(3), 1u);
  ASSERT_EQ(found.error.count(64), 1u);
  for (const auto& [number, where] : found.dialogue) {
    EXPECT_NE(DialogueText(number), "") << "dialogue text " << number << ", used at " << where;
  }
  for (const auto& [number, where] : found.error) {
    EXPECT_NE(ErrorText(number), "") << "error text " << number << ", used at " << where;
  }
}

}  // namespace
}  // namespace resources
