// The one channel every hard copy leaves by: the printer port of PrinterPort, through the BIOS
// printer services. It holds the choice of the two current drivers (their names are part of the
// configuration), the readiness check made before a job sends anything, and the delivery of
// device text with its time-out, retries and abort.
//
// Results are 0 for success, -1 when the user pressed Esc during a wait (nothing is shown), or
// the number of the error message that has been shown.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/driver_files.h"

namespace output {

constexpr int16_t kOutputEscaped = -1;

// Which driver SelectDeviceDriver chooses.
constexpr int16_t kRasterDriver = 1;
constexpr int16_t kVectorDriver = 2;

// A printer that keeps timing out gets this many waits of kDeliveryWaitTicks (about two seconds
// each) before delivery gives up.
constexpr int16_t kDeliveryPollLimit = 150;
constexpr int16_t kDeliveryWaitTicks = 36;

struct DeviceOutputState {
  // Taken from the current raster driver: its device type (key 1) and the printer dots per
  // picture pixel across (key 5) and down (key 6). No range check is made here; the print job
  // checks them.
  int16_t RasterDeviceType = 0;
  int16_t DotsPerPixelX = 1;
  int16_t DotsPerPixelY = 1;
};

extern DeviceOutputState DeviceOutput;
void ResetDeviceOutput();

// Before a job sends anything: 45 or 6 for an I/O error (with or without paper-out), 7 for a
// printer on line but busy, 8 for one off line. A failure is shown (without a second line);
// on success the port is initialised.
void CheckPrinterReady(int16_t& result);

// The job that CheckPrinterReady started is over, however it ended: the port closes what it
// leads to for this job (its file, its command). Harmless when no job is under way.
void EndPrinterJob();

// Tells the port which printer the job drives (the driver's keys as read) and on what paper (the
// print settings' width, 11 inches long), so that a port that prints as a printer would reads the
// bytes in that printer's language. Called once the job has read its driver.
void DescribeDeviceJob(const drivers::DriverKeyTable& keys);

// Delivers text to the port byte by byte. A time-out is waited out (kDeliveryWaitTicks, Esc gives
// -1) and the bytes not yet taken are sent again while the printer is on line, at most
// kDeliveryPollLimit times in all. An empty text sends nothing and leaves result as it was; a
// failure is shown.
void SendToDevice(const std::string& text, int16_t& result);

// Reads the current raster driver (RasterDriverName, from the start directory) and takes its
// device type and dots per pixel. result 0 also when no raster driver is chosen (the values stay
// as they are); otherwise the reader's message number, and the values stay as they are.
void LoadRasterDriverValues(int16_t& result);

// The main menu's driver choice: kind 1 the raster driver, kind 2 the vector driver, picked in
// the file selector from the start directory. Only the name is kept, so a driver picked in
// another directory is refused with message 12. A raster driver is read at once and its values
// taken; one that cannot be read keeps the previous driver. The vector driver is read only by its
// jobs. A new choice is saved in the configuration.
void SelectDeviceDriver(int16_t kind);

}  // namespace output
