// The graphics library works directly on the byte-per-pixel pages of the video memory. Planar
// images are converted to and from those bytes eight pixels at a time. Flood fills run over
// horizontal runs with an explicit stack over a bit per pixel, so that what was painted never
// decides what belongs to the region.
#include "platform/video/graphics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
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

// A fill works on a bit per pixel: bit c of a row's words is set while column c is open, that is
// inside the viewport, not of the border colour and not yet painted by this fill. A row's bits are
// made from its pixels the first time the fill reaches it, a word at a time, comparing 16 or 32
// bytes at once as the processor can; the ends of runs are then found 64 columns at a time.
constexpr uint64_t kAllBits = ~uint64_t{0};

uint64_t BitsFrom(int column) { return kAllBits << (column & 63); }
uint64_t BitsTo(int column) { return kAllBits >> (63 - (column & 63)); }

// The open bits of the 64 columns from base, at most up to width, one at a time.
uint64_t OpenWordByBytes(const uint8_t* pixels, int base, int width, uint8_t border) {
  uint64_t open = 0;
  const int end = std::min(base + 64, width);
  for (int column = base; column < end; ++column) {
    open |= static_cast<uint64_t>(pixels[column] != border) << (column - base);
  }
  return open;
}

// The row's open bits for the columns left..right; the words outside them are zero. The words
// wholly in the row are made by `makeWord` (the bits of the 64 pixels from its argument), the
// one the row ends in byte by byte.
template <typename MakeWord>
[[gnu::always_inline]] inline void MakeOpenBitsWith(const uint8_t* pixels, int width, int left,
                                                    int right, uint8_t border, uint64_t* bits,
                                                    size_t words, MakeWord makeWord) {
  const int firstWord = left >> 6;
  const int lastWord = right >> 6;
  const int wholeEnd = std::min(lastWord + 1, width / 64);
  int word = 0;
  for (; word < firstWord; ++word) bits[word] = 0;
  for (; word < wholeEnd; ++word) bits[word] = makeWord(pixels + 64 * word);
  for (; word <= lastWord; ++word) bits[word] = OpenWordByBytes(pixels, 64 * word, width, border);
  for (; word < static_cast<int>(words); ++word) bits[word] = 0;
  bits[firstWord] &= BitsFrom(left);
  bits[lastWord] &= BitsTo(right);
}

void MakeOpenBitsPlain(const uint8_t* pixels, int width, int left, int right, uint8_t border,
                       uint64_t* bits, size_t words) {
#if defined(__x86_64__)
  const __m128i borders = _mm_set1_epi8(static_cast<char>(border));
  MakeOpenBitsWith(pixels, width, left, right, border, bits, words, [=](const uint8_t* from) {
    uint64_t open = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * part));
      const auto closed = static_cast<uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(colours, borders))));
      open |= (~closed & 0xFFFFu) << (16 * part);
    }
    return open;
  });
#else
  MakeOpenBitsWith(pixels, width, left, right, border, bits, words,
                   [=](const uint8_t* from) { return OpenWordByBytes(from, 0, 64, border); });
#endif
}

#if defined(__x86_64__)
// The same with 32-byte compares, for the processors that have them.
__attribute__((target("avx2"))) void MakeOpenBitsWide(const uint8_t* pixels, int width, int left,
                                                      int right, uint8_t border, uint64_t* bits,
                                                      size_t words) {
  const __m256i borders = _mm256_set1_epi8(static_cast<char>(border));
  MakeOpenBitsWith(
      pixels, width, left, right, border, bits,
      words, [=](const uint8_t* from) __attribute__((target("avx2"))) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
        const auto closedLow =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, borders)));
        const auto closedHigh =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, borders)));
        return ~(static_cast<uint64_t>(closedHigh) << 32 | closedLow);
      });
}
#endif

bool WideComparesAllowed = true;

void MakeOpenBits(const uint8_t* pixels, int width, int left, int right, uint8_t border,
                  uint64_t* bits, size_t words) {
#if defined(__x86_64__)
  static const bool kWide = __builtin_cpu_supports("avx2");
  if (kWide && WideComparesAllowed) {
    return MakeOpenBitsWide(pixels, width, left, right, border, bits, words);
  }
#endif
  MakeOpenBitsPlain(pixels, width, left, right, border, bits, words);
}

// The first open column from column to last; last + 1 when there is none.
[[gnu::always_inline]] inline int FirstOpen(const uint64_t* bits, int column, int last) {
  int word = column >> 6;
  uint64_t open = bits[word] & BitsFrom(column);
  const int lastWord = last >> 6;
  while (open == 0) {
    if (++word > lastWord) return last + 1;
    open = bits[word];
  }
  return std::min(word * 64 + std::countr_zero(open), last + 1);
}

// The rightmost column of the open run through from. A row has a word more than its columns
// need, never open, so the search always ends.
[[gnu::always_inline]] inline int OpenRightEnd(const uint64_t* bits, int from) {
  int word = from >> 6;
  uint64_t closed = ~bits[word] & BitsFrom(from);
  while (closed == 0) closed = ~bits[++word];
  return word * 64 + std::countr_zero(closed) - 1;
}

// The leftmost column of the open run through from.
[[gnu::always_inline]] inline int OpenLeftEnd(const uint64_t* bits, int from) {
  int word = from >> 6;
  uint64_t closed = (from & 63) == 0 ? 0 : ~bits[word] & (kAllBits >> (64 - (from & 63)));
  while (closed == 0) {
    if (word == 0) return 0;
    closed = ~bits[--word];
  }
  return word * 64 + 64 - std::countl_zero(closed);
}

[[gnu::always_inline]] inline void CloseRun(uint64_t* bits, int first, int last) {
  const int firstWord = first >> 6;
  const int lastWord = last >> 6;
  if (firstWord == lastWord) {
    bits[firstWord] &= ~(BitsFrom(first) & BitsTo(last));
    return;
  }
  bits[firstWord] &= ~BitsFrom(first);
  for (int word = firstWord + 1; word < lastWord; ++word) bits[word] = 0;
  bits[lastWord] &= ~BitsTo(last);
}

// Sixteen bytes the compiler keeps in one vector register, and the masks of their first 0 to 16.
typedef uint8_t SixteenBytes __attribute__((vector_size(16)));

constexpr std::array<std::array<uint8_t, 16>, 17> MakeLeadingBytes() {
  std::array<std::array<uint8_t, 16>, 17> masks{};
  for (int length = 0; length <= 16; ++length) {
    for (int byte = 0; byte < length; ++byte) masks[length][byte] = 0xFF;
  }
  return masks;
}
constexpr auto kLeadingBytes = MakeLeadingBytes();

[[gnu::always_inline]] inline SixteenBytes LoadSixteen(const uint8_t* from) {
  SixteenBytes bytes;
  std::memcpy(&bytes, from, 16);
  return bytes;
}

// Copies length bytes, from sizeof(Word) to twice as many, as the first and the last Word of them
// (overlapping where fewer).
template <typename Word>
[[gnu::always_inline]] inline void CopyHeadAndTail(uint8_t* to, const uint8_t* from,
                                                   size_t length) {
  Word head = 0;
  Word tail = 0;
  std::memcpy(&head, from, sizeof(Word));
  std::memcpy(&tail, from + length - sizeof(Word), sizeof(Word));
  std::memcpy(to, &head, sizeof(Word));
  std::memcpy(to + length - sizeof(Word), &tail, sizeof(Word));
}

// Copies length bytes. The short runs a fill paints most are merged into the sixteen bytes from
// `to` with one vector store, where sixteen bytes lie in the row, instead of a call or a store
// per byte.
[[gnu::always_inline]] inline void CopyRun(uint8_t* to, const uint8_t* from, size_t length,
                                           bool sixteenInRow) {
  if (length <= 16 && sixteenInRow) {
    const SixteenBytes mask = LoadSixteen(kLeadingBytes[length].data());
    const SixteenBytes painted = (LoadSixteen(to) & ~mask) | (LoadSixteen(from) & mask);
    std::memcpy(to, &painted, 16);
  } else if (length >= 16) {
    std::memcpy(to, from, length);
  } else if (length >= 8) {
    CopyHeadAndTail<uint64_t>(to, from, length);
  } else if (length >= 4) {
    CopyHeadAndTail<uint32_t>(to, from, length);
  } else {
    for (size_t k = 0; k < length; ++k) to[k] = from[k];
  }
}

// One fill: its values, and the ways it follows the runs of the region from row to row.
struct Filling {
  uint8_t* pixels = nullptr;
  const uint8_t* pattern = nullptr;  // the row pattern for row y: (y mod patternRows) x width
  uint64_t* allBits = nullptr;
  uint32_t* stamps = nullptr;
  FillSpan* spans = nullptr;
  size_t count = 0;        // spans on the stack
  size_t capacity = 0;     // the spans there is room for
  size_t mostPerSpan = 0;  // the most spans following one span can push
  size_t words = 0;        // a row's words of bits
  int width = 0;
  int patternRows = 1;
  int left = 0, right = 0, top = 0, bottom = 0;
  uint32_t stamp = 0;
  uint8_t border = 0;
  bool observed = false;

  // The row's bits, made the first time the fill reaches it.
  [[gnu::always_inline]] uint64_t* RowBits(int row) const {
    uint64_t* const bits = allBits + static_cast<size_t>(row) * words;
    if (stamps[row] != stamp) {
      stamps[row] = stamp;
      MakeOpenBits(pixels + static_cast<size_t>(row) * static_cast<size_t>(width), width, left,
                   right, border, bits, words);
    }
    return bits;
  }

  // Paints the pixels first..last of row `row`.
  [[gnu::always_inline]] void PaintPixels(int row, int first, int last) const {
    const size_t base = static_cast<size_t>(row) * static_cast<size_t>(width);
    const size_t patternBase =
        patternRows == 1 ? 0 : static_cast<size_t>(row % patternRows) * static_cast<size_t>(width);
    CopyRun(pixels + base + static_cast<size_t>(first),
            pattern + patternBase + static_cast<size_t>(first),
            static_cast<size_t>(last - first + 1), first + 16 <= width);
    if (observed) FilledRuns.push_back(FillRun{row, first, last});
  }

  // Paints the open run of row `row` through column `from`; gives its ends.
  [[gnu::always_inline]] void PaintRun(uint64_t* bits, int row, int from, int& runLeft,
                                       int& runRight) const {
    runLeft = OpenLeftEnd(bits, from);
    runRight = OpenRightEnd(bits, from);
    CloseRun(bits, runLeft, runRight);
    PaintPixels(row, runLeft, runRight);
  }

  // How following a span in a window ended: nothing is left of it; what is left, in the span,
  // goes the general way; or the row the span has come to needs its bits made first.
  enum class Followed { kDone, kAcross, kUnmadeRow };
  template <bool kTiled, typename Window>
  Followed FollowInWindow(FillSpan& span);
  bool FollowCorridor(FillSpan& span);
  void FollowAcross(FillSpan& span, bool& have);
};

// A window of a row's bits: one word, or two side by side where the compiler has integers of 128
// bits.
struct OneWord {
  using Bits = uint64_t;
  static constexpr int kWords = 1;
  [[gnu::always_inline]] static Bits Load(const uint64_t* at) { return *at; }
  [[gnu::always_inline]] static void Store(uint64_t* at, Bits bits) { *at = bits; }
  [[gnu::always_inline]] static int TrailingZeros(Bits bits) { return std::countr_zero(bits); }
  [[gnu::always_inline]] static int LeadingZeros(Bits bits) { return std::countl_zero(bits); }
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Bits128;

struct TwoWords {
  using Bits = Bits128;
  static constexpr int kWords = 2;
  [[gnu::always_inline]] static Bits Load(const uint64_t* at) {
    return static_cast<Bits>(at[1]) << 64 | at[0];
  }
  [[gnu::always_inline]] static void Store(uint64_t* at, Bits bits) {
    at[0] = static_cast<uint64_t>(bits);
    at[1] = static_cast<uint64_t>(bits >> 64);
  }
  [[gnu::always_inline]] static int TrailingZeros(Bits bits) {
    const auto low = static_cast<uint64_t>(bits);
    return low != 0 ? std::countr_zero(low)
                    : 64 + std::countr_zero(static_cast<uint64_t>(bits >> 64));
  }
  [[gnu::always_inline]] static int LeadingZeros(Bits bits) {
    const auto high = static_cast<uint64_t>(bits >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(bits));
  }
};
#endif

#if defined(__SIZEOF_INT128__)
constexpr int kMostWindowWords = 2;
#else
constexpr int kMostWindowWords = 1;
#endif

// The words of the window a span and the pixels beside it lie in: 1, 2, or more.
[[gnu::always_inline]] inline int WindowWords(const FillSpan& span) {
  return ((span.right + 1) >> 6) - (std::max(span.left - 1, 0) >> 6) + 1;
}

// Follows a span whose pixels and the pixels beside it lie in the window from row to row while
// the row has one run within the span and that run ends within the window. The row's run is the
// span itself where the pixels beside the span are closed (a corridor); otherwise it narrows or
// widens, and where it widens, spans go back to the row it came from where that row is open
// beside the span. A function of its own that calls nothing, its values copied, so that they
// stay in registers; it stops where a row's bits are not made yet, for the caller to make them.
// Not for an observed fill, whose runs are told one by one.
template <bool kTiled, typename Window>
[[gnu::noinline]] Filling::Followed Filling::FollowInWindow(FillSpan& span) {
  using Bits = typename Window::Bits;
  constexpr int kBits = 64 * Window::kWords;
  constexpr Bits kAll = ~Bits{0};
  // The bits from..to of the window.
  const auto range = [](int from, int to) __attribute__((always_inline)) {
    return (kAll << from) & (kAll >> (kBits - 1 - to));
  };
  uint64_t* const bitsOf = allBits;
  const uint32_t* const stampOf = stamps;
  const uint32_t mark = stamp;
  FillSpan* const stack = spans;
  size_t pushed = count;
  const int rowWidth = width;
  const int tileRows = patternRows;
  const size_t room = capacity - mostPerSpan;  // the most spans there may be before one is followed
  int end = 0;
  int word = 0;
  int base = 0;
  int direction = 0;
  ptrdiff_t wordStep = 0;
  ptrdiff_t pixelStep = 0;
  int row = 0;
  int first = 0;
  int last = 0;
  uint64_t* rowWord = nullptr;
  uint8_t* rowPixels = nullptr;
  // The pattern row for this row; one row for a colour.
  int tileRow = 0;
  const uint8_t* from = pattern;
  const auto start = [&](const FillSpan& at) __attribute__((always_inline)) {
    end = at.direction > 0 ? bottom + 1 : top - 1;
    word = std::max(at.left - 1, 0) >> 6;
    base = 64 * word;
    direction = at.direction;
    wordStep = direction * static_cast<ptrdiff_t>(words);
    pixelStep = direction * static_cast<ptrdiff_t>(rowWidth);
    row = at.y;
    first = at.left;
    last = at.right;
    rowWord = bitsOf + static_cast<size_t>(row) * words + static_cast<size_t>(word);
    rowPixels = pixels + static_cast<size_t>(row) * static_cast<size_t>(rowWidth);
    if (kTiled) {
      tileRow = row % tileRows;
      from = pattern + static_cast<size_t>(tileRow) * static_cast<size_t>(rowWidth);
    }
  };
  start(span);
  Bits run = 0;
  Bits guard = 0;
  // A run of at most sixteen pixels is merged into the sixteen bytes of the row from `window`
  // (the run's first pixel, or sixteen from the row's end) with one vector store; a longer one
  // is copied sixteen bytes at a time.
  bool narrow = false;
  int window = 0;
  SixteenBytes keep{};
  SixteenBytes paint{};
  const auto takeRun = [&]() __attribute__((always_inline)) {
    guard = run | run << 1 | run >> 1;
    const int length = last - first + 1;
    narrow = length <= 16;
    if (narrow) {
      window = std::min(first, rowWidth - 16);
      const SixteenBytes mask = LoadSixteen(kLeadingBytes[first - window + length].data()) &
                                ~LoadSixteen(kLeadingBytes[first - window].data());
      keep = ~mask;
      paint = LoadSixteen(from + window) & ~keep;
    }
  };
  const auto paintRow = [&]() __attribute__((always_inline)) {
    if (narrow) {
      const SixteenBytes fresh = kTiled ? LoadSixteen(from + window) & ~keep : paint;
      const SixteenBytes old = LoadSixteen(rowPixels + window);
      const SixteenBytes painted = (old & keep) | fresh;
      std::memcpy(rowPixels + window, &painted, 16);
    } else {
      for (int at = first; at < last - 15; at += 16) std::memcpy(rowPixels + at, from + at, 16);
      std::memcpy(rowPixels + last - 15, from + last - 15, 16);
    }
  };
  // The span on the top of the stack is taken on here when it lies in a window of as many words
  // and the stack has room for what it can push.
  const auto popInWindow = [&]() __attribute__((always_inline)) {
    if (pushed == 0 || pushed > room) return false;
    const FillSpan next = stack[pushed - 1];
    if (WindowWords(next) != Window::kWords) return false;
    --pushed;
    start(next);
    run = range(first - base, last - base);
    takeRun();
    return true;
  };
  run = range(first - base, last - base);
  takeRun();
  Followed followed = Followed::kDone;
  for (;;) {
    if (stampOf[row] != mark) {
      followed = Followed::kUnmadeRow;
      break;
    }
    if (narrow && !kTiled) {
      // A narrow corridor of one colour: only the row changes from step to step.
      uint8_t* at = rowPixels + window;
      bool ended = false;
      for (;;) {
        const Bits open = Window::Load(rowWord);
        if ((open & guard) != run) break;
        Window::Store(rowWord, open & ~run);
        const SixteenBytes fresh = (LoadSixteen(at) & keep) | paint;
        std::memcpy(at, &fresh, 16);
        row += direction;
        if (row == end) {
          ended = true;
          break;
        }
        rowWord += wordStep;
        at += pixelStep;
        if (stampOf[row] != mark) break;
      }
      rowPixels = at - window;
      if (ended) {
        if (popInWindow()) continue;
        break;
      }
      if (stampOf[row] != mark) continue;
    }
    const Bits open = Window::Load(rowWord);
    if ((open & guard) == run) {
      Window::Store(rowWord, open & ~run);
      paintRow();
    } else {
      const Bits met = open & run;
      if (met == 0) {
        if (popInWindow()) continue;
        break;
      }
      // The run through the lowest pixel met: up to the top of the open bits from there (the
      // carry of adding it runs through them), and down to the highest closed bit below it.
      const Bits lowest = met & (~met + 1);
      const Bits closedBelow = ~open & (lowest - 1);
      const Bits found = (((open + lowest) ^ open) & open) |
                         ((lowest - 1) & (kAll << (kBits - Window::LeadingZeros(closedBelow))));
      if ((met & ~found) != 0 || (found >> (kBits - 1)) != 0 || (closedBelow == 0 && word > 0)) {
        // More than one run, or on out of the window: the general way.
        followed = Followed::kAcross;
        break;
      }
      Window::Store(rowWord, open & ~found);
      // Back to the row it came from where that row is open beside the span.
      const Bits back = Window::Load(rowWord - wordStep) & found & ~guard;
      const int runFirst = base + Window::TrailingZeros(found);
      const int runLast = base + kBits - 1 - Window::LeadingZeros(found);
      if (back != 0) {
        if ((back & (lowest - 1)) != 0) {
          stack[pushed++] = FillSpan{runFirst, first - 2, row - direction, -direction};
        }
        if ((back & ~(lowest - 1)) != 0) {
          stack[pushed++] = FillSpan{last + 2, runLast, row - direction, -direction};
        }
      }
      first = runFirst;
      last = runLast;
      run = found;
      takeRun();
      paintRow();
    }
    row += direction;
    if (row == end) {
      if (popInWindow()) continue;
      break;
    }
    rowWord += wordStep;
    rowPixels += pixelStep;
    if (kTiled) {
      tileRow += direction;
      if (tileRow == tileRows) tileRow = 0;
      if (tileRow < 0) tileRow = tileRows - 1;
      from = pattern + static_cast<size_t>(tileRow) * static_cast<size_t>(rowWidth);
    }
  }
  span.left = first;
  span.right = last;
  span.y = row;
  span.direction = direction;
  count = pushed;
  return followed;
}

// A corridor across words: while a row has exactly the span's columns open, with the pixels just
// beside them closed, its run is the span itself and nothing goes back. The words between the
// first and the last are then wholly open. True when the span is done; else `span` is left at
// the row that is not.
bool Filling::FollowCorridor(FillSpan& span) {
  const int end = span.direction > 0 ? bottom + 1 : top - 1;
  const int guardLeft = std::max(span.left - 1, 0);
  const int firstWord = guardLeft >> 6;
  const int lastWord = (span.right + 1) >> 6;
  const auto within = [](int word, int from, int to) __attribute__((always_inline)) {
    const int low = std::max(from, word * 64);
    const int high = std::min(to, word * 64 + 63);
    return low > high ? uint64_t{0} : BitsFrom(low) & BitsTo(high);
  };
  const uint64_t run0 = within(firstWord, span.left, span.right);
  const uint64_t run1 = within(lastWord, span.left, span.right);
  const uint64_t guard0 = within(firstWord, guardLeft, span.right + 1);
  const uint64_t guard1 = within(lastWord, guardLeft, span.right + 1);
  for (;;) {
    uint64_t* const bits = RowBits(span.y);
    if ((bits[firstWord] & guard0) != run0 || (bits[lastWord] & guard1) != run1) return false;
    bool open = true;
    for (int word = firstWord + 1; open && word < lastWord; ++word) open = bits[word] == kAllBits;
    if (!open) return false;
    for (int word = firstWord + 1; word < lastWord; ++word) bits[word] = 0;
    bits[firstWord] &= ~run0;
    bits[lastWord] &= ~run1;
    PaintPixels(span.y, span.left, span.right);
    span.y += span.direction;
    if (span.y == end) return true;
  }
}

// The general way: every run the span meets is painted. The last one found goes on at once in
// the span's direction (`span`, `have`) instead of through the stack, so a corridor is followed
// row after row without a push and a pop for each.
void Filling::FollowAcross(FillSpan& span, bool& have) {
  uint64_t* const bits = RowBits(span.y);
  const int next = span.y + span.direction;
  const bool nextInView = next >= top && next <= bottom;
  have = false;
  FillSpan ahead{};
  int column = span.left;
  while (column <= span.right) {
    column = FirstOpen(bits, column, span.right);
    if (column > span.right) break;
    int runLeft = 0;
    int runRight = 0;
    PaintRun(bits, span.y, column, runLeft, runRight);
    if (nextInView) {
      if (have) spans[count++] = ahead;
      ahead = FillSpan{runLeft, runRight, next, span.direction};
      have = true;
    }
    // Back towards the row the span came from, only where this run reaches past it and that
    // row has open pixels there: below the span it is painted already, and its pixels just
    // beside the span are closed. Its bits are made: the span came from it.
    const int back = span.y - span.direction;
    const uint64_t* const backBits = allBits + static_cast<size_t>(back) * words;
    if (runLeft < span.left - 1 && FirstOpen(backBits, runLeft, span.left - 2) < span.left - 1) {
      spans[count++] = FillSpan{runLeft, span.left - 2, back, -span.direction};
    }
    if (runRight > span.right + 1 && FirstOpen(backBits, span.right + 2, runRight) <= runRight) {
      spans[count++] = FillSpan{span.right + 2, runRight, back, -span.direction};
    }
    column = runRight + 2;
  }
  if (have) span = ahead;
}

// Fills the region of the seed; the row pattern for row y is Graphics.tileRows at
// (y mod patternRows) x width. The caller has checked CanDraw.
void FillRegion(int x, int y, int border, int patternRows) {
  if (!InView(x, y)) return;
  FilledRuns.clear();
  Filling fill;
  fill.pixels = Pixels();
  fill.border = Masked(border);
  if (fill.pixels[At(x, y)] == fill.border) return;
  fill.observed = Observer != nullptr;
  fill.width = Graphics.width;
  fill.words = static_cast<size_t>(fill.width) / 64 + 1;
  const size_t rows = static_cast<size_t>(Graphics.height);
  if (Graphics.fillBits.size() != fill.words * rows) {
    Graphics.fillBits.assign(fill.words * rows, 0);
    Graphics.fillRowStamps.assign(rows, 0);
    Graphics.fillStamp = 0;
  }
  // A row's bits belong to this fill when its stamp is this fill's number, so no fill has to
  // clear what the one before left; only when the numbers run out do the stamps start afresh.
  if (++Graphics.fillStamp == 0) {
    std::fill(Graphics.fillRowStamps.begin(), Graphics.fillRowStamps.end(), 0);
    Graphics.fillStamp = 1;
  }
  fill.stamp = Graphics.fillStamp;
  fill.allBits = Graphics.fillBits.data();
  fill.stamps = Graphics.fillRowStamps.data();
  fill.pattern = Graphics.tileRows.data();
  fill.patternRows = patternRows;
  fill.left = Graphics.viewLeft;
  fill.right = Graphics.viewRight;
  fill.top = Graphics.viewTop;
  fill.bottom = Graphics.viewBottom;
  // The stack of spans to look at. It is pushed without a size check: before a span is looked at
  // there is room for all it can push. Followed from row to row in a window, it pushes two spans
  // a row at most; then, in the general way, a run and the closed column after it take two
  // columns of the span, and a run pushes three spans at most.
  std::vector<FillSpan>& spans = Graphics.fillSpans;
  const size_t mostPerSpan = 2 * static_cast<size_t>(fill.bottom - fill.top + 1) +
                             3 * (static_cast<size_t>(fill.right - fill.left) / 2 + 2);
  if (spans.size() < 4 * mostPerSpan) spans.resize(4 * mostPerSpan);
  fill.spans = spans.data();
  fill.capacity = spans.size();
  fill.mostPerSpan = mostPerSpan;

  int runLeft = 0;
  int runRight = 0;
  fill.PaintRun(fill.RowBits(y), y, x, runLeft, runRight);
  if (y - 1 >= fill.top) fill.spans[fill.count++] = FillSpan{runLeft, runRight, y - 1, -1};
  FillSpan span{runLeft, runRight, y + 1, 1};
  bool have = y + 1 <= fill.bottom;
  for (;;) {
    if (!have) {
      if (fill.count == 0) break;
      span = fill.spans[--fill.count];
    }
    if (spans.size() < fill.count + mostPerSpan) {
      spans.resize(2 * (fill.count + mostPerSpan));
      fill.spans = spans.data();
      fill.capacity = spans.size();
    }
    const int windowWords = WindowWords(span);
    if (!fill.observed && windowWords <= kMostWindowWords) {
      Filling::Followed followed = Filling::Followed::kDone;
      if (windowWords == 1) {
        followed = patternRows == 1 ? fill.FollowInWindow<false, OneWord>(span)
                                    : fill.FollowInWindow<true, OneWord>(span);
      } else {
#if defined(__SIZEOF_INT128__)
        followed = patternRows == 1 ? fill.FollowInWindow<false, TwoWords>(span)
                                    : fill.FollowInWindow<true, TwoWords>(span);
#endif
      }
      if (followed == Filling::Followed::kUnmadeRow) {
        // The rows ahead are made with it, so that the span is not stopped at each.
        for (int row = span.y, made = 0; made < 16 && row >= fill.top && row <= fill.bottom;
             row += span.direction, ++made) {
          fill.RowBits(row);
        }
        have = true;
        continue;
      }
      if (followed == Filling::Followed::kDone) {
        have = false;
        continue;
      }
    } else if (fill.FollowCorridor(span)) {
      have = false;
      continue;
    }
    fill.FollowAcross(span, have);
  }
  NoteDrawn();
  if (fill.observed) {
    FillPaint paint;
    paint.rows = std::min(patternRows, Graphics.height);
    paint.colours.resize(static_cast<size_t>(8 * paint.rows));
    for (int row = 0; row < paint.rows; ++row) {
      std::memcpy(paint.colours.data() + 8 * row,
                  fill.pattern + static_cast<size_t>(row) * fill.width, 8);
    }
    Observer->RegionFilled(FilledRuns, paint);
  }
}

}  // namespace

void SetGraphicsObserver(GraphicsObserver* observer) { Observer = observer; }
void AllowWideCompares(bool allowed) { WideComparesAllowed = allowed; }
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
  Graphics.fillBits.clear();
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
