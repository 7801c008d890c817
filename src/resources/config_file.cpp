/*
 * Converts state::Config to and from its fixed record on disk and works out the values that follow
 * from an adapter choice. Reading goes through a size check, a version check, DecodeConfig and
 * UsableRecord; writing derives the colours, checks the drive and then encodes. The record carries
 * no field names, so EncodeConfig and DecodeConfig must go through the same fields in the same
 * order and widths. AdapterValues serves both SetAdapterValues, which fills Config, and
 * UsableRecord, which fills a scratch record to compare against.
 */
#include "resources/config_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/basic_numbers.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "state/program_state.h"
#include "toolkit/messages.h"

namespace resources {

namespace {

using state::Config;

static_assert(std::numeric_limits<float>::is_iec559, "the record holds IEEE singles");

constexpr size_t kUserDirectorySize = 32;
constexpr size_t kDriverNameSize = 12;

// Fills the record field by field, in the order of the offsets.
class RecordWriter {
 public:
  void Word(int16_t value) {
    // Going through the unsigned type keeps the bit pattern of negative values: -2 is FFFEh and is
    // stored as FE, FF.
    const auto bits = static_cast<uint16_t>(value);
    bytes_.push_back(static_cast<uint8_t>(bits & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(bits >> 8));
  }
  void Single(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes_.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
    }
  }
  // Padded with blanks or cut to the field.
  void Text(const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      bytes_.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{' '});
    }
  }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Takes the fields off the front of the record in turn. The caller must first make sure that the
// bytes cover the whole record, and the vector must outlive the reader, which keeps only a
// reference.
class RecordReader {
 public:
  explicit RecordReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  int16_t Word() {
    const auto bits = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return static_cast<int16_t>(bits);
  }
  float Single() {
    uint32_t bits = 0;
    for (int k = 3; k >= 0; --k) bits = bits << 8 | bytes_[at_ + static_cast<size_t>(k)];
    at_ += 4;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Without its trailing blanks.
  std::string Text(size_t size) {
    std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
    at_ += size;
    // For a field of blanks the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

using Field = int16_t state::Configuration::*;

// The words from offset 2 to 57, in the order of the record.
constexpr Field kLeadingWords[] = {
    &state::Configuration::SetupChoice,   &state::Configuration::AdapterKind,
    &state::Configuration::TextMode,      &state::Configuration::GraphicsMode,
    &state::Configuration::PlaneCount,    &state::Configuration::CellWidth,
    &state::Configuration::CellHeight,    &state::Configuration::PanelSlot,
    &state::Configuration::TextRows,      &state::Configuration::AreaLeft,
    &state::Configuration::AreaRight,     &state::Configuration::AreaTop,
    &state::Configuration::AreaBottom,    &state::Configuration::MaxColour,
    &state::Configuration::BackColour,    &state::Configuration::CurrentColour,
    &state::Configuration::FrameColour,   &state::Configuration::AccentColour,
    &state::Configuration::MessageColour, &state::Configuration::ShadeColour1,
    &state::Configuration::ShadeColour2,  &state::Configuration::ShadeColour3,
    &state::Configuration::ShadeColour4,  &state::Configuration::InputDevice,
    &state::Configuration::MouseSpeed,    &state::Configuration::PrinterPort,
    &state::Configuration::TabletPort,    &state::Configuration::TabletResolution,
};

// The sizes add up to kConfigRecordSize: 2 for the version, 56 for the 28 leading words, 18 from
// TabletWidth to PaletteMax, 32 for the palette and 56 for the three texts make 164.
std::vector<uint8_t> EncodeConfig() {
  const state::Configuration& c = Config;
  RecordWriter record;
  record.Word(state::Run.ProgramVersion);
  for (Field field : kLeadingWords) record.Word(c.*field);
  record.Single(c.TabletWidth);
  record.Single(c.TabletHeight);
  record.Word(c.TabletButtonBase);
  record.Single(c.AspectRatio);
  record.Word(0);
  record.Word(c.PaletteMax);
  for (int16_t value : c.Palette) record.Word(value);
  record.Text(c.UserDirectory, kUserDirectorySize);
  record.Text(c.RasterDriverName, kDriverNameSize);
  record.Text(c.VectorDriverName, kDriverNameSize);
  return std::move(record.Bytes());
}

void DecodeConfig(const std::vector<uint8_t>& bytes) {
  state::Configuration& c = Config;
  RecordReader record(bytes);
  record.Word();  // the version, checked by the caller
  for (Field field : kLeadingWords) c.*field = record.Word();
  c.TabletWidth = record.Single();
  c.TabletHeight = record.Single();
  c.TabletButtonBase = record.Word();
  c.AspectRatio = record.Single();
  record.Word();  // not used
  c.PaletteMax = record.Word();
  for (int16_t& value : c.Palette) value = record.Word();
  c.UserDirectory = record.Text(kUserDirectorySize);
  c.RasterDriverName = record.Text(kDriverNameSize);
  c.VectorDriverName = record.Text(kDriverNameSize);
}

bool TwoColourMode() { return Config.GraphicsMode == 6 || Config.GraphicsMode == 17; }

// SetAdapterValues into a record of its own.
bool AdapterValues(int16_t choice, state::Configuration& c) {
  struct Mode {
    int16_t graphicsMode, planes, cellHeight, textRows, paletteMax, maxColour;
    float aspect;
  };
  static constexpr std::array<Mode, 6> kModes{{
      {18, 4, 16, 30, 63, 15, 0.95f},
      {17, 1, 16, 30, 63, 1, 0.95f},
      {17, 1, 16, 30, 63, 1, 0.95f},
      {16, 4, 14, 25, 63, 15, 0.75f},
      {14, 4, 8, 25, 63, 15, 0.43f},
      {6, 1, 8, 25, 15, 1, 0.43f},
  }};
  if (choice < 1 || choice > 6) return false;
  // Choices 2 and 3 give the same screen values; AdapterKind alone tells them apart.
  const Mode& mode = kModes[static_cast<size_t>(choice - 1)];
  c.AdapterKind = choice;
  c.GraphicsMode = mode.graphicsMode;
  c.PlaneCount = mode.planes;
  c.CellWidth = 8;
  c.CellHeight = mode.cellHeight;
  c.TextRows = mode.textRows;
  c.PaletteMax = mode.paletteMax;
  c.AspectRatio = mode.aspect;
  c.MaxColour = mode.maxColour;
  c.BackColour = 0;
  // Choice 1 has 16 x 30 = 480 pixel rows, and 480 / 25 = 19.2 goes to Cint; with 25 text rows the
  // result is the cell height itself.
  c.PanelSlot = base::Cint(static_cast<double>(c.CellHeight) * c.TextRows / 25);
  c.TextMode = 3;
  // The area spans text columns 8 to 71, which is pixels 64 to 575 with the 8-pixel cell. For
  // choice 1 its rows run from 2 x 16 + 1 = 33 to 480 - 2 = 478.
  c.AreaLeft = static_cast<int16_t>(8 * c.CellWidth);
  c.AreaRight = static_cast<int16_t>(72 * c.CellWidth - 1);
  c.AreaTop = static_cast<int16_t>(2 * c.CellHeight + 1);
  c.AreaBottom = static_cast<int16_t>(c.CellHeight * c.TextRows - 2);
  for (int16_t k = 0; k < 16; ++k) {
    c.Palette[static_cast<size_t>(k)] = k == 8 ? int16_t{55} : k > 8 ? int16_t(k + 48) : k;
  }
  if (c.GraphicsMode == 6) {
    c.Palette[0] = 15;
    c.Palette[1] = 0;
  } else if (c.GraphicsMode == 17) {
    c.Palette[0] = 0;
    c.Palette[1] = 15;
  }
  return true;
}

// Whether a decoded record can be used: its screen values are those of its adapter choice, and
// the values that later choose colours, devices and ports lie in their ranges. A record that
// fails is damaged, and is treated as one of another version.
bool UsableRecord(const state::Configuration& record) {
  const auto within = [](int value, int low, int high) { return low <= value && value <= high; };
  state::Configuration adapter;
  // An AdapterKind outside 1..6 makes this false, and the && below then skips the comparison with
  // the scratch record, which was not filled in.
  bool usable = AdapterValues(record.AdapterKind, adapter);
  usable = usable && record.GraphicsMode == adapter.GraphicsMode &&
           record.PlaneCount == adapter.PlaneCount && record.CellWidth == adapter.CellWidth &&
           record.CellHeight == adapter.CellHeight && record.TextRows == adapter.TextRows &&
           record.PanelSlot == adapter.PanelSlot && record.TextMode == adapter.TextMode &&
           record.MaxColour == adapter.MaxColour && record.PaletteMax == adapter.PaletteMax &&
           record.AreaLeft == adapter.AreaLeft && record.AreaRight == adapter.AreaRight &&
           record.AreaTop == adapter.AreaTop && record.AreaBottom == adapter.AreaBottom;
  for (const int16_t colour : {record.BackColour, record.CurrentColour, record.FrameColour,
                               record.AccentColour, record.MessageColour, record.ShadeColour1,
                               record.ShadeColour2, record.ShadeColour3, record.ShadeColour4}) {
    usable = usable && within(colour, 0, 15);
  }
  // Zero passes for SetupChoice and MouseSpeed because the setup pages take it as not chosen yet
  // and propose 2 and 1 instead. TabletResolution fails only when negative, since 32767 is the top
  // of its type.
  return usable && within(record.SetupChoice, 0, 2) && within(record.InputDevice, 1, 3) &&
         within(record.MouseSpeed, 0, 16) && within(record.PrinterPort, 0, 2) &&
         within(record.TabletPort, 0, 1) && within(record.TabletResolution, 0, 32767) &&
         within(record.TabletButtonBase, 0, 7) && std::isfinite(record.TabletWidth) &&
         std::isfinite(record.TabletHeight) && std::isfinite(record.AspectRatio);
}

}  // namespace

void ReadConfig(int16_t& status) {
  status = 0;
  files::CheckFileExists("", kConfigFileName, status);
  if (status != 0) return;
  std::vector<uint8_t> bytes;
  // Bytes past the record are ignored, but a shorter file must stop here, because RecordReader
  // would run beyond its end.
  if (platform::ReadWholeFile(kConfigFileName, bytes) != platform::kDosOk ||
      bytes.size() < kConfigRecordSize) {
    status = 1;
    return;
  }
  // A separate reader looks at the version alone, so a record of another version never touches
  // Config.
  RecordReader version(bytes);
  if (version.Word() != state::Run.ProgramVersion) {
    status = 1;
    return;
  }
  // DecodeConfig writes straight into Config, so this copy is what undoes a record that
  // UsableRecord turns down.
  const state::Configuration before = Config;
  DecodeConfig(bytes);
  if (!UsableRecord(Config)) {
    Config = before;
    status = 1;
  }
}

void WriteConfig(int16_t& status) {
  // Must come before EncodeConfig, so that the record holds the derived colours. They stay changed
  // in Config even when the drive check or the write fails.
  DeriveColours();
  files::CheckDrive("", status);
  if (status != 0) return;
  const int16_t written = platform::WriteWholeFile(kConfigFileName, EncodeConfig());
  if (written != platform::kDosOk) {
    status = files::DiskFailureMessage(written);
    toolkit::MessageBox(kConfigFileName, status);
  }
}

void DeriveColours() {
  state::Configuration& c = Config;
  // The wrap below does not suit a MaxColour of 1: accent 1 less 3 is -2, and -2 + 1 is still
  // negative. Both two-colour modes therefore use the top colour throughout.
  if (TwoColourMode()) {
    c.MessageColour = c.ShadeColour1 = c.ShadeColour2 = c.ShadeColour3 = c.ShadeColour4 =
        c.MaxColour;
    return;
  }
  // A shade that falls below 1 wraps round to the top colours.
  auto shade = [&](int step) {
    // With AccentColour 2 and MaxColour 15, steps 1, 2 and 3 give 1, 0 and -1, which become 1, 15
    // and 14.
    const int value = c.AccentColour - step;
    return static_cast<int16_t>(value < 1 ? value + c.MaxColour : value);
  };
  c.MessageColour = c.FrameColour;
  c.ShadeColour1 = c.AccentColour;
  c.ShadeColour2 = shade(1);
  c.ShadeColour3 = shade(2);
  c.ShadeColour4 = shade(3);
}

bool SetAdapterValues(int16_t choice) { return AdapterValues(choice, Config); }

}  // namespace resources
