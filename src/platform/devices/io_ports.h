// Direct access to the PC's I/O ports, as far as the programs use it: the line control register
// of the serial ports, written when a serial tablet is set up.
#pragma once

#include <cstdint>

namespace platform {

constexpr int16_t kCom1LineControl = 0x3FB;
constexpr int16_t kCom2LineControl = 0x2FB;

// A write to the line control register of COM1 (3FBh) or COM2 (2FBh) changes that port's data
// bits, stop bits and parity (see ApplyLineControl); writes to other addresses are ignored.
void WritePort(int16_t address, uint8_t value);

}  // namespace platform
