// Whole-file operations on the DOS drives for the programs' file formats.
//
// Every path goes through ResolvePath, so files stay on their drives and names are 8.3 names;
// new files get their names in capitals. Contents are bytes as they are on the disk (text files
// in code page 437), with no conversion. A file that is written is written in full beside the old
// one, flushed to the disk and then renamed over it, so a failed write leaves the old file as it
// was. A drive marked absent refuses everything with 21; a read-only drive refuses changes with 19.
//
// Status numbers are DOS error codes: 0 done, 2 file not found, 3 path not found, 5 access
// denied (a directory, a link leading out of the drive, a file that exists where it must not),
// 15 invalid drive, 17 not the same drive, 19 write-protected, 21 not ready, 29 write fault,
// 30 read fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS editors close a text file with Ctrl+Z; a reader stops there.
constexpr char kEndOfFileMark = '\x1A';

// Reads a file whole, or its first limit bytes when it is longer: no file of this system comes
// near the default, so a larger one is not one of ours and only its start is looked at, which
// keeps what a reader holds bounded by what it keeps, not by the size of the file.
constexpr size_t kReadLimit = size_t{16} << 20;
int16_t ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                      size_t limit = kReadLimit);
int16_t ReadWholeFile(const std::string& path, std::string& bytes, size_t limit = kReadLimit);

// Creates or replaces the file.
int16_t WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
int16_t WriteWholeFile(const std::string& path, const std::string& bytes);

// Replacing a host file whole, the one way every writer of the programs does it: the new
// contents go into a file beside it (a point name, so no DOS name), reach the disk, take the old
// file's mode and are renamed over it; any failure removes the new file and leaves the old one.
// fill writes the contents, into the open descriptor or by the temporary's path.
enum class Replacement { Done, NotCreated, NotWritten, NotRenamed };
constexpr const char* kTemporaryPrefix = ".tlw-";
Replacement ReplaceHostFile(
    const std::string& hostPath,
    const std::function<bool(int descriptor, const std::string& temporary)>& fill);
Replacement ReplaceHostFile(const std::string& hostPath, std::string_view bytes);

// Removes the temporaries of ReplaceHostFile that a program killed while writing left in
// directory (and its subdirectories down to depth): only files of exactly their naming whose
// process is gone. ReplaceHostFile does it for the target's directory; the programs do it for
// their drives at start.
void RemoveStaleTemporaries(const std::string& directory, int depth);

// The same for the directory of hostPath, once a run: ReplaceHostFile calls it before it writes
// there. A program about to start many jobs that write into one directory calls it first, so
// that the jobs, made from it, do not each look through the directory again.
void RemoveStaleTemporariesBeside(const std::string& hostPath);

// Adds a line at the end of a host file (a log), creating it when it does not exist; a link in
// its place is not followed. False when it cannot be written.
bool AppendHostLine(const std::string& hostPath, const std::string& line);

// Adds bytes at the end of the file, creating it when it does not exist.
int16_t AppendToFile(const std::string& path, const std::string& bytes);

int16_t DeleteFile(const std::string& path);

// Renames or moves a file or directory within one drive; the new name must not exist.
int16_t RenameFile(const std::string& from, const std::string& to);

// Whether path is an existing file (not a directory).
bool FileExists(const std::string& path);

// The size of an existing file in bytes.
int16_t FileSize(const std::string& path, int64_t& size);

}  // namespace platform
