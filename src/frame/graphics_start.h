// Switching into the configured graphics mode.
#pragma once

namespace frame {

// Enters GraphicsMode; an adapter that cannot show it ends the program with message 50.
void StartGraphics();

}  // namespace frame
