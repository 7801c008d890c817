// The serial ports COM1 and COM2 as the BIOS serial services (interrupt 14h) present them.
//
// Each port leads where Config.serialPorts names it, looked at on the port's first use after
// ResetSerialPorts:
//   a host serial device   opened without blocking and set up with termios from the BIOS
//                          parameter byte and from writes to the line control register; a read
//                          that finds nothing times out at once, since programs poll
//   "tablet"               the emulated tablet: the host hands its bytes to SerialArrive, the
//                          port keeps them until the program reads them, and bytes the program
//                          sends are kept for tests
//   empty                  no port: every service reports time-out
// A device that cannot be opened behaves as no port until the next SerialInit tries again.
//
// Status words are the BIOS's AX: line status in the high byte (bit 7 time-out, 6 and 5 the
// transmitter empty, 1 overrun, 0 data ready), modem status in the low byte (the tablet reports
// carrier, data set ready and clear to send: B0h; a device reports its modem lines). A receive
// buffer that already holds kSerialBufferSize bytes drops what arrives and reports an overrun
// on the next receive.
//
// The BIOS services number the ports from 0 (COM1); the host side (SerialArrive,
// SerialBufferEmpty, SerialSent) from 1, as the machine's input interface does.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

constexpr int kSerialPortCount = 2;
constexpr size_t kSerialBufferSize = 4096;

// Line status bits.
constexpr uint8_t kLineDataReady = 0x01;
constexpr uint8_t kLineOverrun = 0x02;
constexpr uint8_t kLineHoldingEmpty = 0x20;
constexpr uint8_t kLineShiftEmpty = 0x40;
constexpr uint8_t kLineTimeOut = 0x80;

// Framing of a serial line. Parity: 'N' none, 'O' odd, 'E' even, 'M' mark, 'S' space.
struct SerialSettings {
  int32_t baud = 2400;
  char parity = 'N';
  int16_t stopBits = 1;
  int16_t dataBits = 8;
  bool operator==(const SerialSettings&) const = default;
};

// The BIOS parameter byte: bits 7-5 baud rate (110, 150, 300, 600, 1200, 2400, 4800, 9600),
// bits 4-3 parity (x0 none, 01 odd, 11 even), bit 2 two stop bits, bits 1-0 data bits (5..8).
SerialSettings DecodeSerialParameters(uint8_t parameters);
// A write to the line control register: bits 1-0 data bits, bit 2 two stop bits (1.5 with five
// data bits, taken as 2), bit 3 parity on, bit 4 even, bit 5 stick parity (mark when odd, space
// when even). The baud rate stays; the break and divisor latch bits are not emulated.
void ApplyLineControl(SerialSettings& settings, uint8_t lineControl);

enum class SerialKind { Unknown, None, Tablet, Device };

struct SerialPortState {
  SerialKind kind = SerialKind::Unknown;  // Unknown until first used after a reset
  std::string device;
  int descriptor = -1;
  bool openFailed = false;  // not tried again before the next SerialInit
  SerialSettings settings;
  std::deque<uint8_t> received;  // bytes not yet read by the program
  bool overrun = false;          // bytes were dropped since the last receive
  std::vector<uint8_t> sent;     // bytes the program sent to the tablet
};

struct SerialState {
  int16_t currentPort = 0;  // set by SerialInit, used by the other services
  std::array<SerialPortState, kSerialPortCount> ports;
};

extern SerialState SerialPorts;

// Closes every device and forgets all port state.
void ResetSerialPorts();

// BIOS services, as their callers see them.
// Remembers port (0 = COM1) as the current port and initialises it with the parameter byte;
// status = line status high, modem status low; error = 1 when the time-out bit is set.
void SerialInit(int16_t port, int16_t parameters, int16_t& status, int16_t& error);
// Reads a byte from the current port: byte 0..255, status = line status high and 0 low,
// error 0; on time-out byte stays, status has the time-out bit and error is 1.
void SerialReceive(int16_t& byte, int16_t& status, int16_t& error);
// Sends the low byte of byte on the current port: status = line status high and the byte low;
// error = 1 on time-out.
void SerialSend(int16_t byte, int16_t& status, int16_t& error);

// The line control register of port 0..1 was written (see io_ports.h).
void WriteLineControl(int port, uint8_t lineControl);

// Host side; port 1..2, other ports are ignored (or empty).
void SerialArrive(int port, const std::vector<uint8_t>& bytes);
bool SerialBufferEmpty(int port);
// Bytes the program sent to the tablet on port 1..2 since the reset.
const std::vector<uint8_t>& SerialSent(int port);

}  // namespace platform
