// Picture files ("MSP"): the bitmap layout other paint programs read, with three words of our
// own for the planes, the screen mode and the program version.
//
// The file is a run of 512-byte records. A header of 16 little-endian words (the bitmap key, the
// size, the drawing area's extents, the checksum that makes words 1 to 13 cancel out, the planes,
// the screen's BIOS mode, the program version) is followed by the rows from the top, for each row
// each plane's words, every bit inverted (a 0 bit is a drawn pixel); the last record is filled up
// with zero bytes.
//
// Other programs write and read the plain form of the layout: one plane, each row in whole bytes
// rather than words, the planes, mode and version words 0 and no fill. The loader takes both; a
// planes word of 0 marks the plain form.
//
// Pictures travel through the two picture buffers (the upper one holds the first 240 rows, the
// lower one the rest; see output/picture_capture.h). The loader reads at most 512 pixels of each
// row and 446 rows, and refuses with message 46 a file whose checksum is wrong or that ends
// before the last row it reads; nothing is then drawn and the buffers stay as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/graphics.h"

namespace output {

constexpr int kPictureRecordSize = 512;
constexpr const char* kPictureExtension = ".MSP";

struct PictureFileState {
  int16_t PicturePlanes = 1;     // planes of the picture last read or written, 1 to 4
  int16_t PictureVideoMode = 0;  // the BIOS mode recorded in the picture last read
  // The print settings' choices for saving: 1 the whole drawing area, 0 a dragged rectangle;
  // 1 one plane (every colour but 0 drawn), 2 the screen's planes.
  int16_t SaveWholeArea = 1;
  int16_t SaveColourMode = 2;
};

extern PictureFileState Pictures;
void ResetPictureFiles();

// The start values of the save choices for the configured screen: one plane on the two-colour
// screens (GraphicsMode 6 and 17). The start-up calls it with the print settings.
void InitPictureSaveChoices();

// The file for a whole image with all its planes. areaWidth and areaHeight are the drawing
// area's extents (AreaRight - AreaLeft, AreaBottom - AreaTop), videoMode the screen's BIOS mode.
std::vector<uint8_t> EncodePictureFile(const platform::PlanarImage& image, int16_t areaWidth,
                                       int16_t areaHeight, int16_t videoMode);

// The plain form of a whole image: a pixel of any colour but 0 is drawn.
std::vector<uint8_t> EncodePlainPictureFile(const platform::PlanarImage& image, int16_t areaWidth,
                                            int16_t areaHeight);

// A whole picture file, nothing cut, in either form: for converting it to other formats.
struct PictureFileContents {
  platform::PlanarImage image;  // in the file's planes
  int16_t videoMode = 0;        // the BIOS mode recorded; 0 in the plain form
  bool plain = false;
};
// NotAPicture: the checksum is wrong or the file ends before its last row. TooLarge: wider or
// taller than an image holds (32767 pixels).
enum class PictureReading { Read, Empty, NotAPicture, TooLarge };
PictureReading DecodePictureFile(const std::vector<uint8_t>& file, PictureFileContents& contents);

// The image as a screen of the given planes shows it once loaded (see MergePlanes and
// ExpandPlanes): a one-plane picture on a 16-colour screen in colour 15, a colour picture on a
// two-colour screen with every pixel but colour 0 drawn.
platform::PlanarImage PlanesForScreen(const platform::PlanarImage& image, int planes);

// Reads directory "\" name into the picture buffers. mode 0 shows it on the screen: while the
// main menu's picture item is active the user clicks where its top-left corner goes (Esc gives
// up with result -1), the picture is drawn there, moved to fit in the drawing area, and the
// buffers are released; other callers (the slide show) get the buffers in the screen's planes
// to draw themselves, no taller than the drawing area. mode 1 merges a colour picture of a
// 16-colour screen into one plane for a one-colour printer; mode 2 or more keeps the planes.
// result 0 also when the header has a width or height of 0 (nothing is loaded); otherwise the
// number of the message shown: 4 no name, the file checks' numbers, 46 not a picture file.
void LoadPicture(const std::string& directory, const std::string& name, int16_t mode,
                 int16_t& result);

// Saves the drawing area (SaveWholeArea 1) or a rectangle the user drags in UserDirectory under
// a name asked for (name is the proposal; ".MSP" is added unless it has it). result 0, -1 when
// the user pressed Esc for the first corner, 1 when the name was not confirmed or an existing
// file not to be replaced, otherwise the number of the message shown. A refused save keeps the
// captured picture in the buffers; a written one releases them.
void SavePicture(std::string& name, int16_t& result);

// Convert the picture buffers in place between plane counts; words is the words of a plane
// row and height the rows of both buffers together. Buffers that do not hold such a picture of
// source planes are left alone.
// MergePlanes: each target plane is the OR of its share of the source planes (with one target
// plane, a pixel drawn in any plane is drawn).
void MergePlanes(int16_t target, int16_t source, int16_t words, int16_t height);
// ExpandPlanes: target plane q repeats source plane q mod source, so a one-plane picture on a
// 16-colour screen shows in colour 15.
void ExpandPlanes(int16_t target, int16_t source, int16_t words, int16_t height);

}  // namespace output
