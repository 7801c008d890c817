// Context help from TRCL_HLP.DIA in a framed window over the drawing area: a contents page
// (topic 0) whose lines 1..19 name topics 1..19, and the topics themselves.
//
// File format: a line "H" nn "=" text belongs to topic nn (characters 2 and 3 read as a
// decimal number), its shown text being characters 5..62 with trailing blanks removed; a line
// starting with ";" is a comment, an empty line is skipped. The lines of a topic stand
// together, topics in ascending order. The viewer reads the second and third characters of
// every line as a topic number, comments included: a number above the topic being read ends it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tools {

constexpr int16_t kHelpTopics = 20;  // topics 0..19
constexpr const char* kHelpFileName = "TRCL_HLP.DIA";

struct HelpState {
  // The 1-based byte position of each topic's first line in the file; 0 for a topic that does
  // not occur. Topic 0 starts at the start of the file.
  std::array<int32_t, kHelpTopics> HelpIndex{};
};

extern HelpState Help;
void ResetHelp();

// Indexes the help file of the current directory, once at start-up. A missing file (message 3)
// or a line of a wrong form (message 51) ends the program.
void BuildHelpIndex();

// The index of a help file's contents; false at the first line of a wrong form (the index then
// holds the topics before it).
bool IndexHelpText(const std::string& contents);

// Shows help from the given topic on until the user leaves the contents page; topic follows
// the topic shown. The file is read from StartDirectory. Too little string space (message 47)
// or a missing file shows nothing; a line of a wrong form shows message 51 and closes help.
// A topic without an entry in the index shows an empty page.
void HelpViewer(int16_t& topic);

}  // namespace tools
