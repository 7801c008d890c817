// DOS and BIOS services for drives, directories and the equipment of the emulated PC.
//
// The services give the results the programs rely on from the DOS functions (select disk,
// current disk, current directory, free space, change and make directory), the BIOS equipment
// list and the BIOS disk test, computed from the drive mapping instead of the firmware.
//
// Free space is the host's free space on the drive's directory, capped by the mapping's free
// limit, in 512-byte sectors. Sectors per cluster is the smallest power of two that keeps the
// free clusters within 32767, so figures up to 16 MB are exact to the sector and the product
// never leaves 32 bits. A drive marked absent or whose directory is missing answers as DOS does
// for a drive that is not ready when the user fails the critical error: 65535 sectors per cluster,
// the same as an invalid drive.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// DOS function 0Eh: selects a mapped drive (0 = A:); an unmapped one leaves the current drive.
// driveCount: the number of drive letters DOS knows, at least 5 (A: to E:) and at least up to
// the last mapped letter.
void SelectDrive(int16_t drive, int16_t& driveCount);

// DOS function 36h for drive (0 = current, 1 = A:). For an invalid or not-ready drive
// sectorsPerCluster is 65535 (-1) and the other two are left as they were.
void DiskFree(int16_t drive, int16_t& sectorsPerCluster, int16_t& freeClusters,
              int16_t& bytesPerSector);

// DOS function 19h: the current drive, 0 = A:.
void CurrentDrive(int16_t& drive);

// DOS function 47h for drive (0 = current, 1 = A:): path becomes the drive's current directory
// without drive letter and leading "\" (empty at the root), in capitals. Left as it was for an
// invalid drive.
void CurrentDirectory(int16_t drive, std::string& path);

// DOS function 3Bh: path becomes the current directory of its drive (the current drive is not
// changed). Status 0, or 3 when it is not a directory of a usable drive or is too long for DOS.
void ChangeDirectory(const std::string& path, int16_t& status);

// DOS function 39h: makes a directory, named in capitals. Status 0; 3 the path or drive is not
// found; 5 the name exists or cannot be made; 19 the drive is read-only.
void MakeDirectory(const std::string& path, int16_t& status);

// BIOS interrupt 11h as decoded by the programs: floppy drives are the mapped letters A: and B:,
// printers the configured printer ports, serial ports the configured serial ports.
void Equipment(int16_t& floppyDrives, int16_t& printers, int16_t& serialPorts);

// The equipment list word of the BIOS data area for the configuration in force.
uint16_t EquipmentWord();

// Whether a floppy disk can be read and written, as the BIOS disk test finds (drive 0 = A:,
// 1 = B:): 0 ready; 3 write-protected (read-only mapping or a directory the host does not let us
// write); 128 not ready (not mapped, marked absent, or its directory missing); 1 for any drive
// number the BIOS has no floppy for.
void DiskTest(int16_t biosDrive, int16_t& status);

}  // namespace platform
