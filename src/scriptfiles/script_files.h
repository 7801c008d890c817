// Drawing scripts on disk: plain text files with the extension ".OBY", one script line per text
// line. There is no header, count or version mark, so any saved drawing can also be included in
// another by the player's include command, which reads the same format.
//
// Lines are written with CR LF; the reader accepts LF alone too, reads a last line that has no
// end, and stops at a DOS end-of-file mark (Ctrl+Z). A line read into the script keeps its first
// 56 characters without trailing blanks, and an empty line keeps its slot, so line numbers in the
// file are slot numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scriptfiles {

constexpr const char* kScriptExtension = ".OBY";

// The text lines of a script file's contents, without their line ends.
std::vector<std::string> ScriptFileLines(const std::string& contents);

// Reads directory "\" name into its text lines. Gives the DOS status (0 read).
int16_t ReadScriptFile(const std::string& directory, const std::string& name,
                       std::vector<std::string>& lines);

// Replaces the script by the file's lines. result 0, or the number of the message shown: the file
// checks' numbers (the script then stays as it was), 47 when the free string space cannot hold a
// full script (the script is left empty), or a disk failure's number. Lines beyond the script's
// capacity are ignored. Recording state is left alone: the caller switches recording off.
void LoadScript(const std::string& directory, const std::string& name, int16_t& result);

// The bytes a save of the script may need, for the free-space check before it is written.
int32_t ScriptFileEstimate();

// Writes the non-empty slots in slot order, CR LF after each, to directory "\" name, replacing
// an existing file only once the new one is written in full. No questions: the caller has chosen
// and checked the name. result 0, or the number of the message shown.
void WriteScript(const std::string& directory, const std::string& name, int16_t& result);

// Saves the script in UserDirectory under a name the user is asked for (name is the proposal):
// the save checks add ".OBY" unless the name has it, check the name and the drive, ask before an
// existing file is replaced and check the room for ScriptFileEstimate. name comes back as typed
// and completed. result 0; 1 when the user gave up; otherwise the number of the message shown.
void SaveScript(std::string& name, int16_t& result);

}  // namespace scriptfiles
