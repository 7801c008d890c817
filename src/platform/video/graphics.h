// The graphics library of the emulated PC: pixels, styled lines, boxes, flood fills, a clipping
// viewport and planar images, drawn into the video page that Video.drawingPage names.
//
// Rules that hold for every call below:
// - Coordinates are absolute screen pixels, (0, 0) top left, x to the right, y downwards.
// - Colours are colour numbers, masked to the screen's colour count (colour & (colours - 1)), so
//   on a two-colour screen an odd colour draws 1 and an even one 0, and -1 draws the top colour.
// - Every drawing call is clipped to the viewport; reading (GetPixel, GetImage) is limited only by
//   the screen.
// - The library works only while it is switched to the screen of the adapter's mode: before
//   SetGraphicsScreen, and after the adapter has left that mode (a text screen, another mode),
//   drawing calls do nothing and reading calls report nothing (see each).
// - A call that may change the visible picture marks the screen as changed (TouchVideo).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A rectangle of pixels in planar form. For each pixel row from the top, for each plane p
// (0 first), WordsPerPlaneRow() 16-bit words; the bytes of a plane row run left to right, the
// most significant bit of a byte is its leftmost pixel, and a set bit is bit p of that pixel's
// colour. Bits beyond the width in a row's last word are 0. A word is the two bytes as they lie
// in memory with the first (left) byte as its low byte, as picture files store them.
struct PlanarImage {
  int16_t width = 0;
  int16_t height = 0;
  int planes = 0;
  std::vector<uint8_t> bytes;  // ImageBytes(width, height, planes) of them

  // An image of the given size with every pixel 0; empty (all sizes 0) for a size below 1 or a
  // width or height above 32767.
  static PlanarImage Blank(int width, int height, int planes);

  int WordsPerPlaneRow() const { return (width + 15) / 16; }
  int BytesPerPlaneRow() const { return 2 * WordsPerPlaneRow(); }
  // Whether the sizes are positive and bytes holds at least a whole image of them.
  bool Whole() const;
  // Plane p's row of pixel row y: BytesPerPlaneRow() bytes. y and p must lie in the image.
  uint8_t* PlaneRow(int y, int plane);
  const uint8_t* PlaneRow(int y, int plane) const;
  // Word k of plane p's row of pixel row y (first byte low). All three must lie in the image.
  uint16_t Word(int y, int plane, int k) const;
  void SetWord(int y, int plane, int k, uint16_t word);
  // The colour of pixel (x, y): the sum of 2^p over the planes p whose bit is set; -1 outside.
  int PixelColour(int x, int y) const;
  // Sets bit p of pixel (x, y) to bit p of the colour in every plane; outside: nothing.
  void SetPixelColour(int x, int y, int colour);
};

// Bytes of an image in the layout above: height x planes x (width + 15) div 16 x 2; 0 when a
// size is below 1.
int32_t ImageBytes(int width, int height, int planes);

// How PutImage combines an image pixel s with the screen pixel d.
enum class PutAction {
  Replace,      // d = s
  ExclusiveOr,  // d = d xor s: putting the same image twice restores the screen
  Complement,   // d = not s: the image with every colour bit inverted, replacing the screen
  And,          // d = d and s
  Or,           // d = d or s
};

// One run of a flood fill waiting to be looked at (the fill's own bookkeeping).
struct FillSpan {
  int left = 0, right = 0, y = 0;
  int direction = 0;  // the row it came from lies at y - direction
};

struct GraphicsState {
  int16_t screenMode = 0;  // BIOS mode of the screen the library is switched to; 0: none
  int width = 0, height = 0;
  int colours = 0, planes = 0;
  // The viewport, inclusive; empty (everything clipped away) when left > right.
  int viewLeft = 0, viewTop = 0, viewRight = -1, viewBottom = -1;
  // Scratch of the flood fill, kept so that a fill allocates nothing: a bit per screen pixel
  // (open or not, a row of words at a time) with the number of the fill that made each row's
  // bits, the runs to look at, and the tile expanded to whole screen rows.
  std::vector<uint64_t> fillBits;
  std::vector<uint32_t> fillRowStamps;
  uint32_t fillStamp = 0;
  std::vector<FillSpan> fillSpans;
  std::vector<uint8_t> tileRows;
  std::vector<uint8_t> imageRow;  // PutImage's row of colours
};

extern GraphicsState Graphics;

// No screen: the library draws nothing until SetGraphicsScreen.
void ResetGraphics();

// Switches the library to the screen of a BIOS graphics mode: 18 (640 x 480, 16 colours),
// 17 (640 x 480, 2), 16 (640 x 350, 16), 14 (640 x 200, 16) or 6 (640 x 200, 2). Refuses (false,
// nothing changed) unless the adapter is in that mode (Video.info.mode). Sets the viewport to the
// whole screen and the drawing page to 0; the display page stays.
bool SetGraphicsScreen(int16_t biosMode);

// Chooses the page drawn into and the page shown. Each number that is not a page of the mode
// (0 .. pages - 1) is ignored, the other still applies. Without a screen: nothing.
void SelectGraphicsPages(int drawingPage, int displayPage);

// Clipping viewport in absolute screen pixels, corners in any order, cut to the screen; a
// rectangle wholly off the screen clips every drawing away. ResetViewport: the whole screen.
void SetViewport(int x1, int y1, int x2, int y2);
void ResetViewport();

void PutPixel(int x, int y, int colour);
// The colour of a pixel of the drawing page; -1 off the screen or without a screen.
int GetPixel(int x, int y);

// A straight line from (x1, y1) to (x2, y2), both end points included. It is traced from
// (x1, y1): with the longer axis the main one (x when both are equal), step i (0 .. its length)
// lies i pixels along it and round(i x short / long) pixels along the other, halves away from
// the start (Bresenham). Step i is drawn when bit 15 - (i mod 16) of the style is set, so the
// mask starts with bit 15 at (x1, y1) and repeats every 16 pixels; a 0 bit leaves the pixel as
// it was. Clipping does not move the mask: a pixel keeps its bit whether its neighbours are
// drawn or not. A line from a point to itself is that one pixel (style bit 15).
void DrawLine(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);

// The outline of the rectangle with corners (x1, y1) and (x2, y2) in any order. It is traced as
// one path with one style mask running on around it, each pixel once: from the top-left corner
// along the top edge to the right, down the right edge, along the bottom edge to the left and up
// the left edge, bit 15 of the style at the top-left corner. A rectangle one pixel wide or high is
// the line from its top-left to its bottom-right pixel.
void DrawBox(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);

// The filled rectangle with corners (x1, y1) and (x2, y2) in any order.
void FillBox(int x1, int y1, int x2, int y2, int colour);

// Flood fills. The region is every pixel of the viewport that is 4-connected to the seed through
// pixels whose colour is not the border colour (masked like a colour), as the screen stood when
// the fill began; painting does not change it, so pixels of the new colour already inside the
// region, or painted in the border colour, neither stop nor widen the fill. Each region pixel is
// painted exactly once. A seed on the border colour or outside the viewport fills nothing.
//
// FloodFill paints the region in one colour.
void FloodFill(int x, int y, int colour, int border);
// FloodFillTile paints it with a tile: rows of `planes` bytes each (the screen's planes), byte p
// of a row holding plane p's bits of 8 pixels, bit 7 leftmost; the rows repeat downwards. Tiles
// are aligned to the screen: pixel (x, y) takes tile row y mod rows and bit 7 - (x mod 8) of each
// of its bytes as its colour bits. Bytes after the last whole row are ignored; a tile shorter than
// one row fills nothing.
void FloodFillTile(int x, int y, const std::vector<uint8_t>& tile, int border);

// Whether fills may compare 32 pixels at once on processors that can (the default); with false
// they compare 16 at a time as every x86-64 processor can. The result is the same either way.
void AllowWideCompares(bool allowed);

// Copies the rectangle with corners (x1, y1) and (x2, y2), in any order, of the drawing page into
// image, with the screen's planes; pixels off the screen read as 0. Without a screen, or for a
// rectangle wider or taller than 32767 pixels, the image becomes empty (all sizes 0).
void GetImage(int x1, int y1, int x2, int y2, PlanarImage& image);

// Puts an image with its top-left pixel at (x, y), combining each pixel by the action, clipped to
// the viewport. Image planes beyond the screen's are ignored; planes the image lacks count as 0
// bits. An image that is not Whole() puts nothing.
void PutImage(int x, int y, const PlanarImage& image, PutAction action);

// Puts a glyph by exclusive-or exactly as PutImage(x, y, image, ExclusiveOr) puts an image of
// 16 x scaleX by rows pixels and `planes` planes that holds the glyph in the planes of the
// colour's bits: pixel row r shows glyph row r / scaleY of rowWords, whose bit column c (c below
// columns, in the bit order of a PlanarImage word) covers scaleX pixels. The glyph goes straight
// onto the screen; only an observer is given the image.
void PutGlyph(int x, int y, const uint16_t* rowWords, int rows, int scaleY, int columns, int scaleX,
              int colour, int planes);

}  // namespace platform
