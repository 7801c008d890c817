// The single-line field editor in the character cells of the screen, and the number fields on
// top of it.
//
// Character classes: 0 takes everything; 1 refuses the characters that DOS names and script
// fields cannot hold; 2 takes only what a number is typed with (a comma counts as a point).
// A negative width is the fixed overwrite mode of forms: Left and Right end the edit.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// The last edited field: editing the same field again starts where the cursor was left.
struct FieldMemory {
  int16_t Column = -1;
  int16_t Width = 0;
  int16_t Position = 0;
};

extern FieldMemory Fields;
void ResetFieldEdit();

// Edits text in width cells from (row, column) until a command key other than the editing ones;
// that key's code is the exit code. Trailing blanks are removed; class 2 also removes leading
// ones and gives an empty text for "0".
void FieldEdit(int16_t row, int16_t column, int16_t width, int16_t characterClass,
               std::string& text, int16_t& exitCode);

// FieldEdit of a field that shows a proposed value (a name, a number, an answer): the first
// character typed before any cursor key replaces the whole proposal; after a cursor key the text
// is edited as in FieldEdit.
void ProposalEdit(int16_t row, int16_t column, int16_t width, int16_t characterClass,
                  std::string& text, int16_t& exitCode);

// Number fields in fixed overwrite mode, their value a proposal: edited again until the value lies
// in minimum..maximum, unless both bounds are 0.
void IntegerField(int16_t row, int16_t column, int16_t width, int16_t& value, int16_t minimum,
                  int16_t maximum, int16_t& exitCode);
void RealField(int16_t row, int16_t column, int16_t width, float& value, float minimum,
               float maximum, int16_t& exitCode);

// The value of the number at the start of a text, blanks ignored (0 when there is none).
double NumberValue(const std::string& text);

}  // namespace toolkit
