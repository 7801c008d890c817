// Composing the picture the monitor shows from the adapter's state: the display page seen
// through the palette registers. Graphics modes give one image pixel per screen pixel; text mode
// gives 640 x 400 pixels, 80 x 25 cells of 8 x 16 with the ROM font, blinking and the cursor.
#pragma once

#include "platform/host/host.h"
#include "platform/video/video_state.h"

namespace platform {

// blinkVisible: whether blinking characters and the cursor are in their visible phase.
host::Frame ComposeFrame(const VideoState& video, bool blinkVisible);

// The scan lines first..last of a 16-line text cell that a cursor shape covers. Shapes come in
// the 8-line units of the CGA and are scaled as a VGA BIOS scales them; lines beyond 7 are taken
// as they are. False when the shape shows no cursor (start line with bit 5 set, or an end
// before the start).
bool CursorScanLines(uint8_t start, uint8_t end, int& first, int& last);

}  // namespace platform
