#include "toolkit/screen.h"

#include <string>

#include "base/basic_numbers.h"
#include "platform/machine.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"

namespace toolkit {

ScreenState Screen;

void ResetScreen() { Screen = ScreenState{}; }

namespace {

using state::Config;

// Code page 437 box-drawing characters.
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kVertical = static_cast<char>(179);

bool PixelFrames() { return state::Run.CurrentMode == 6; }

// The centre of a cell edge coordinate, as the pixel frames of the 640 x 200 screen use it.
int CellCentre(int16_t cell, int16_t size) { return base::Cint((cell + 0.5) * size); }

void WriteCharacter(int16_t row, int16_t column, unsigned char code) {
  platform::WriteText(row, column, std::string(1, static_cast<char>(code)));
}

}  // namespace

int16_t CentredColumn(const std::string& text) {
  return base::Cint(40 - static_cast<double>(text.size()) / 2);
}

void LoadPalette() {
  for (int16_t colour = 0; colour <= Config.MaxColour && colour < 16; ++colour) {
    platform::SetPaletteRegister(colour, Config.Palette[static_cast<size_t>(colour)]);
  }
}

void SetTextScreen() {
  state::Run.CurrentMode = Config.TextMode;
  int16_t failed = 0;
  platform::SetVideoMode(Config.TextMode, failed);
  platform::SetColours(15, 0);
  ClearCells(0, 0, 79, 24);
  platform::SetCursor(0, 0);
  platform::RestoreCursorShape();
}

void ClearCells(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  platform::ScrollUp(left, top, right, bottom, 0);
}

void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (PixelFrames()) {
    platform::DrawBox(CellCentre(left, Config.CellWidth), CellCentre(top, Config.CellHeight),
                      CellCentre(right, Config.CellWidth), CellCentre(bottom, Config.CellHeight),
                      Config.ShadeColour1);
    return;
  }
  const auto inner = static_cast<size_t>(right > left + 1 ? right - left - 1 : 0);
  const std::string rule(inner, kHorizontal);
  platform::WriteText(
      top, left,
      std::string(1, static_cast<char>(218)) + rule + std::string(1, static_cast<char>(191)));
  for (int16_t row = static_cast<int16_t>(top + 1); row < bottom; ++row) {
    WriteCharacter(row, left, static_cast<unsigned char>(kVertical));
    WriteCharacter(row, right, static_cast<unsigned char>(kVertical));
  }
  platform::WriteText(
      bottom, left,
      std::string(1, static_cast<char>(192)) + rule + std::string(1, static_cast<char>(217)));
}

void DrawRule(int16_t left, int16_t row, int16_t right) {
  if (PixelFrames()) {
    const int y = CellCentre(row, Config.CellHeight);
    platform::DrawLine(CellCentre(left, Config.CellWidth), y, CellCentre(right, Config.CellWidth),
                       y, Config.ShadeColour1);
    return;
  }
  const auto inner = static_cast<size_t>(right > left + 1 ? right - left - 1 : 0);
  platform::WriteText(row, left,
                      std::string(1, static_cast<char>(195)) + std::string(inner, kHorizontal) +
                          std::string(1, static_cast<char>(180)));
}

void DrawColumnRule(int16_t column, int16_t top, int16_t bottom) {
  if (PixelFrames()) {
    const int x = CellCentre(column, Config.CellWidth);
    platform::DrawLine(x, CellCentre(top, Config.CellHeight), x,
                       CellCentre(bottom, Config.CellHeight), Config.ShadeColour1);
    return;
  }
  WriteCharacter(top, column, 194);
  for (int16_t row = static_cast<int16_t>(top + 1); row < bottom; ++row) {
    WriteCharacter(row, column, static_cast<unsigned char>(kVertical));
  }
  WriteCharacter(bottom, column, 193);
}

void InvertCells(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const int x1 = left * Config.CellWidth;
  const int y1 = top * Config.CellHeight;
  int x2 = right * Config.CellWidth;
  int y2 = bottom * Config.CellHeight;
  if (right > 78) --x2;
  if (bottom < 3) --y2;
  HidePointer();
  platform::PlanarImage image;
  platform::GetImage(x1, y1, x2, y2, image);
  platform::PutImage(x1, y1, image, platform::PutAction::Complement);
}

void ToggleMenuItem(int16_t item) {
  if (item == 0) return;
  InvertCells(static_cast<int16_t>(5 * item - 5), 0, static_cast<int16_t>(5 * item), 1);
}

void SaveArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t slot) {
  if (slot == 0) {
    ++Screen.SavedAreas[1];
    if (Screen.SavedAreas[1] > 2) return;
    slot = Screen.SavedAreas[1];
  }
  if (slot < 1 || slot > 2) return;
  const int base = 4 * slot - 2;
  Screen.SavedAreas[base] = x1;
  Screen.SavedAreas[base + 1] = y1;
  Screen.SavedAreas[base + 2] = x2;
  Screen.SavedAreas[base + 3] = y2;
  HidePointer();
  SavedAreaSlot& buffers = Screen.Slots[slot];
  if (y2 - y1 + 1 > kRowsPerBuffer) {
    platform::GetImage(x1, y1, x2, y1 + kRowsPerBuffer - 1, buffers.upper);
    platform::GetImage(x1, y1 + kRowsPerBuffer, x2, y2, buffers.lower);
  } else {
    platform::GetImage(x1, y1, x2, y2, buffers.upper);
    buffers.lower = platform::PlanarImage{};
  }
}

void RestoreArea(int16_t slot) {
  if (slot == 0) {
    --Screen.SavedAreas[1];
    if (Screen.SavedAreas[1] > 1) return;
    slot = static_cast<int16_t>(Screen.SavedAreas[1] + 1);
  }
  if (slot < 1 || slot > 2) return;
  const int base = 4 * slot - 2;
  const int x1 = Screen.SavedAreas[base];
  const int y1 = Screen.SavedAreas[base + 1];
  // The pointer is drawn by exclusive-or: restoring under it would leave its image behind.
  HidePointer();
  SavedAreaSlot& buffers = Screen.Slots[slot];
  platform::PutImage(x1, y1, buffers.upper, platform::PutAction::Replace);
  if (buffers.lower.height > 0) {
    platform::PutImage(x1, y1 + kRowsPerBuffer, buffers.lower, platform::PutAction::Replace);
  }
  ReleaseArea(slot);
}

void ReleaseArea(int16_t slot) {
  if (slot < 1 || slot > 2) return;
  Screen.Slots[slot] = SavedAreaSlot{};
}

int32_t RequiredMemory(bool withSnapshot) {
  int32_t required = 20000;
  if (withSnapshot) {
    const double bytes = static_cast<double>(Config.AreaRight - Config.AreaLeft + 1) *
                             Config.PlaneCount * (Config.AreaBottom - Config.AreaTop + 1) / 8.0 +
                         4.0;
    required += base::Clng(bytes) + 16384;
  }
  return required;
}

void CheckMemory(bool withSnapshot) {
  const int32_t free = platform::FreeArrayMemory();
  if (free >= RequiredMemory(withSnapshot)) return;
  MessageBox(state::DialogueText(191) + base::NumberText(free), state::kNotEnoughMemory);
  state::EndProgram();
}

}  // namespace toolkit
