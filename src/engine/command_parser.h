// The parser of drawing-script lines.
//
// A line is up to eight fields separated by ","; field 1 is the keyword, matched in upper case
// against dialogue texts 210..233, so the command language follows the installation's language.
// There is no quoting: a comma always ends a field. Numbers are read from the longest leading
// part of a field that forms a decimal number; coordinate fields 2..5 may carry a step after a
// "/" ("100/12.5").
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The number a field reads as: its longest leading part that forms a decimal number (sign,
// digits, point and fraction, exponent), blanks inside skipped; 0 when there is none.
double ReadNumber(const std::string& text);

// Field n (1..8) of the last parse read as a number and rounded, halves to even.
int16_t FieldInteger(int n);

// Parses the line into the parse result of Engine (CommandKind, ArgX1..ArgY2, steps,
// RepeatCount, CommandFields). SetScale and SetWindow take effect here (SetTransform with the
// pointer's pixel), SetRotation stores Rotation. A failed check or an unknown keyword shows its
// message with dialogue text 94 and the line number, and leaves error 1 with the parse result
// partly filled; success leaves error 0.
void ParseCommand(const std::string& line, int16_t lineNumber, int16_t& error);

}  // namespace engine
