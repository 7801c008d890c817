#include "platform/host/picture_fit.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Sharp pictures take a whole factor while it fills 90 % of the fitting width, else fill it;
// smooth ones always fill it; both keep 4:3 and stand in the middle.
TEST(PictureFit, LargestFourByThreePictureLetterboxed) {
  struct Case {
    int outW, outH, frameW, frameH;
    bool smooth;
    PictureRect expected;
  } cases[] = {
      {640, 480, 640, 480, false, {0, 0, 640, 480}},
      {1366, 768, 640, 350, false, {171, 0, 1024, 768}},  // 640 would be 62 % of 1024
      {1366, 768, 640, 350, true, {171, 0, 1024, 768}},
      {1300, 1000, 640, 200, false, {10, 20, 1280, 960}},   // twice, at 98 %
      {1920, 1080, 640, 480, false, {240, 0, 1440, 1080}},  // twice would be 89 %
      {1400, 1050, 640, 480, false, {60, 45, 1280, 960}},   // twice, at 91 %
      {1400, 1050, 640, 480, true, {0, 0, 1400, 1050}},
      {800, 2000, 640, 400, false, {0, 700, 800, 600}},  // tall: the width limits
      {500, 300, 640, 480, false, {50, 0, 400, 300}},    // smaller than one
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.outW, c.outH, c.frameW, c.frameH, c.smooth);
    EXPECT_EQ(r.x, c.expected.x) << c.outW << "x" << c.outH << (c.smooth ? " smooth" : "");
    EXPECT_EQ(r.y, c.expected.y) << c.outW << "x" << c.outH << (c.smooth ? " smooth" : "");
    EXPECT_EQ(r.width, c.expected.width) << c.outW << "x" << c.outH << (c.smooth ? " smooth" : "");
    EXPECT_EQ(r.height, c.expected.height)
        << c.outW << "x" << c.outH << (c.smooth ? " smooth" : "");
  }
}

// The pointer's way back: the window pixel chosen for a screen pixel shows that screen pixel,
// and every screen pixel is shown by some window pixel, at enlarging and shrinking sizes alike.
TEST(PictureFit, ShownPixelOfShowsThatPixel) {
  const int sizes[][2] = {{1024, 640}, {768, 350}, {960, 200}, {1280, 640}, {300, 640}};
  for (const auto& [shown, frame] : sizes) {
    for (int index = 0; index < frame; ++index) {
      const int position = ShownPixelOf(index, shown, frame);
      if (shown >= frame) {
        EXPECT_EQ(FramePixelAt(position, shown, frame), index) << shown << " " << frame;
      }
      EXPECT_GE(position, 0);
      EXPECT_LT(position, shown);
    }
    EXPECT_EQ(FramePixelAt(-5, shown, frame), 0);
    if (shown >= frame) {
      EXPECT_EQ(FramePixelAt(shown + 5, shown, frame), frame - 1);
    }
  }
  // Each screen pixel of a whole factor is shown by equally many window pixels, and the chosen
  // one is in their middle.
  EXPECT_EQ(ShownPixelOf(10, 1280, 640), 20);
  EXPECT_EQ(ShownPixelOf(10, 1920, 640), 31);
}

}  // namespace
}  // namespace host
