// The line-by-line editor of string lists (the drawing script, the view list and like tables) in
// a framed area of the graphics screen: one field editor per line, paged, with lines inserted
// and deleted by Shift+Ins and Shift+Del and a question at Esc that can undo every change.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace toolkit {

// Edits lines 1..count of lines (entry 0 is not used; count is cut to the entries there are) in
// the cells (left, top) .. (right, bottom), each line at most width characters and at most
// right - left - 7. The title and dialogue text 192 head the area.
//
// While the main menu's item 12 is active, a non-empty line that does not begin with "*" must
// parse as a script line: a line the parser refuses (it shows its message) is edited again.
// Esc asks whether to keep the changes; the negative answer puts the lines back as they were,
// unless the free string space was too short for a copy. With less than 5000 bytes of string
// space count is cut to the last line in use.
// Checks a script line before the editor lets it go while the script item edits lines: the
// parser belongs to the engine, which sets this at start-up. It shows what is wrong and gives a
// non-zero error.
extern void (*LineCheckHook)(const std::string& line, int16_t lineNumber, int16_t& error);

void ListEditor(const std::string& title, std::span<std::string> lines, int16_t& count,
                int16_t width, int16_t left, int16_t top, int16_t right, int16_t bottom);

}  // namespace toolkit
