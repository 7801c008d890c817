// Where a window shows the screen picture: the monitor's 4:3 shape at the largest size that fits,
// letterboxed, and the exact way back from a window pixel to the screen pixel it shows.
//
// Sharp scaling gives every screen column the same number of window columns where it can: the
// largest whole factor of the picture is taken when it fills at least 90 % of the width that
// would fit; otherwise the picture fills the fitting size and nearest-neighbour picks the pixels.
// Smooth scaling always fills the fitting size.
#pragma once

namespace host {

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The picture shown for a frame of frameWidth x frameHeight pixels in an output of
// outWidth x outHeight pixels.
PictureRect FitPicture(int outWidth, int outHeight, int frameWidth, int frameHeight, bool smooth);

// The screen pixel that output pixel (column or row) position of a picture of shown pixels
// across shows for a frame of frame pixels across, clamped to the frame; and the output pixel in
// the middle of those that show screen pixel index. The sharp scaler draws with the first, so
// the two agree with what is on the window exactly.
int FramePixelAt(int position, int shown, int frame);
int ShownPixelOf(int index, int shown, int frame);

}  // namespace host
