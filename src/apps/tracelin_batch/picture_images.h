// Pictures as the screen shows them and back: the colours of an adapter choice's screen, a
// picture through them into an RGB image, an RGB image matched to them, and a PDF page of an
// image in the monitor's proportions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/video/graphics.h"

namespace batch {

// The screen of an adapter choice: the configuration takes its values, and colours holds the RGB
// colour (0x00RRGGBB) of each colour number 0 to MaxColour as the program's palette shows it.
struct Screen {
  int16_t adapter = 1;
  int16_t mode = 18;
  int planes = 4;
  int width = 640, height = 480;  // pixels of the whole screen
  std::vector<uint32_t> colours;
};
Screen ScreenOf(int16_t adapter);

// The adapter choice whose screen has the BIOS mode; 0 when none has.
int16_t AdapterOfMode(int16_t mode);

// The picture as the screen shows it once loaded: its planes converted to the screen's.
host::Frame ShownPicture(const platform::PlanarImage& picture, const Screen& screen);

// Each pixel of the image becomes the screen colour nearest to it (squared RGB distance, ties to
// the lower number); with dither the difference is spread onto the neighbours still to come.
platform::PlanarImage MatchedPicture(const host::Frame& image, const Screen& screen, bool dither);

// One page of the image at 8 inches wide (or 10 inches high when it would be taller), each
// pixel stretched in y so that the screen's pixels keep the monitor's 4:3 proportions, drawn
// with the nearest pixel rather than blurred. False when the file cannot be written.
bool WritePicturePdf(const std::string& path, const host::Frame& image, const Screen& screen);

}  // namespace batch
