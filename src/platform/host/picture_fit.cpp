#include "platform/host/picture_fit.h"

#include <algorithm>

namespace host {

namespace {

constexpr int kShapeWidth = 4;
constexpr int kShapeHeight = 3;
// A whole factor is kept while it fills at least this share (in percent) of the fitting width.
constexpr int kWholeFactorShare = 90;

}  // namespace

PictureRect FitPicture(int outWidth, int outHeight, int frameWidth, int frameHeight, bool smooth) {
  outWidth = std::max(outWidth, 1);
  outHeight = std::max(outHeight, 1);
  frameWidth = std::max(frameWidth, 1);
  frameHeight = std::max(frameHeight, 1);
  // The largest 4:3 picture the output holds.
  int width = std::min(outWidth, outHeight * kShapeWidth / kShapeHeight);
  if (!smooth) {
    const int factor = width / frameWidth;
    if (factor >= 1 && factor * frameWidth * 100 >= width * kWholeFactorShare) {
      width = factor * frameWidth;
    }
  }
  width = std::max(width, 1);
  const int height = std::clamp(width * kShapeHeight / kShapeWidth, 1, outHeight);
  return PictureRect{(outWidth - width) / 2, (outHeight - height) / 2, width, height};
}

int FramePixelAt(int position, int shown, int frame) {
  if (shown <= 0 || frame <= 0) return 0;
  const long scaled = static_cast<long>(std::clamp(position, 0, shown - 1)) * frame / shown;
  return static_cast<int>(scaled);
}

int ShownPixelOf(int index, int shown, int frame) {
  if (shown <= 0 || frame <= 0) return 0;
  index = std::clamp(index, 0, frame - 1);
  // The output pixels p with p * frame / shown == index run from ceil(index * shown / frame).
  const long first = (static_cast<long>(index) * shown + frame - 1) / frame;
  const long next = (static_cast<long>(index + 1) * shown + frame - 1) / frame;
  // A picture smaller than the frame shows some pixels not at all: the nearest one stands in.
  return static_cast<int>(std::min<long>((first + std::max(first, next - 1)) / 2, shown - 1));
}

}  // namespace host
