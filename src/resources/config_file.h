// The configuration file TRACELIN.CFG: one record of 164 bytes in the current directory, holding
// the installation values of state::Config (little-endian 16-bit words, IEEE singles, strings
// padded with blanks).
#pragma once

#include <cstddef>
#include <cstdint>

namespace resources {

constexpr const char* kConfigFileName = "TRACELIN.CFG";
constexpr size_t kConfigRecordSize = 164;

// status 0: read into state::Config. 1: there is no configuration to read: the file is missing
// (no message), holds another version, is shorter than a record or is damaged (screen values
// that are not those of its adapter choice, a colour, device or port out of its range);
// state::Config is left as it was, and the start-up runs the setup dialog, which writes a new
// file.
void ReadConfig(int16_t& status);

// Derives the colours, checks the current drive (the check shows its own messages) and writes the
// record with the version of this program. status 0 when written; otherwise the number of the
// message already shown, and an old file is left as it was.
void WriteConfig(int16_t& status);

// MessageColour and ShadeColour1..4 from FrameColour, AccentColour and MaxColour.
void DeriveColours();

// The values an adapter choice 1..6 of the setup dialog gives: AdapterKind, the screen mode with
// its cells, planes, rows, colours and aspect, BackColour, TextMode, PanelSlot, the drawing-area
// bounds and the default palette. Any other choice changes nothing and gives false.
bool SetAdapterValues(int16_t choice);

}  // namespace resources
