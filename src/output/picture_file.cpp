#include "output/picture_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "base/basic_numbers.h"
#include "files/file_checks.h"
#include "output/picture_capture.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace output {

PictureFileState Pictures;

void ResetPictureFiles() { Pictures = PictureFileState{}; }

void InitPictureSaveChoices() {
  const int16_t mode = state::Config.GraphicsMode;
  Pictures.SaveWholeArea = 1;
  Pictures.SaveColourMode = mode == 6 || mode == 17 ? 1 : 2;
}

namespace {

using platform::PlanarImage;
using state::Config;
using state::Run;

constexpr size_t kHeaderBytes = 32;
constexpr int kMostWords = 32;  // of a plane row kept: 512 pixels
constexpr int kMostRows = 446;
constexpr int16_t kPictureItem = 7;
constexpr int16_t kBusyShape = 7;
constexpr int kCornerPrompt = 142;
constexpr int kLoadingPrompt = 143;
constexpr int kDragPrompt = 149;
constexpr int kSavingPrompt = 150;
constexpr int32_t kSaveBytesExtra = 2080;

uint16_t GetWord(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t word) {
  bytes[at] = static_cast<uint8_t>(word & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(word >> 8);
}

std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '\\' ? directory + name : directory + "\\" + name;
}

// Both buffers' data as one file: the header, then the rows of each part in turn. The plain
// form takes one-plane parts and has rows of whole bytes, the planes, mode and version words 0
// and no record fill.
std::vector<uint8_t> Encode(std::initializer_list<const PlanarImage*> parts, int16_t width,
                            int16_t height, int planes, int16_t areaWidth, int16_t areaHeight,
                            int16_t videoMode, bool plain = false) {
  std::array<uint16_t, 16> header{};
  header[0] = 0x6144;
  header[1] = 0x4D6E;
  header[2] = static_cast<uint16_t>(width);
  header[3] = static_cast<uint16_t>(height);
  header[4] = header[6] = static_cast<uint16_t>(areaWidth);
  header[5] = header[7] = static_cast<uint16_t>(areaHeight);
  header[8] = 1920;
  header[9] = 720;
  for (size_t w = 0; w < 12; ++w) header[12] ^= header[w];
  if (!plain) {
    header[13] = static_cast<uint16_t>(planes);
    header[14] = static_cast<uint16_t>(videoMode);
    header[15] = static_cast<uint16_t>(Run.ProgramVersion);
  }

  const auto rowBytes = [plain](const PlanarImage& part) {
    return plain ? static_cast<size_t>((part.width + 7) / 8)
                 : static_cast<size_t>(part.BytesPerPlaneRow());
  };
  size_t data = 0;
  for (const PlanarImage* part : parts) {
    if (part->Whole()) data += rowBytes(*part) * static_cast<size_t>(part->height * part->planes);
  }
  const size_t records = (kHeaderBytes + data + kPictureRecordSize - 1) / kPictureRecordSize;
  std::vector<uint8_t> bytes(plain ? kHeaderBytes + data : records * kPictureRecordSize, 0);
  for (size_t w = 0; w < header.size(); ++w) PutWord(bytes, 2 * w, header[w]);
  size_t at = kHeaderBytes;
  for (const PlanarImage* part : parts) {
    if (!part->Whole()) continue;
    const size_t count = rowBytes(*part);
    for (int y = 0; y < part->height; ++y) {
      for (int p = 0; p < part->planes; ++p) {
        const uint8_t* row = part->PlaneRow(y, p);
        for (size_t b = 0; b < count; ++b) bytes[at++] = static_cast<uint8_t>(~row[b]);
      }
    }
  }
  return bytes;
}

// The header's account of a file. The plain form (planes word 0, as other programs write it)
// has one plane in rows of whole bytes; our own has the planes in rows of whole words.
struct FileHeader {
  int width = 0, height = 0;
  int16_t planes = 1;
  int16_t videoMode = 0;
  bool plain = false;
  size_t rowBytes = 0;  // of a plane row in the file
};

bool ReadHeader(const std::vector<uint8_t>& file, FileHeader& header) {
  if (file.size() < kHeaderBytes) return false;
  uint16_t check = 0;
  for (size_t w = 0; w < 13; ++w) check ^= GetWord(file, 2 * w);
  if (check != 0) return false;
  header.width = GetWord(file, 4);
  header.height = GetWord(file, 6);
  const int planesWord = static_cast<int16_t>(GetWord(file, 26));
  header.plain = planesWord == 0;
  header.planes = static_cast<int16_t>(planesWord >= 1 && planesWord <= 4 ? planesWord : 1);
  header.videoMode = static_cast<int16_t>(GetWord(file, 28));
  const size_t width = static_cast<size_t>(header.width);
  header.rowBytes = header.plain ? (width + 7) / 8 : 2 * ((width + 15) / 16);
  return true;
}

// Whether the file goes on to the end of the given row.
bool HoldsRows(const std::vector<uint8_t>& file, const FileHeader& header, int rows) {
  const size_t planeRows = static_cast<size_t>(rows) * static_cast<size_t>(header.planes);
  return file.size() >= kHeaderBytes + header.rowBytes * planeRows;
}

// Bits of a row's last word beyond the width are 0 in a buffer; a foreign file may set them.
void ClearBeyondWidth(PlanarImage& image) {
  const int used = (image.width + 7) / 8;
  const int rowBytes = image.BytesPerPlaneRow();
  const auto edge = static_cast<uint8_t>(0xFF00 >> (image.width % 8 == 0 ? 8 : image.width % 8));
  for (int y = 0; y < image.height; ++y) {
    for (int p = 0; p < image.planes; ++p) {
      uint8_t* row = image.PlaneRow(y, p);
      if (image.width % 8 != 0) row[used - 1] &= edge;
      std::fill(row + used, row + rowBytes, uint8_t{0});
    }
  }
}

// Fills a blank part, as wide as it keeps of each row, from the file's rows firstRow on; the
// file holds them. The rest of a row in the file is passed over.
void ReadRows(const std::vector<uint8_t>& file, const FileHeader& header, int firstRow,
              PlanarImage& part) {
  const size_t kept = std::min(header.rowBytes, static_cast<size_t>(part.BytesPerPlaneRow()));
  size_t at = kHeaderBytes +
              header.rowBytes * static_cast<size_t>(firstRow) * static_cast<size_t>(header.planes);
  for (int y = 0; y < part.height; ++y) {
    for (int p = 0; p < part.planes; ++p, at += header.rowBytes) {
      uint8_t* row = part.PlaneRow(y, p);
      for (size_t b = 0; b < kept; ++b) row[b] = static_cast<uint8_t>(~file[at + b]);
    }
  }
  ClearBeyondWidth(part);
}

// What a file holds, read as far as the loader keeps it.
struct DecodedPicture {
  PlanarImage upper, lower;
  int16_t planes = 1;
  int16_t videoMode = 0;
  int16_t words = 0;   // of a plane row kept
  int16_t height = 0;  // rows kept
};

enum class Decoding { Loaded, Empty, Refused };

// Reads the header and the rows the loader keeps: at most 512 pixels of a row and heightLimit
// (at most 446) rows. A file is refused when its checksum is wrong or it ends before the last
// row that is read, so nothing is read from beyond it; rows that are not read may be missing.
Decoding DecodePicture(const std::vector<uint8_t>& file, int heightLimit, DecodedPicture& out) {
  FileHeader header;
  if (!ReadHeader(file, header)) return Decoding::Refused;
  out.planes = header.planes;
  out.videoMode = header.videoMode;
  if (header.width == 0 || header.height == 0) return Decoding::Empty;

  const int keptWidth = std::min(header.width, 16 * kMostWords);
  const int rows = std::min({header.height, heightLimit, kMostRows});
  if (rows < 1) return Decoding::Empty;
  if (!HoldsRows(file, header, rows)) return Decoding::Refused;
  out.words = static_cast<int16_t>((keptWidth + 15) / 16);
  out.height = static_cast<int16_t>(rows);
  out.upper = PlanarImage::Blank(keptWidth, std::min(rows, toolkit::kRowsPerBuffer), out.planes);
  ReadRows(file, header, 0, out.upper);
  if (rows > toolkit::kRowsPerBuffer) {
    out.lower = PlanarImage::Blank(keptWidth, rows - toolkit::kRowsPerBuffer, out.planes);
    ReadRows(file, header, toolkit::kRowsPerBuffer, out.lower);
  }
  return Decoding::Loaded;
}

// Row 1 blanked over the given cells, the dialogue text centred on column 40.
void ShowPrompt(int text, int16_t fromColumn, int16_t cells) {
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteRepeated(1, fromColumn, 32, cells);
  const std::string& prompt = state::DialogueText(text);
  platform::WriteText(1, toolkit::CentredColumn(prompt), prompt);
  platform::SetColours(Config.CurrentColour, Config.BackColour);
}

// The busy sign a row above the middle of the screen, where a file operation leaves it.
void ShowBusySign() {
  const int16_t kept = Run.AreaCursorShape;
  Run.AreaCursorShape = kBusyShape;
  toolkit::ShowPointer(static_cast<int16_t>(40 * Config.CellWidth),
                       static_cast<int16_t>(12 * Config.CellHeight));
  Run.AreaCursorShape = kept;
}

void ShowDiskFailure(const std::string& name, int16_t dosStatus, int16_t& result) {
  result = files::DiskFailureMessage(dosStatus);
  toolkit::MessageBox(name, result);
}

// Whether a buffer holds rows of the given planes and words (an empty lower buffer holds none).
bool Holds(const PlanarImage& image, int planes, int words, int rows) {
  if (rows <= 0) return image.height == 0;
  return image.Whole() && image.planes == planes && image.WordsPerPlaneRow() == words &&
         image.height == rows;
}

bool BuffersHold(int16_t planes, int16_t words, int16_t height) {
  const toolkit::SavedAreaSlot& buffers = PictureBuffers();
  const int upperRows = std::min<int>(height, toolkit::kRowsPerBuffer);
  return height > 0 && Holds(buffers.upper, planes, words, upperRows) &&
         Holds(buffers.lower, planes, words, height - toolkit::kRowsPerBuffer) &&
         (buffers.lower.height == 0 || buffers.lower.width == buffers.upper.width);
}

template <typename PlaneOf>
void Replan(PlanarImage& image, int target, PlaneOf planeSources) {
  if (!image.Whole()) return;
  PlanarImage result = PlanarImage::Blank(image.width, image.height, target);
  const size_t rowBytes = static_cast<size_t>(image.BytesPerPlaneRow());
  for (int y = 0; y < image.height; ++y) {
    for (int q = 0; q < target; ++q) {
      uint8_t* into = result.PlaneRow(y, q);
      planeSources(q, [&](int p) {
        const uint8_t* from = image.PlaneRow(y, p);
        for (size_t b = 0; b < rowBytes; ++b) into[b] = static_cast<uint8_t>(into[b] | from[b]);
      });
    }
  }
  image = std::move(result);
}

// The source planes that make target plane q: with fewer target planes the OR of its share of
// them, with more a repeat of plane q mod source.
template <typename Add>
void SourcePlanes(int q, int target, int source, const Add& add) {
  if (target >= source) {
    add(q % source);
    return;
  }
  const int share = std::max<int>(1, base::Cint(static_cast<double>(source) / target));
  for (int p = q * share; p < std::min<int>(q * share + share, source); ++p) add(p);
}

// The menu's load: the picture at the corner, moved to fit in the drawing area.
void DrawAtCorner(int16_t x, int16_t y) {
  toolkit::SavedAreaSlot& buffers = PictureBuffers();
  const int height = buffers.upper.height + buffers.lower.height;
  x = static_cast<int16_t>(
      std::max<int>(Config.AreaLeft, std::min<int>(x, Config.AreaRight - buffers.upper.width + 1)));
  y = static_cast<int16_t>(
      std::max<int>(Config.AreaTop, std::min<int>(y, Config.AreaBottom - height + 1)));
  toolkit::HidePointer();
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  platform::PutImage(x, y, buffers.upper, platform::PutAction::Replace);
  if (buffers.lower.height > 0) {
    platform::PutImage(x, y + toolkit::kRowsPerBuffer, buffers.lower, platform::PutAction::Replace);
  }
  ReleasePictureBuffers();
}

}  // namespace

std::vector<uint8_t> EncodePictureFile(const platform::PlanarImage& image, int16_t areaWidth,
                                       int16_t areaHeight, int16_t videoMode) {
  return Encode({&image}, image.width, image.height, image.planes, areaWidth, areaHeight,
                videoMode);
}

std::vector<uint8_t> EncodePlainPictureFile(const platform::PlanarImage& image, int16_t areaWidth,
                                            int16_t areaHeight) {
  const PlanarImage one = PlanesForScreen(image, 1);
  return Encode({&one}, image.width, image.height, 1, areaWidth, areaHeight, 0, true);
}

PictureReading DecodePictureFile(const std::vector<uint8_t>& file, PictureFileContents& contents) {
  FileHeader header;
  if (!ReadHeader(file, header)) return PictureReading::NotAPicture;
  if (header.width == 0 || header.height == 0) return PictureReading::Empty;
  if (header.width > INT16_MAX || header.height > INT16_MAX) return PictureReading::TooLarge;
  if (!HoldsRows(file, header, header.height)) return PictureReading::NotAPicture;
  contents.image = PlanarImage::Blank(header.width, header.height, header.planes);
  ReadRows(file, header, 0, contents.image);
  contents.videoMode = header.videoMode;
  contents.plain = header.plain;
  return PictureReading::Read;
}

platform::PlanarImage PlanesForScreen(const platform::PlanarImage& image, int planes) {
  PlanarImage shown = image;
  if (planes < 1 || planes > 4 || !image.Whole()) return shown;
  const int source = image.planes;
  Replan(shown, planes, [&](int q, const auto& add) { SourcePlanes(q, planes, source, add); });
  return shown;
}

void MergePlanes(int16_t target, int16_t source, int16_t words, int16_t height) {
  if (target < 1 || target >= source || !BuffersHold(source, words, height)) return;
  const auto sources = [&](int q, const auto& add) { SourcePlanes(q, target, source, add); };
  toolkit::SavedAreaSlot& buffers = PictureBuffers();
  Replan(buffers.upper, target, sources);
  Replan(buffers.lower, target, sources);
}

void ExpandPlanes(int16_t target, int16_t source, int16_t words, int16_t height) {
  if (source < 1 || target <= source || target > 4 || !BuffersHold(source, words, height)) return;
  const auto sources = [&](int q, const auto& add) { SourcePlanes(q, target, source, add); };
  toolkit::SavedAreaSlot& buffers = PictureBuffers();
  Replan(buffers.upper, target, sources);
  Replan(buffers.lower, target, sources);
}

void LoadPicture(const std::string& directory, const std::string& name, int16_t mode,
                 int16_t& result) {
  result = 0;
  if (name.empty()) {
    result = state::kNoPictureChosen;
    toolkit::MessageBox("", result);
    return;
  }
  const bool menuLoad = mode == 0 && Run.MenuItem == kPictureItem;
  int16_t cornerX = static_cast<int16_t>(40 * Config.CellWidth);
  int16_t cornerY = static_cast<int16_t>(13 * Config.CellHeight);
  if (menuLoad) {
    ShowPrompt(kCornerPrompt, 1, 78);
    toolkit::ShowPointer(cornerX, cornerY);
    int16_t code = 0;
    toolkit::WaitEvent(cornerX, cornerY, 0, code);
    toolkit::HidePointer();
    if (code == toolkit::kEscCode) {
      result = -1;
      return;
    }
    toolkit::ClampToArea(cornerX, cornerY);
    ShowPrompt(kLoadingPrompt, 8, 64);
    ReleasePictureBuffers();
    ShowBusySign();
  }

  files::CheckFileExists(directory, name, result);
  if (result != 0) return;
  std::vector<uint8_t> file;
  const int16_t status = platform::ReadWholeFile(Joined(directory, name), file);
  if (status != platform::kDosOk) return ShowDiskFailure(name, status, result);
  DecodedPicture picture;
  const int heightLimit = mode == 0 ? Config.AreaBottom - Config.AreaTop + 1 : kMostRows;
  const Decoding decoding = DecodePicture(file, heightLimit, picture);
  if (decoding == Decoding::Refused) {
    result = state::kNotAPicture;
    toolkit::MessageBox(name, result);
    return;
  }
  Pictures.PicturePlanes = picture.planes;
  Pictures.PictureVideoMode = picture.videoMode;
  if (decoding == Decoding::Empty) return;

  toolkit::SavedAreaSlot& buffers = PictureBuffers();
  buffers.upper = std::move(picture.upper);
  buffers.lower = std::move(picture.lower);
  const int16_t words = picture.words;
  const int16_t height = picture.height;
  if (mode == 0) {
    if (Config.PlaneCount > Pictures.PicturePlanes) {
      ExpandPlanes(Config.PlaneCount, Pictures.PicturePlanes, words, height);
    } else if (Config.PlaneCount < Pictures.PicturePlanes) {
      MergePlanes(Config.PlaneCount, Pictures.PicturePlanes, words, height);
    }
    if (menuLoad) DrawAtCorner(cornerX, cornerY);
    return;
  }
  const int16_t recorded = Pictures.PictureVideoMode;
  if (mode == 1 && (recorded == 14 || recorded == 16 || recorded == 18) &&
      Pictures.PicturePlanes > 1) {
    MergePlanes(1, Pictures.PicturePlanes, words, height);
    Pictures.PicturePlanes = 1;
  }
}

void SavePicture(std::string& name, int16_t& result) {
  result = 0;
  platform::SetColours(Config.MessageColour, Config.BackColour);
  toolkit::HidePointer();
  int16_t x1 = Config.AreaLeft, y1 = Config.AreaTop;
  int16_t x2 = Config.AreaRight, y2 = Config.AreaBottom;
  CaptureKind kind = CaptureKind::GivenWidened;
  if (Pictures.SaveWholeArea != 1) {
    ShowPrompt(kDragPrompt, 1, 78);
    x1 = static_cast<int16_t>(40 * Config.CellWidth);
    y1 = static_cast<int16_t>(13 * Config.CellHeight);
    toolkit::ShowPointer(x1, y1);
    int16_t code = 0;
    toolkit::WaitEvent(x1, y1, 0, code);
    if (code == toolkit::kEscCode) {
      toolkit::HidePointer();
      result = -1;
      return;
    }
    toolkit::ClampToArea(x1, y1);
    kind = CaptureKind::DragWidened;
  }
  int16_t height = 0, width = 0;
  CapturePicture(x1, y1, x2, y2, height, width, kind);

  const int16_t words = static_cast<int16_t>((width + 15) / 16);
  Pictures.PicturePlanes = Config.PlaneCount;
  if (Pictures.SaveColourMode == 1 && Config.PlaneCount > 1) {
    Pictures.PicturePlanes = 1;
    MergePlanes(1, Config.PlaneCount, words, height);
  }
  const int32_t bytes = base::Clng(
      static_cast<double>(height) * width * Pictures.PicturePlanes / 8 + kSaveBytesExtra);
  files::PrepareSave(Config.UserDirectory, name, kPictureExtension, bytes, result);
  if (result != 0) return;

  ShowPrompt(kSavingPrompt, 1, 78);
  ShowBusySign();
  const toolkit::SavedAreaSlot& buffers = PictureBuffers();
  const std::vector<uint8_t> file =
      Encode({&buffers.upper, &buffers.lower}, width, height, Pictures.PicturePlanes,
             static_cast<int16_t>(Config.AreaRight - Config.AreaLeft),
             static_cast<int16_t>(Config.AreaBottom - Config.AreaTop), Run.CurrentMode);
  const int16_t status = platform::WriteWholeFile(Joined(Config.UserDirectory, name), file);
  ReleasePictureBuffers();
  if (status != platform::kDosOk) ShowDiskFailure(name, status, result);
}

}  // namespace output
