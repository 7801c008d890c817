// The readers of the three text files that fill the text tables: TRCL_DIA.DIA (dialogue texts),
// TRCL_ERR.DIA (error messages) and TRCL_INI.DIA (the setup texts, held only while the title
// screen or the setup dialog runs). Each is read from the current directory through the DOS
// services.
//
// Line format. An empty line and a line starting with ";" are skipped. Any other line must be an
// entry: the file's key letter in capitals, a number field (characters 2-4, in the error file
// 2-3), "=" right after it, and the text (from character 6 to the end, in the error file
// characters 5-32), whose trailing blanks are removed and leading ones kept. The number field may
// start with blanks; it is read as a decimal number up to the first character that cannot
// continue one, and rounded; it must be above 0. A line with nothing after "=" sets the empty
// text. A line that is not an entry ends the program with the file's message: 52, 53, or 64 with
// "Error message file corrupted" (the error texts are then not, or not all, loaded).
//
// Every entry counts toward the table's limit, also one whose number has no place in the table
// (above 242, 64 or 140): such an entry is ignored. The first entry over the limit ends the
// reading without error; the rest of the file is not looked at. The last of several lines with
// one number wins.
//
// Lines may end in CR LF or in LF alone; a last line without an end is read too, and a DOS
// end-of-file mark (Ctrl+Z) ends the file.
//
// A missing file has been reported by the existence check (message 3 with its name) and ends the
// program; so does a file that exists and cannot be read (message 31 with its name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace resources {

// Where one file's fields lie and what it is called.
struct TextFileLayout {
  const char* fileName;
  char keyLetter;
  size_t separatorColumn;  // from 0: the "=" after the number field
  size_t longestText;      // characters taken after the separator
  int16_t formatMessage;   // the message of a line of a wrong form
};

extern const TextFileLayout kDialogueFile;
extern const TextFileLayout kErrorFile;
extern const TextFileLayout kSetupFile;

// Reads the lines of a file's contents into table, whose entries 1..size-1 are emptied first
// (entry 0 is not used; the limit of entries is size-1). 0, or layout.formatMessage at the first
// line of a wrong form (the table then holds the entries before it).
int16_t ReadTextEntries(const std::string& contents, const TextFileLayout& layout,
                        std::span<std::string> table);

// TRCL_DIA.DIA into DialogueText.
void ReadDialogueFile();

// TRCL_ERR.DIA into ErrorText.
void ReadErrorFile();

// TRCL_INI.DIA into SetupText, when the free string space less a reserve of 5000 bytes holds the
// 9520 bytes of the setup texts. Otherwise message 47 with dialogue text 190 and that free figure,
// and the setup texts stay unloaded. Sets Texts.SetupTextLoaded.
void ReadSetupFile();

// Empties SetupText and clears SetupTextLoaded.
void ReleaseSetupText();

}  // namespace resources
