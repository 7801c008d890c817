// The text tables: every text the user sees is looked up here by table and number. The
// installation's text files fill them at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace state {

struct TextTables {
  std::array<std::string, 243> DialogueText;  // numbers 1..242
  std::array<std::string, 65> ErrorText;      // numbers 1..64
  std::array<std::string, 141> SetupText;     // numbers 1..140
  int16_t SetupTextLoaded = 0;                // 1 while the setup texts are in their table
};

extern TextTables Texts;

// Empties all three tables.
void ResetTextTables();

// The text of a number, empty outside the table.
const std::string& DialogueText(int number);
const std::string& ErrorText(int number);
const std::string& SetupText(int number);

}  // namespace state
