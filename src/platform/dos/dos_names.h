// DOS 8.3 names and search patterns.
//
// A name is a base of 1 to 8 characters, optionally followed by a point and an extension of at
// most 3 characters, all of them characters DOS allows in names. Letter case does not matter: DOS
// keeps names in capitals. A search pattern has the same form with "?" standing for any character
// and "*" for the rest of its field, compared field by field as DOS compares the blank-padded
// eleven characters of a directory entry.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// The eleven characters of a name or pattern: the base padded with blanks to 8, then the
// extension padded to 3.
using NameFields = std::array<char, 11>;

// Whether a character may stand in a DOS name. Only printable ASCII is taken: host names are
// not in code page 437.
bool IsDosNameCharacter(char character);

// Whether name is a valid 8.3 name (without wildcards). "." and ".." are not names.
bool IsValidDosName(std::string_view name);

// The name in capitals, as DOS writes it.
std::string UpperDosName(std::string_view name);

// The fields of a search pattern, "*" turned into "?" up to the end of its field. False when the
// pattern is not an 8.3 name with wildcards (empty, too long, two points, a bad character).
bool PatternFields(std::string_view pattern, NameFields& fields);

// Whether a DOS name matches a pattern's fields; "?" matches any character or a blank. The
// entries "." and ".." are matched as DOS keeps them: the points in the base, no extension.
bool MatchesPattern(const NameFields& pattern, std::string_view name);

}  // namespace platform
