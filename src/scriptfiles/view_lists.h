// View lists and the slide show. A view list names up to 64 pictures (picture files in
// UserDirectory, named without their ".MSP"); the slide show puts them one after the other in
// the middle of the drawing area, waiting for a key, for some seconds, or not at all.
//
// View-list files (".VW") are plain text, one name per line, written with CR LF; the reader
// takes LF alone too, keeps the first 8 characters of a line without trailing blanks, gives an
// empty line its own entry and ignores lines after the 64th.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace scriptfiles {

constexpr int16_t ViewCapacity = 64;
constexpr size_t kViewNameLength = 8;
constexpr const char* kViewListExtension = ".VW";

struct ViewListState {
  std::array<std::string, ViewCapacity + 1> ViewList;  // entries 1..64; 0 is not used
};

extern ViewListState Views;
void ResetViewLists();

// The list editor on entries 1 to 64, 8 characters each.
void EditViewList();

// Replaces the list by the file's lines. result 0, or the number of the message shown: the file
// checks' numbers (the list then stays as it was) or a disk failure's number.
void LoadViewList(const std::string& directory, const std::string& name, int16_t& result);

// Saves the non-empty entries in UserDirectory under a name the user is asked for (name is the
// proposal; ".VW" is added unless it has it). result 0; 1 when the user gave up; otherwise the
// number of the message shown.
void SaveViewList(std::string& name, int16_t& result);

// The pause value: -1 wait for a key before each picture, 0 no wait, 1 to 60 seconds. The
// dialogue's OK keeps the choice, Cancel or Esc gives back the value it started with.
void ViewTimingDialog(int16_t& pause);

// Runs the show of the current list with the pause value. With -1, Space shows the next picture
// and Enter the one before; with 0 under the main menu's view item the show repeats until Esc.
// Esc at any wait ends the show. result 0, or the number of the message the picture loader
// showed for an entry it could not load (the show ends there), or -1 when Esc ended it. While
// the view item is active the caller rebuilds the main screen afterwards.
void ShowViews(int16_t pause, int16_t& result);

// The player's slide-show command with its list field and pause field: the list is the field in
// capitals with ".VW", read from UserDirectory unless it is listName already; a pause below 0 or
// above 60 becomes 1. result 0; 25 when the list cannot be read (listName is then kept); 26 when
// the show failed; -1 when Esc ended the show.
void PlaySlideShow(const std::string& listField, int16_t pauseField, std::string& listName,
                   int16_t& result);

}  // namespace scriptfiles
