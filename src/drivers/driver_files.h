// Device-driver files: the text files that tell the drawing program how to talk to a printer or
// plotter. "RDV" files describe raster printers, "VDV" files vector devices; the kinds are in
// device_kinds.h.
//
// Every meaningful line is a key line "QVnn=value": nn is the key number (" 7" and "07" are the
// same key), the value runs to the end of the line and may be empty. Key 1 holds the device type.
// Empty lines and lines holding only ";" are skipped; any other line makes the file malformed.
// Reading stops after 80 key lines. Control sequences are written as three-digit groups, one per
// byte ("027064" is ESC "@").
//
// The driver editor keeps the values of all eight device types in DriverSlotTable, in the order
// of its form's fields (slot s is the s-th field of the type); the drawing program reads a driver
// into a table indexed by key number, with the control sequences of the raster and page-device
// types already turned into bytes.
//
// Failures are message numbers, already shown: 12 the file is missing or cannot be read, 13 it
// holds a line of a wrong form (also a device type outside 1 to 8, or a control-sequence group
// that is not a byte), 54 a value is out of range on saving, 2 the name prompt was cancelled, and
// the codes of the name and drive checks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "drivers/device_kinds.h"

namespace drivers {

constexpr int kDriverKeyCount = 80;

constexpr int16_t kDriverSaveCancelled = 2;

// The drawing program's table: entry n holds the value of key n, 1 to 80 (entry 0 is not used).
using DriverKeyTable = std::array<std::string, kDriverKeyCount + 1>;

// The editor's values: [device type 1..8][slot 1..80]; row and column 0 are not used.
using DriverSlots = std::array<std::array<std::string, kDriverKeyCount + 1>, kDeviceTypeCount + 1>;

struct DriverFileState {
  DriverSlots DriverSlotTable;
};

extern DriverFileState DriverFiles;
void ResetDriverFiles();

// The number of fields of a device type on the editor's form: 14, 48, 20, 5 or 53; 0 for a type
// outside 1 to 8.
int16_t FieldCount(int16_t deviceType);

// The key a slot of a device type is written as, and the slot a key is read into. KeyOfSlot gives
// 0 for a type outside 1 to 8 or a slot outside 1 to 80; SlotOfKey gives 0 when the key has no
// slot (type outside 1 to 8, or a result outside 1 to 80).
int16_t KeyOfSlot(int16_t deviceType, int16_t slot);
int16_t SlotOfKey(int16_t deviceType, int16_t key);

// "RDV" for the raster kinds, "VDV" for the others.
std::string DriverExtension(int16_t deviceType);

// Editor: reads directory "\" name "." extension into DriverSlotTable, which is emptied first
// (every type), and sets deviceType from key 1. A key line before key 1 is read with the type
// deviceType held on entry. On failure name and extension become "*"; after a malformed line the
// values read before it stay in the table. An empty file reads as a driver without keys.
void LoadDriverSlots(const std::string& directory, std::string& name, std::string& extension,
                     int16_t& result, int16_t& deviceType);

// Editor: the range checks made before a save, on the slots of deviceType. A failure shows
// message 54 and gives 54.
void CheckDriverValues(int16_t deviceType, int16_t& result);

// Editor: writes the slots of deviceType to directory "\" name "." extension, where extension
// becomes the type's; name is the base name. Checks the whole name and the drive first. An
// existing file is replaced only once the new one has been written in full.
void WriteDriver(const std::string& directory, const std::string& name, std::string& extension,
                 int16_t deviceType, int16_t& result);

// Asks for a driver's base name, starting from name; result 0 when the user accepted a name,
// non-zero when the prompt was left with Escape. The editor supplies its own prompt.
using DriverNamePrompt = std::function<void(std::string& name, int16_t& result)>;

// Editor: CheckDriverValues, the name prompt (a name of "*" starts empty), then WriteDriver.
void SaveDriver(const std::string& directory, std::string& name, std::string& extension,
                int16_t& result, int16_t deviceType, const DriverNamePrompt& askName);

// Drawing program: reads fileName (name and extension) from the start directory into entries 1 to
// maxKeys of table, which is emptied first. Entry 1 holds the type digit as text. While the type
// read so far is not the plotter's, keys 7 to 22 are control sequences and arrive as bytes; every
// other value is text without trailing blanks. Keys above maxKeys are skipped.
void LoadDriverKeys(const std::string& fileName, DriverKeyTable& table, int16_t maxKeys,
                    int16_t& result);

}  // namespace drivers
