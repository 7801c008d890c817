// The device kinds a driver file names in key 1, and what each kind is. Every place that treats
// the kinds differently asks this table; a new kind is a new row here and its output code.
#pragma once

#include <array>
#include <cstdint>

namespace drivers {

// How a page printer wants its counts: as decimal digits or as bytes.
enum class PageCounts : uint8_t { None, Decimal, Binary };

struct DeviceKind {
  int16_t number = 0;                        // key 1; 0 is the row of no kind
  bool raster = false;                       // prints pictures ("RDV"), else plays scripts ("VDV")
  int16_t pins = 0;                          // 8 or 24 for a pin printer printing in bands, else 0
  bool colour = false;                       // takes more than one ribbon colour
  PageCounts pageCounts = PageCounts::None;  // a page printer, printing row by row
  bool pageDevice = false;                   // the page device with its own graphics language
  bool plotter = false;                      // the pen plotter
  int16_t fieldCount = 0;                    // fields of the kind on the driver editor's form

  bool PagePrinter() const { return pageCounts != PageCounts::None; }
};

inline constexpr std::array<DeviceKind, 9> kDeviceKinds = {{
    {},
    {1, true, 8, false, PageCounts::None, false, false, 14},
    {2, true, 24, false, PageCounts::None, false, false, 14},
    {3, true, 8, true, PageCounts::None, false, false, 48},
    {4, true, 24, true, PageCounts::None, false, false, 48},
    {5, true, 0, false, PageCounts::Decimal, false, false, 20},
    {6, true, 0, false, PageCounts::Binary, false, false, 20},
    {7, false, 0, false, PageCounts::None, true, false, 5},
    {8, false, 0, false, PageCounts::None, false, true, 53},
}};

inline constexpr int kDeviceTypeCount = static_cast<int>(kDeviceKinds.size()) - 1;

// The row of a kind; a number outside the table gives the row of no kind.
constexpr const DeviceKind& KindOf(int type) {
  return type >= 1 && type <= kDeviceTypeCount ? kDeviceKinds[static_cast<size_t>(type)]
                                               : kDeviceKinds[0];
}

constexpr bool IsDeviceKind(int type) { return KindOf(type).number != 0; }

// The kinds a script is played on.
constexpr bool IsVectorKind(int type) { return IsDeviceKind(type) && !KindOf(type).raster; }

}  // namespace drivers
