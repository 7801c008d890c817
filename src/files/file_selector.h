// The file selector: the one window in which every file the drawing program loads or saves is
// chosen. It lists the drives, then the sub-directories and the files of one directory that have
// the extension asked for, with a summary of their count, their bytes and the room left on the
// drive. The user walks the directory tree and changes drive inside the window; the selector
// only chooses a name, the caller opens the file.
//
// Device-driver files ("RDV", "VDV") are listed with the title line of each driver beside its
// name, in the wide form of the window.
#pragma once

#include <cstdint>
#include <string>

namespace files {

// directory (in/out): drive letter and ":", optionally "\" and a path; empty starts in
// StartDirectory. name (in/out): the current file name; on success the chosen name in capitals,
// base "." extension (base alone for a file without extension). extension: the filter, a
// three-letter extension or "*" for every file. title: the start of the title line.
// result 1 a file was chosen (directory holds the directory it was chosen in); 2 cancelled, or
// too little memory for the list (message 47): directory and name are then as they were.
void SelectFile(std::string& directory, std::string& name, const std::string& extension,
                const std::string& title, int16_t& result);

}  // namespace files
