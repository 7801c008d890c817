// The numbers of the error messages in TRCL_ERR.DIA. A failing procedure shows its message and
// gives back its number (0 for success, -1 for a job ended with Esc), so every subsystem names
// them from here.
#pragma once

#include <cstdint>

namespace state {

// Files, directories and drives.
constexpr int16_t kDirectoryUnreadable = 1;
constexpr int16_t kDriveNotReady = 2;
constexpr int16_t kFileNotFound = 3;
constexpr int16_t kNoSuchFloppy = 14;
constexpr int16_t kInvalidFileName = 15;
constexpr int16_t kDiskError = 31;
constexpr int16_t kWriteProtected = 32;
constexpr int16_t kDiskFull = 36;
constexpr int16_t kNameTakenByFile = 56;
constexpr int16_t kDirectoryNotMade = 57;

// Pictures and printers.
constexpr int16_t kNoPictureChosen = 4;
constexpr int16_t kNoDriverChosen = 5;
constexpr int16_t kPrinterFault = 6;     // I/O error without paper-out
constexpr int16_t kPrinterNotReady = 7;  // time-out, busy, retries spent, or paper out on line
constexpr int16_t kPrinterOffLine = 8;
constexpr int16_t kPrinterOutOfPaper = 45;  // I/O error with paper-out
constexpr int16_t kNotAPicture = 46;

// Device drivers.
constexpr int16_t kDriverMissing = 12;
constexpr int16_t kDriverMalformed = 13;
constexpr int16_t kWrongDriverKind = 41;  // a raster job without types 1-6, a vector one below 7
constexpr int16_t kDriverValueOutOfRange = 54;

// Charts.
constexpr int16_t kChartTableEmpty = 9;
constexpr int16_t kNoChartData = 10;
constexpr int16_t kNoStatisticsData = 30;
constexpr int16_t kChartValuesWithoutRange = 42;
constexpr int16_t kNotATextFile = 49;

// Drawing scripts: recording, and lines refused while playing or editing.
constexpr int16_t kScriptFull = 11;
constexpr int16_t kIncludeNotFound = 16;
constexpr int16_t kIncludesTooDeep = 17;
constexpr int16_t kStoppedByStop = 19;
constexpr int16_t kColourOrPatternInvalid = 20;
constexpr int16_t kFontNotLoaded = 21;
constexpr int16_t kChartDataUnreadable = 22;
constexpr int16_t kLineStyleOutOfRange = 23;
constexpr int16_t kFillModeOutOfRange = 24;
constexpr int16_t kViewListUnreadable = 25;
constexpr int16_t kSlideShowFailed = 26;
constexpr int16_t kEllipseWithoutRadii = 27;
constexpr int16_t kPaintValueInvalid = 28;
constexpr int16_t kPauseOutOfRange = 29;
constexpr int16_t kTextSizeOutOfRange = 37;
constexpr int16_t kNegativeScale = 38;
constexpr int16_t kEmptyWorldWindow = 39;
constexpr int16_t kUnknownCommand = 40;
constexpr int16_t kUnknownChartType = 43;
constexpr int16_t kJumpOutOfRange = 44;

// Fonts.
constexpr int16_t kNotAFontFile = 33;
constexpr int16_t kDefaultFontMissing = 34;
constexpr int16_t kDefaultFontProtected = 35;

// The program itself.
constexpr int16_t kNotEnoughMemory = 47;
constexpr int16_t kNoGraphicsMode = 50;
constexpr int16_t kHelpFileMalformed = 51;
constexpr int16_t kDialogueFileMalformed = 52;
constexpr int16_t kSetupFileMalformed = 53;
constexpr int16_t kNoMouseDriver = 55;
constexpr int16_t kNoShell = 58;
constexpr int16_t kUnexpectedError = 64;  // also shown for every number without a text

}  // namespace state
