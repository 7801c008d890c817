// The directory search of DOS (functions 4Eh and 4Fh) and the directory lines the programs list.
//
// FindFirst takes a pattern such as "C:\DRAW\*.OBY" and finds the directories and files of that
// directory whose names match it, attributes 30h: the entries "." and ".." first in a
// sub-directory (DOS keeps them there, not at the root), then the others in the order of their
// names. The names are taken when the search starts; FindNext gives them one by one, each as
// the host has it when it is given (as DOS reads a directory while it searches). Each entry
// found is written into the caller's line as the 39 columns of a directory line.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/dos/dos_drives.h"

namespace platform {

constexpr size_t kDirectoryLineLength = 39;

// line holds the pattern up to its first zero byte (callers may pad it with zeros). On success
// status is 0 and columns 0 to 38 of line hold the first entry's directory line; the rest of the
// line is kept. Otherwise line is unchanged and status is 3 (drive or directory not found),
// 2 (the pattern is not an 8.3 pattern) or 18 (nothing matches).
void FindFirst(std::string& line, int16_t& status);

// The next entry of the search FindFirst started; status 18 when there is none.
void FindNext(std::string& line, int16_t& status);

// DOS date and time words of a host time, in local time: 1980 to 2107, seconds in twos.
void DosDateTime(std::time_t time, uint16_t& date, uint16_t& clock);

// The 39 columns of the directory line of an entry with DOS date and time words.
std::string FormatDirectoryLine(const std::string& dosName, bool directory, int64_t size,
                                uint16_t date, uint16_t clock);

}  // namespace platform
