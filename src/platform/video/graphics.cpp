// The graphics library works directly on the byte-per-pixel pages of the video memory. Planar
// images are converted to and from those bytes eight pixels at a time. Flood fills run over
// horizontal runs with an explicit stack and a mark per pixel, so that what was painted never
// decides what belongs to the region.
#include "platform/video/graphics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/video/graphics_observer.h"
#include "platform/video/video_state.h"

namespace platform {

GraphicsState Graphics;

namespace {

GraphicsObserver* Observer = nullptr;

// The runs a flood fill painted, gathered only while an observer listens.
std::vector<FillRun> FilledRuns;

// Lines whose ends lie far off the screen still need exact arithmetic at their first visible
// step: 2 x step x length can exceed 64 bits for 32-bit coordinates.
__extension__ typedef __int128 WideInt;

bool OnScreen() {
  if (Graphics.screenMode == 0 || !Video.info.graphics) return false;
  if (Video.info.mode != Graphics.screenMode) return false;
  if (Video.drawingPage < 0 || Video.drawingPage >= Video.info.pages) return false;
  return Video.pixels[Video.drawingPage].size() ==
         static_cast<size_t>(Graphics.width) * static_cast<size_t>(Graphics.height);
}

bool ViewEmpty() {
  return Graphics.viewLeft > Graphics.viewRight || Graphics.viewTop > Graphics.viewBottom;
}

bool CanDraw() { return OnScreen() && !ViewEmpty(); }

bool InView(int64_t x, int64_t y) {
  return x >= Graphics.viewLeft && x <= Graphics.viewRight && y >= Graphics.viewTop &&
         y <= Graphics.viewBottom;
}

uint8_t* Pixels() { return Video.pixels[Video.drawingPage].data(); }

uint8_t Masked(int colour) { return static_cast<uint8_t>(colour & (Graphics.colours - 1)); }

size_t At(int64_t x, int64_t y) {
  return static_cast<size_t>(y) * static_cast<size_t>(Graphics.width) + static_cast<size_t>(x);
}

// Only a drawing on the page being shown changes what can be seen.
void NoteDrawn() {
  if (Video.drawingPage == Video.displayPage) TouchVideo();
}

// The cross offset floor((2 step across + length) / (2 length)) of a line's step and its
// remainder; in 64 bits unless the product needs more, as only lines far off the screen do.
void CrossOffset(int64_t step, int64_t across, int64_t length, int64_t& offset,
                 int64_t& remainder) {
  const int64_t twoLength = 2 * length;
  int64_t product = 0;
  int64_t numerator = 0;
  if (!__builtin_mul_overflow(2 * step, across, &product) &&
      !__builtin_add_overflow(product, length, &numerator)) {
    offset = numerator / twoLength;
    remainder = numerator % twoLength;
    return;
  }
  const WideInt wide = WideInt{2} * step * across + length;
  offset = static_cast<int64_t>(wide / twoLength);
  remainder = static_cast<int64_t>(wide % twoLength);
}

bool StyleBit(uint16_t style, int64_t step) { return ((style >> (15 - (step & 15))) & 1) != 0; }

// Draws count pixels from (x, y) in unit steps (dx, dy), the style running on from index.
void StyledRun(int64_t x, int64_t y, int dx, int dy, int64_t count, int64_t index, uint8_t colour,
               uint16_t style) {
  if (count <= 0) return;
  // The steps whose moving coordinate lies in the viewport; the other coordinate is fixed.
  int64_t first = 0;
  int64_t last = count - 1;
  const int64_t start = dx != 0 ? x : y;
  const int step = dx != 0 ? dx : dy;
  const int64_t low = dx != 0 ? Graphics.viewLeft : Graphics.viewTop;
  const int64_t high = dx != 0 ? Graphics.viewRight : Graphics.viewBottom;
  const int64_t fixed = dx != 0 ? y : x;
  const int64_t fixedLow = dx != 0 ? Graphics.viewTop : Graphics.viewLeft;
  const int64_t fixedHigh = dx != 0 ? Graphics.viewBottom : Graphics.viewRight;
  if (fixed < fixedLow || fixed > fixedHigh) return;
  if (step > 0) {
    first = std::max(first, low - start);
    last = std::min(last, high - start);
  } else {
    first = std::max(first, start - high);
    last = std::min(last, start - low);
  }
  uint8_t* pixels = Pixels();
  for (int64_t k = first; k <= last; ++k) {
    if (StyleBit(style, index + k)) pixels[At(x + k * dx, y + k * dy)] = colour;
  }
}

// Each byte value spread to eight bytes of 0 or 1, its leftmost pixel (bit 7) in the first byte
// in memory.
constexpr std::array<uint64_t, 256> MakeSpreadTable() {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    uint64_t spread = 0;
    for (int j = 0; j < 8; ++j) {
      if ((value >> (7 - j)) & 1) spread |= uint64_t{1} << (8 * j);
    }
    table[value] = spread;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpreadTable();

// The opposite: bit p of eight colour bytes gathered into one plane byte, the first byte in
// memory as bit 7. The multiplier moves byte j's low bit to bit 63 - j without carries.
uint8_t GatherPlane(uint64_t eightColours, int plane) {
  const uint64_t bits = (eightColours >> plane) & 0x0101010101010101ULL;
  return static_cast<uint8_t>((bits * 0x8040201008040201ULL) >> 56);
}

// A fill's run ends where a pixel has the border colour or is marked as filled by this fill. These
// find such pixels sixteen at a time where the processor compares that many bytes at once, then
// eight at a time: a byte of the border colour or of the mark becomes a zero byte
// after an exclusive-or, and NonZeroBytes flags the other bytes exactly, each in its top bit.
constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kSevenBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

uint64_t NonZeroBytes(uint64_t word) {
  return (((word & kSevenBits) + kSevenBits) | word) & kHighBits;
}

uint64_t Load8(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  return word;
}

// The top bit of each byte of the eight pixels at column that close a run: border is the border
// colour and mark this fill's mark, each in all eight bytes.
uint64_t ClosedBytes(const uint8_t* pixels, const uint8_t* marks, int column, uint64_t border,
                     uint64_t mark) {
  return ~(NonZeroBytes(Load8(pixels + column) ^ border) &
           NonZeroBytes(Load8(marks + column) ^ mark)) &
         kHighBits;
}

#if defined(__SSE2__)
// The same for sixteen pixels, one bit each, the leftmost lowest.
unsigned ClosedBits(const uint8_t* pixels, const uint8_t* marks, int column, __m128i border,
                    __m128i mark) {
  const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + column));
  const __m128i filled = _mm_loadu_si128(reinterpret_cast<const __m128i*>(marks + column));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(colours, border), _mm_cmpeq_epi8(filled, mark))));
}
#endif

bool Closed(const uint8_t* pixels, const uint8_t* marks, int column, uint8_t border, uint8_t mark) {
  return pixels[column] == border || marks[column] == mark;
}

// The leftmost column of the open run through from, not left of left.
[[gnu::always_inline]] inline int OpenLeftEnd(const uint8_t* pixels, const uint8_t* marks, int from,
                                              int left, uint8_t border, uint8_t mark) {
  int column = from;
#if defined(__SSE2__)
  {
    const __m128i borders = _mm_set1_epi8(static_cast<char>(border));
    const __m128i marked = _mm_set1_epi8(static_cast<char>(mark));
    while (column - 16 >= left) {
      const unsigned closed = ClosedBits(pixels, marks, column - 16, borders, marked);
      if (closed != 0) return column - 16 + (31 - __builtin_clz(closed)) + 1;
      column -= 16;
    }
  }
#endif
  if constexpr (kLittleEndian) {
    const uint64_t pattern = border * kLowBits;
    const uint64_t marked = mark * kLowBits;
    while (column - 8 >= left) {
      const uint64_t closed = ClosedBytes(pixels, marks, column - 8, pattern, marked);
      if (closed != 0) return column - 8 + (63 - __builtin_clzll(closed)) / 8 + 1;
      column -= 8;
    }
  }
  while (column > left && !Closed(pixels, marks, column - 1, border, mark)) --column;
  return column;
}

// The rightmost column of the open run through from, not right of right.
[[gnu::always_inline]] inline int OpenRightEnd(const uint8_t* pixels, const uint8_t* marks,
                                               int from, int right, uint8_t border, uint8_t mark) {
  int column = from;
#if defined(__SSE2__)
  {
    const __m128i borders = _mm_set1_epi8(static_cast<char>(border));
    const __m128i marked = _mm_set1_epi8(static_cast<char>(mark));
    while (column + 32 <= right) {
      const unsigned closed = ClosedBits(pixels, marks, column + 1, borders, marked) |
                              ClosedBits(pixels, marks, column + 17, borders, marked) << 16;
      if (closed != 0) return column + __builtin_ctz(closed);
      column += 32;
    }
    while (column + 16 <= right) {
      const unsigned closed = ClosedBits(pixels, marks, column + 1, borders, marked);
      if (closed != 0) return column + __builtin_ctz(closed);
      column += 16;
    }
  }
#endif
  if constexpr (kLittleEndian) {
    const uint64_t pattern = border * kLowBits;
    const uint64_t marked = mark * kLowBits;
    while (column + 8 <= right) {
      const uint64_t closed = ClosedBytes(pixels, marks, column + 1, pattern, marked);
      if (closed != 0) return column + __builtin_ctzll(closed) / 8;
      column += 8;
    }
  }
  while (column < right && !Closed(pixels, marks, column + 1, border, mark)) ++column;
  return column;
}

// The first open column from column to last; last + 1 when there is none.
[[gnu::always_inline]] inline int FirstOpen(const uint8_t* pixels, const uint8_t* marks, int column,
                                            int last, uint8_t border, uint8_t mark) {
#if defined(__SSE2__)
  {
    const __m128i borders = _mm_set1_epi8(static_cast<char>(border));
    const __m128i marked = _mm_set1_epi8(static_cast<char>(mark));
    while (column + 15 <= last) {
      const unsigned open = ~ClosedBits(pixels, marks, column, borders, marked) & 0xFFFFu;
      if (open != 0) return column + __builtin_ctz(open);
      column += 16;
    }
  }
#endif
  if constexpr (kLittleEndian) {
    const uint64_t pattern = border * kLowBits;
    const uint64_t marked = mark * kLowBits;
    while (column + 7 <= last) {
      const uint64_t open = ~ClosedBytes(pixels, marks, column, pattern, marked) & kHighBits;
      if (open != 0) return column + __builtin_ctzll(open) / 8;
      column += 8;
    }
  }
  while (column <= last && Closed(pixels, marks, column, border, mark)) ++column;
  return column;
}

// Fills the region of the seed; the row pattern for row y is Graphics.tileRows at
// (y mod patternRows) x width. The caller has checked CanDraw.
void FillRegion(int x, int y, int border, int patternRows) {
  if (!InView(x, y)) return;
  const bool observed = Observer != nullptr;
  FilledRuns.clear();
  uint8_t* pixels = Pixels();
  const uint8_t borderColour = Masked(border);
  if (pixels[At(x, y)] == borderColour) return;
  const size_t width = static_cast<size_t>(Graphics.width);
  std::vector<uint8_t>& markStore = Graphics.fillMarks;
  if (markStore.size() != width * static_cast<size_t>(Graphics.height)) {
    markStore.assign(width * static_cast<size_t>(Graphics.height), 0);
    Graphics.fillGeneration = 0;
  }
  // A pixel is marked when its mark holds this fill's number, so no fill has to clear the marks
  // of the one before; only when the numbers run out do they start afresh.
  if (Graphics.fillGeneration == 255) {
    std::fill(markStore.begin(), markStore.end(), 0);
    Graphics.fillGeneration = 0;
  }
  std::vector<FillSpan>& spans = Graphics.fillSpans;
  spans.clear();
  const uint8_t* const pattern = Graphics.tileRows.data();
  const int left = Graphics.viewLeft;
  const int right = Graphics.viewRight;
  const int top = Graphics.viewTop;
  const int bottom = Graphics.viewBottom;
  // A fill of one colour writes its runs without reading a pattern. When that colour is nowhere
  // in the viewport, every pixel of it met during the fill is one the fill painted: the pixels
  // serve as their own marks.
  const bool oneColour =
      patternRows == 1 && std::all_of(Graphics.tileRows.begin(), Graphics.tileRows.end(),
                                      [&](uint8_t colour) { return colour == pattern[0]; });
  bool selfMarked = oneColour && pattern[0] != borderColour;
  for (int row = top; selfMarked && row <= bottom; ++row) {
    selfMarked = std::memchr(pixels + At(left, row), pattern[0],
                             static_cast<size_t>(right - left + 1)) == nullptr;
  }
  const uint8_t mark = selfMarked ? pattern[0] : ++Graphics.fillGeneration;
  uint8_t* const marks = selfMarked ? pixels : markStore.data();

  // Paints the open run of row `row` through column `from`; gives its ends.
  const auto paintRun = [=](int row, int from, int& runLeft, int& runRight)
      __attribute__((always_inline)) {
    const size_t base = static_cast<size_t>(row) * width;
    uint8_t* const pixelRow = pixels + base;
    uint8_t* const markRow = marks + base;
    runLeft = OpenLeftEnd(pixelRow, markRow, from, left, borderColour, mark);
    runRight = OpenRightEnd(pixelRow, markRow, from, right, borderColour, mark);
    const size_t length = static_cast<size_t>(runRight - runLeft + 1);
    if (oneColour) {
      std::memset(pixelRow + runLeft, pattern[0], length);
    } else {
      const size_t patternBase = static_cast<size_t>(row % patternRows) * width;
      std::memcpy(pixelRow + runLeft, pattern + patternBase + runLeft, length);
    }
    if (!selfMarked) std::memset(markRow + runLeft, mark, length);
    if (observed) FilledRuns.push_back(FillRun{row, runLeft, runRight});
  };
  const auto push = [&spans, top, bottom ](int runLeft, int runRight, int row, int direction)
      __attribute__((always_inline)) {
    if (row >= top && row <= bottom && runLeft <= runRight) {
      spans.push_back(FillSpan{runLeft, runRight, row, direction});
    }
  };

  int runLeft = 0;
  int runRight = 0;
  paintRun(y, x, runLeft, runRight);
  push(runLeft, runRight, y - 1, -1);
  push(runLeft, runRight, y + 1, 1);
  while (!spans.empty()) {
    const FillSpan span = spans.back();
    spans.pop_back();
    const size_t base = static_cast<size_t>(span.y) * width;
    int column = span.left;
    while (column <= span.right) {
      column = FirstOpen(pixels + base, marks + base, column, span.right, borderColour, mark);
      if (column > span.right) break;
      paintRun(span.y, column, runLeft, runRight);
      push(runLeft, runRight, span.y + span.direction, span.direction);
      // Back towards the row the span came from, only where this run reaches past it: below
      // the span that row is painted already, and its pixels just beside the span are closed.
      const int back = span.y - span.direction;
      if (runLeft < span.left - 1) push(runLeft, span.left - 2, back, -span.direction);
      if (runRight > span.right + 1) push(span.right + 2, runRight, back, -span.direction);
      column = runRight + 2;
    }
  }
  NoteDrawn();
  if (observed) {
    FillPaint paint;
    paint.rows = std::min(patternRows, Graphics.height);
    paint.colours.resize(static_cast<size_t>(8 * paint.rows));
    for (int row = 0; row < paint.rows; ++row) {
      std::memcpy(paint.colours.data() + 8 * row, pattern + static_cast<size_t>(row) * width, 8);
    }
    Observer->RegionFilled(FilledRuns, paint);
  }
}

}  // namespace

void SetGraphicsObserver(GraphicsObserver* observer) { Observer = observer; }
GraphicsObserver* CurrentGraphicsObserver() { return Observer; }

// Images.

PlanarImage PlanarImage::Blank(int width, int height, int planes) {
  PlanarImage image;
  if (width < 1 || height < 1 || planes < 1 || width > 32767 || height > 32767) return image;
  image.width = static_cast<int16_t>(width);
  image.height = static_cast<int16_t>(height);
  image.planes = planes;
  image.bytes.assign(static_cast<size_t>(ImageBytes(width, height, planes)), 0);
  return image;
}

bool PlanarImage::Whole() const {
  if (width < 1 || height < 1 || planes < 1) return false;
  return bytes.size() >= static_cast<size_t>(ImageBytes(width, height, planes));
}

uint8_t* PlanarImage::PlaneRow(int y, int plane) {
  return bytes.data() +
         (static_cast<size_t>(y) * static_cast<size_t>(planes) + static_cast<size_t>(plane)) *
             static_cast<size_t>(BytesPerPlaneRow());
}

const uint8_t* PlanarImage::PlaneRow(int y, int plane) const {
  return bytes.data() +
         (static_cast<size_t>(y) * static_cast<size_t>(planes) + static_cast<size_t>(plane)) *
             static_cast<size_t>(BytesPerPlaneRow());
}

uint16_t PlanarImage::Word(int y, int plane, int k) const {
  const uint8_t* row = PlaneRow(y, plane);
  return static_cast<uint16_t>(row[2 * k] | (row[2 * k + 1] << 8));
}

void PlanarImage::SetWord(int y, int plane, int k, uint16_t word) {
  uint8_t* row = PlaneRow(y, plane);
  row[2 * k] = static_cast<uint8_t>(word & 0xFF);
  row[2 * k + 1] = static_cast<uint8_t>(word >> 8);
}

int PlanarImage::PixelColour(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || !Whole()) return -1;
  int colour = 0;
  for (int p = 0; p < std::min(planes, 30); ++p) {
    if ((PlaneRow(y, p)[x >> 3] >> (7 - (x & 7))) & 1) colour |= 1 << p;
  }
  return colour;
}

void PlanarImage::SetPixelColour(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width || y >= height || !Whole()) return;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < planes; ++p) {
    uint8_t& byte = PlaneRow(y, p)[x >> 3];
    if (p < 30 && ((colour >> p) & 1)) {
      byte = static_cast<uint8_t>(byte | bit);
    } else {
      byte = static_cast<uint8_t>(byte & ~bit);
    }
  }
}

int32_t ImageBytes(int width, int height, int planes) {
  if (width < 1 || height < 1 || planes < 1) return 0;
  const int64_t bytes = static_cast<int64_t>(height) * planes * 2 * ((int64_t{width} + 15) / 16);
  return static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

// Screen and pages.

void ResetGraphics() { Graphics = GraphicsState{}; }

bool SetGraphicsScreen(int16_t biosMode) {
  const ModeInfo* mode = FindMode(biosMode);
  if (mode == nullptr || !mode->graphics) return false;
  if (!Video.info.graphics || Video.info.mode != biosMode) return false;
  Graphics.screenMode = biosMode;
  Graphics.width = mode->width;
  Graphics.height = mode->height;
  Graphics.colours = mode->colours;
  Graphics.planes = mode->planes;
  Graphics.fillMarks.clear();
  ResetViewport();
  Video.drawingPage = 0;
  return true;
}

void SelectGraphicsPages(int drawingPage, int displayPage) {
  if (Graphics.screenMode == 0 || Video.info.mode != Graphics.screenMode) return;
  const int pages = Video.info.pages;
  if (drawingPage >= 0 && drawingPage < pages) Video.drawingPage = drawingPage;
  if (displayPage >= 0 && displayPage < pages && displayPage != Video.displayPage) {
    Video.displayPage = displayPage;
    TouchVideo();
  }
}

void SetViewport(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), Graphics.width - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), Graphics.height - 1);
  if (left > right || top > bottom) {
    Graphics.viewLeft = 0;
    Graphics.viewRight = -1;
    Graphics.viewTop = 0;
    Graphics.viewBottom = -1;
  } else {
    Graphics.viewLeft = left;
    Graphics.viewRight = right;
    Graphics.viewTop = top;
    Graphics.viewBottom = bottom;
  }
  if (Observer != nullptr) {
    Observer->ViewportSet(Graphics.viewLeft, Graphics.viewTop, Graphics.viewRight,
                          Graphics.viewBottom);
  }
}

void ResetViewport() { SetViewport(0, 0, Graphics.width - 1, Graphics.height - 1); }

// Pixels, lines and boxes.

void PutPixel(int x, int y, int colour) {
  if (!CanDraw() || !InView(x, y)) return;
  Pixels()[At(x, y)] = Masked(colour);
  NoteDrawn();
  if (Observer != nullptr) Observer->PixelPut(x, y, Masked(colour));
}

int GetPixel(int x, int y) {
  if (!OnScreen() || x < 0 || y < 0 || x >= Graphics.width || y >= Graphics.height) return -1;
  return Pixels()[At(x, y)];
}

void DrawLine(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (!CanDraw()) return;
  const uint8_t drawn = Masked(colour);
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  const bool xMain = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const int64_t mainDelta = xMain ? dx : dy;
  const int64_t crossDelta = xMain ? dy : dx;
  const int64_t length = mainDelta < 0 ? -mainDelta : mainDelta;
  const int64_t across = crossDelta < 0 ? -crossDelta : crossDelta;
  const int mainStep = mainDelta < 0 ? -1 : 1;
  const int crossStep = crossDelta < 0 ? -1 : 1;
  const int64_t mainStart = xMain ? x1 : y1;
  const int64_t crossStart = xMain ? y1 : x1;
  const int64_t mainLow = xMain ? Graphics.viewLeft : Graphics.viewTop;
  const int64_t mainHigh = xMain ? Graphics.viewRight : Graphics.viewBottom;
  const int64_t crossLow = xMain ? Graphics.viewTop : Graphics.viewLeft;
  const int64_t crossHigh = xMain ? Graphics.viewBottom : Graphics.viewRight;

  // Only steps whose main coordinate lies in the viewport can show.
  int64_t first = mainStep > 0 ? mainLow - mainStart : mainStart - mainHigh;
  int64_t last = mainStep > 0 ? mainHigh - mainStart : mainStart - mainLow;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, length);
  if (first > last) return;
  if (length == 0) {
    if (StyleBit(style, 0) && InView(x1, y1)) Pixels()[At(x1, y1)] = drawn;
    NoteDrawn();
    if (Observer != nullptr) Observer->LineDrawn(x1, y1, x2, y2, drawn, style);
    return;
  }
  // The cross offset of step i is floor((2 i across + length) / (2 length)); keep its remainder.
  const int64_t twoLength = 2 * length;
  const int64_t twoAcross = 2 * across;
  int64_t offset = 0;
  int64_t remainder = 0;
  CrossOffset(first, across, length, offset, remainder);
  uint8_t* pixels = Pixels();
  // The offset only grows, so when the first and last steps lie within the viewport across,
  // every step does: those lines need no test per pixel.
  int64_t lastOffset = 0;
  int64_t lastRemainder = 0;
  CrossOffset(last, across, length, lastOffset, lastRemainder);
  const int64_t crossFirst = crossStart + crossStep * offset;
  const int64_t crossLast = crossStart + crossStep * lastOffset;
  if (crossFirst >= crossLow && crossFirst <= crossHigh && crossLast >= crossLow &&
      crossLast <= crossHigh) {
    const int64_t width = Graphics.width;
    const std::ptrdiff_t alongStep = xMain ? mainStep : mainStep * width;
    const std::ptrdiff_t acrossStep = xMain ? crossStep * width : crossStep;
    const int64_t mainFirst = mainStart + mainStep * first;
    uint8_t* at = pixels + (xMain ? At(mainFirst, crossFirst) : At(crossFirst, mainFirst));
    int64_t count = last - first + 1;
    if (style == 0xFFFF) {
      while (count-- > 0) {
        *at = drawn;
        at += alongStep;
        remainder += twoAcross;
        if (remainder >= twoLength) {
          remainder -= twoLength;
          at += acrossStep;
        }
      }
    } else {
      // The style turned so that its top bit belongs to the first step drawn.
      auto mask = static_cast<uint16_t>((style << (first & 15)) | (style >> (16 - (first & 15))));
      while (count-- > 0) {
        if ((mask & 0x8000) != 0) *at = drawn;
        mask = static_cast<uint16_t>((mask << 1) | (mask >> 15));
        at += alongStep;
        remainder += twoAcross;
        if (remainder >= twoLength) {
          remainder -= twoLength;
          at += acrossStep;
        }
      }
    }
    NoteDrawn();
    if (Observer != nullptr) Observer->LineDrawn(x1, y1, x2, y2, drawn, style);
    return;
  }
  int64_t mainAt = mainStart + mainStep * first;
  for (int64_t i = first; i <= last; ++i) {
    if (StyleBit(style, i)) {
      const int64_t crossAt = crossStart + crossStep * offset;
      if (crossAt >= crossLow && crossAt <= crossHigh) {
        pixels[xMain ? At(mainAt, crossAt) : At(crossAt, mainAt)] = drawn;
      }
    }
    mainAt += mainStep;
    remainder += twoAcross;
    if (remainder >= twoLength) {
      remainder -= twoLength;
      ++offset;
    }
  }
  NoteDrawn();
  if (Observer != nullptr) Observer->LineDrawn(x1, y1, x2, y2, drawn, style);
}

void DrawBox(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (!CanDraw()) return;
  const int64_t left = std::min(x1, x2);
  const int64_t right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2);
  const int64_t bottom = std::max(y1, y2);
  if (left == right || top == bottom) {
    DrawLine(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
             static_cast<int>(bottom), colour, style);
    return;
  }
  const uint8_t drawn = Masked(colour);
  const int64_t across = right - left;
  const int64_t down = bottom - top;
  StyledRun(left, top, 1, 0, across + 1, 0, drawn, style);
  StyledRun(right, top + 1, 0, 1, down, across + 1, drawn, style);
  StyledRun(right - 1, bottom, -1, 0, across, across + 1 + down, drawn, style);
  StyledRun(left, bottom - 1, 0, -1, down - 1, 2 * across + 1 + down, drawn, style);
  NoteDrawn();
  if (Observer != nullptr) Observer->BoxDrawn(x1, y1, x2, y2, drawn, style);
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
  if (!CanDraw()) return;
  const int left = std::max(std::min(x1, x2), Graphics.viewLeft);
  const int right = std::min(std::max(x1, x2), Graphics.viewRight);
  const int top = std::max(std::min(y1, y2), Graphics.viewTop);
  const int bottom = std::min(std::max(y1, y2), Graphics.viewBottom);
  if (left > right || top > bottom) return;
  uint8_t* pixels = Pixels();
  for (int y = top; y <= bottom; ++y) {
    std::memset(pixels + At(left, y), Masked(colour), static_cast<size_t>(right - left + 1));
  }
  NoteDrawn();
  if (Observer != nullptr) Observer->BoxFilled(x1, y1, x2, y2, Masked(colour));
}

// Flood fills.

void FloodFill(int x, int y, int colour, int border) {
  if (!CanDraw()) return;
  Graphics.tileRows.assign(static_cast<size_t>(Graphics.width), Masked(colour));
  FillRegion(x, y, border, 1);
}

void FloodFillTile(int x, int y, const std::vector<uint8_t>& tile, int border) {
  if (!CanDraw()) return;
  const int planes = Graphics.planes;
  const int rows = static_cast<int>(tile.size() / static_cast<size_t>(planes));
  if (rows == 0) return;
  // Rows beyond the screen's height are never reached.
  const int expanded = std::min(rows, Graphics.height);
  const size_t width = static_cast<size_t>(Graphics.width);
  Graphics.tileRows.resize(static_cast<size_t>(expanded) * width);
  for (int row = 0; row < expanded; ++row) {
    std::array<uint8_t, 8> colours{};
    for (int j = 0; j < 8; ++j) {
      int colour = 0;
      for (int p = 0; p < planes; ++p) {
        if ((tile[static_cast<size_t>(row * planes + p)] >> (7 - j)) & 1) colour |= 1 << p;
      }
      colours[j] = Masked(colour);
    }
    uint8_t* line = Graphics.tileRows.data() + static_cast<size_t>(row) * width;
    for (size_t column = 0; column < width; ++column) line[column] = colours[column & 7];
  }
  FillRegion(x, y, border, rows);
}

// Images on the screen.

void GetImage(int x1, int y1, int x2, int y2, PlanarImage& image) {
  if (!OnScreen()) {
    image = PlanarImage{};
    return;
  }
  const int64_t left = std::min(x1, x2);
  const int64_t top = std::min(y1, y2);
  const int64_t width = int64_t{std::max(x1, x2)} - left + 1;
  const int64_t height = int64_t{std::max(y1, y2)} - top + 1;
  if (width > 32767 || height > 32767) {
    image = PlanarImage{};
    return;
  }
  image = PlanarImage::Blank(static_cast<int>(width), static_cast<int>(height), Graphics.planes);
  const uint8_t* pixels = Pixels();
  const int planes = Graphics.planes;
  const int groups = (static_cast<int>(width) + 7) / 8;
  for (int row = 0; row < height; ++row) {
    const int64_t y = top + row;
    if (y < 0 || y >= Graphics.height) continue;
    const uint8_t* screenRow = pixels + At(0, y);
    for (int group = 0; group < groups; ++group) {
      // Eight colours of the screen, 0 off the screen and beyond the image's right edge.
      std::array<uint8_t, 8> colours{};
      const int64_t x = left + 8 * group;
      const int count = std::min(8, static_cast<int>(width) - 8 * group);
      if (x >= 0 && x + count <= Graphics.width) {
        std::memcpy(colours.data(), screenRow + x, static_cast<size_t>(count));
      } else {
        for (int j = 0; j < count; ++j) {
          if (x + j >= 0 && x + j < Graphics.width) colours[j] = screenRow[x + j];
        }
      }
      uint64_t eight = 0;
      std::memcpy(&eight, colours.data(), 8);
      if (eight == 0) continue;
      for (int p = 0; p < planes; ++p) image.PlaneRow(row, p)[group] = GatherPlane(eight, p);
    }
  }
}

void PutImage(int x, int y, const PlanarImage& image, PutAction action) {
  if (!CanDraw() || !image.Whole()) return;
  const int64_t left = std::max<int64_t>(x, Graphics.viewLeft);
  const int64_t right = std::min<int64_t>(int64_t{x} + image.width - 1, Graphics.viewRight);
  const int64_t top = std::max<int64_t>(y, Graphics.viewTop);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + image.height - 1, Graphics.viewBottom);
  if (left > right || top > bottom) return;
  const int planes = std::min(image.planes, Graphics.planes);
  const uint8_t mask = Masked(-1);
  const int firstGroup = static_cast<int>((left - x) / 8);
  const int lastGroup = static_cast<int>((right - x) / 8);
  std::vector<uint8_t>& line = Graphics.imageRow;
  line.resize(static_cast<size_t>(image.BytesPerPlaneRow()) * 8);
  uint8_t* pixels = Pixels();
  for (int64_t screenY = top; screenY <= bottom; ++screenY) {
    const int row = static_cast<int>(screenY - y);
    for (int group = firstGroup; group <= lastGroup; ++group) {
      uint64_t eight = 0;
      for (int p = 0; p < planes; ++p) eight |= kSpread[image.PlaneRow(row, p)[group]] << p;
      std::memcpy(line.data() + 8 * group, &eight, 8);
    }
    const uint8_t* source = line.data() + (left - x);
    uint8_t* target = pixels + At(left, screenY);
    const int64_t count = right - left + 1;
    switch (action) {
      case PutAction::Replace: std::memcpy(target, source, static_cast<size_t>(count)); break;
      case PutAction::ExclusiveOr:
        for (int64_t k = 0; k < count; ++k) target[k] = static_cast<uint8_t>(target[k] ^ source[k]);
        break;
      case PutAction::Complement:
        for (int64_t k = 0; k < count; ++k) target[k] = static_cast<uint8_t>(~source[k] & mask);
        break;
      case PutAction::And:
        for (int64_t k = 0; k < count; ++k) target[k] = static_cast<uint8_t>(target[k] & source[k]);
        break;
      case PutAction::Or:
        for (int64_t k = 0; k < count; ++k) target[k] = static_cast<uint8_t>(target[k] | source[k]);
        break;
    }
  }
  NoteDrawn();
  if (Observer != nullptr) Observer->ImagePut(x, y, image, action);
}

void PutGlyph(int x, int y, const uint16_t* rowWords, int rows, int scaleY, int columns, int scaleX,
              int colour, int planes) {
  if (!CanDraw() || rows < 1 || scaleY < 1 || scaleX < 1 || planes < 1) return;
  const int64_t width = int64_t{16} * scaleX;
  if (width > 32767 || rows > 32767) return;  // no image of that size
  columns = std::clamp(columns, 0, 16);
  if (Observer != nullptr) {
    // The observer records images, so it gets the one PutImage would have had.
    PlanarImage image = PlanarImage::Blank(static_cast<int>(width), rows, planes);
    for (int row = 0; row < rows; ++row) {
      const uint16_t word = rowWords[row / scaleY];
      for (int column = 0; column < columns; ++column) {
        const int bit = column < 8 ? 7 - column : 15 - (column - 8);
        if (((word >> bit) & 1) == 0) continue;
        for (int k = 0; k < scaleX; ++k) image.SetPixelColour(column * scaleX + k, row, colour);
      }
    }
    PutImage(x, y, image, PutAction::ExclusiveOr);
    return;
  }
  const int64_t left = std::max<int64_t>(x, Graphics.viewLeft);
  const int64_t right = std::min<int64_t>(int64_t{x} + width - 1, Graphics.viewRight);
  const int64_t top = std::max<int64_t>(y, Graphics.viewTop);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + rows - 1, Graphics.viewBottom);
  if (left > right || top > bottom) return;
  const int shown = std::min({planes, Graphics.planes, 30});
  const auto bits = static_cast<uint8_t>(colour & ((1 << shown) - 1));
  uint8_t* pixels = Pixels();
  if (bits != 0) {
    for (int64_t screenY = top; screenY <= bottom; ++screenY) {
      const uint16_t word = rowWords[(screenY - y) / scaleY];
      if (word == 0) continue;
      uint8_t* row = pixels + At(0, screenY);
      for (int column = 0; column < columns; ++column) {
        const int bit = column < 8 ? 7 - column : 15 - (column - 8);
        if (((word >> bit) & 1) == 0) continue;
        const int64_t from = std::max<int64_t>(int64_t{x} + int64_t{column} * scaleX, left);
        const int64_t to = std::min<int64_t>(int64_t{x} + int64_t{column + 1} * scaleX - 1, right);
        for (int64_t screenX = from; screenX <= to; ++screenX) row[screenX] ^= bits;
      }
    }
  }
  NoteDrawn();
}

}  // namespace platform
