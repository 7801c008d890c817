// The screen of the drawing program: the text screen, cells, frames, highlights and the saved
// screen areas.
//
// The whole user interface lives in the character cells of the graphics screen: texts are
// written through the video services, frames are drawn from the box-drawing characters (or, on
// the two-colour 640 x 200 screen, as pixel lines through the cell centres), highlights invert
// cell rectangles, and windows save the pixels they cover in one of two slots. Each slot holds
// its rectangle in two image buffers, the first 240 rows in the upper one and the rest in the
// lower one; slot 2's buffers are also the drawing area's undo snapshot.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/video/graphics.h"

namespace toolkit {

constexpr int kRowsPerBuffer = 240;

struct SavedAreaSlot {
  platform::PlanarImage upper;
  platform::PlanarImage lower;
};

struct ScreenState {
  // Entry 1 counts the automatically allocated areas; slot 1 uses entries 2..5, slot 2 entries
  // 6..9, each the corners x1, y1, x2, y2 (entry 0 is not used).
  std::array<int16_t, 10> SavedAreas{};
  std::array<SavedAreaSlot, 3> Slots;  // slots 1 and 2 (0 is not used)
};

extern ScreenState Screen;
void ResetScreen();

// Text mode TextMode, white on black, 80 x 25 cleared, cursor at the top left with its shape.
void SetTextScreen();

// Loads palette registers 0..MaxColour from the configuration's Palette (after a mode switch, or
// when video page 1 is shown or left).
void LoadPalette();

// The start column of a text centred on column 40: CINT(40 - length / 2).
int16_t CentredColumn(const std::string& text);

void ClearCells(int16_t left, int16_t top, int16_t right, int16_t bottom);
void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom);
void DrawRule(int16_t left, int16_t row, int16_t right);
void DrawColumnRule(int16_t column, int16_t top, int16_t bottom);
void InvertCells(int16_t left, int16_t top, int16_t right, int16_t bottom);
void ToggleMenuItem(int16_t item);

// Copies the pixel rectangle into a slot (0: the next automatic slot; a third one saves nothing).
void SaveArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t slot);
// Puts a saved rectangle back and releases its buffers (0: the last automatic slot).
void RestoreArea(int16_t slot);
// Releases a slot's buffers without putting them back.
void ReleaseArea(int16_t slot);

// The bytes a snapshot of the drawing area needs, and the start-up memory check: shows message
// 47 with dialogue text 191 and ends the program when the free memory is short.
int32_t RequiredMemory(bool withSnapshot);
void CheckMemory(bool withSnapshot);

}  // namespace toolkit
