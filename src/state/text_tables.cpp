/*
 * Holds the three text tables in one object and looks texts up by number.
 */
#include "state/text_tables.h"

namespace state {

TextTables Texts;

namespace {

const std::string kNoText;

// Slot 0 is never handed out: a table of 65 slots answers 1 to 64, and other numbers give the
// shared empty text.
template <size_t N>
const std::string& Lookup(const std::array<std::string, N>& table, int number) {
  if (number < 1 || static_cast<size_t>(number) >= N) return kNoText;
  return table[static_cast<size_t>(number)];
}

}  // namespace

void ResetTextTables() { Texts = TextTables{}; }

const std::string& DialogueText(int number) { return Lookup(Texts.DialogueText, number); }
const std::string& ErrorText(int number) { return Lookup(Texts.ErrorText, number); }
const std::string& SetupText(int number) { return Lookup(Texts.SetupText, number); }

}  // namespace state
