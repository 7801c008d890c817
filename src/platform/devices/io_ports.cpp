/*
 * Maps the two line control addresses to serial port indexes 0 and 1.
 */
#include "platform/devices/io_ports.h"

#include "platform/devices/serial.h"

namespace platform {

void WritePort(int16_t address, uint8_t value) {
  if (address == kCom1LineControl) {
    WriteLineControl(0, value);
  } else if (address == kCom2LineControl) {
    WriteLineControl(1, value);
  }
}

}  // namespace platform
