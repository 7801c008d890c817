// The print settings: where a printed picture goes on the paper, how many printer dots a picture
// pixel takes, the number page printers get once per job, and the two choices of the picture
// writer (whole area or a dragged frame, one plane or all) that the same dialogue sets.
//
// Every run starts from the defaults; nothing here is kept in the configuration. The dots per
// pixel and the device type live with the raster driver values in output::DeviceOutput, the
// picture writer's choices in output::Pictures.
#pragma once

#include <cstdint>

namespace output {

struct PrintSettingsState {
  float PrintWidth = 8.0f;          // paper width in inches, for the horizontal placement
  int16_t WidthInCentimetres = 0;   // 1: the dialogue shows the width in centimetres
  int16_t HorizontalPlacement = 2;  // 1 left, 2 centred, 3 right
  int16_t VerticalPlacement = 2;    // 1 top, 2 centred, 3 bottom (page printers)
  int16_t PageSetting = 1;          // 1 to 99, sent to page printers once per job
};

extern PrintSettingsState PrintSettings;
void ResetPrintSettings();

// The start-up: every setting to its default, then the current raster driver's device type and
// dots per pixel when one is named and can be read (a driver that cannot be read has shown its
// message and leaves the defaults).
void InitPrintSettings();

// The settings window of the picture item. OK keeps the changes, Cancel (or Esc) puts every
// setting back as it was, the width and its unit included.
void PrintSettingsDialog();

}  // namespace output
