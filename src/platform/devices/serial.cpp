/*
 * Emulates the BIOS serial services on top of host devices or an in-memory tablet. All state sits
 * in SerialPorts: a service picks a port by index, FindPort settles its kind on first use, and
 * UsablePort opens a device when it is first needed. SerialInit chooses the port that
 * SerialReceive and SerialSend then work on. Received bytes pass through one bounded queue per
 * port, filled from the device during a receive or by SerialArrive for the tablet.
 */
#include "platform/devices/serial.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include "platform/machine.h"

namespace platform {

SerialState SerialPorts;

namespace {

constexpr uint8_t kTabletModemStatus = 0xB0;  // carrier, data set ready, clear to send
// On a received byte the BIOS keeps only the error bits (overrun, parity, framing, break).
constexpr uint8_t kReceiveErrorBits = 0x1E;

// Packs two status bytes into the signed word the callers expect: 0x60 and 0xB0 give 0x60B0. With
// the time-out bit set the result is negative.
int16_t StatusWord(uint8_t high, uint8_t low) {
  return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
}

// 2400 has no case of its own and comes from the default, as does a rate not listed.
speed_t BaudConstant(int32_t baud) {
  switch (baud) {
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 4800: return B4800;
    case 9600: return B9600;
    default: return B2400;
  }
}

tcflag_t DataBitsFlag(int16_t bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

void SetUpDevice(const SerialPortState& port) {
  termios line{};
  if (tcgetattr(port.descriptor, &line) != 0) return;
  cfmakeraw(&line);
  // The size, parity and stop bits must be cleared first, because the steps below only set bits
  // and would otherwise mix with the old framing.
  line.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  line.c_cflag |= CLOCAL | CREAD | DataBitsFlag(port.settings.dataBits);
  if (port.settings.stopBits == 2) line.c_cflag |= CSTOPB;
  switch (port.settings.parity) {
    case 'O': line.c_cflag |= PARENB | PARODD; break;
    case 'E': line.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is constant, and PARODD then selects mark instead of space.
    case 'M': line.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': line.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  // With both at zero, a read returns at once with whatever has arrived, even nothing.
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  cfsetispeed(&line, BaudConstant(port.settings.baud));
  cfsetospeed(&line, BaudConstant(port.settings.baud));
  tcsetattr(port.descriptor, TCSANOW, &line);
}

SerialPortState* FindPort(int index) {
  if (index < 0 || index >= kSerialPortCount) return nullptr;
  SerialPortState& port = SerialPorts.ports[index];
  // The configured name is consulted only while the kind is Unknown, so a later change of Config
  // takes effect after ResetSerialPorts.
  if (port.kind == SerialKind::Unknown) {
    const std::string& name = Config.serialPorts[index];
    if (name.empty()) {
      port.kind = SerialKind::None;
    } else if (name == "tablet") {
      port.kind = SerialKind::Tablet;
    } else {
      port.kind = SerialKind::Device;
      port.device = name;
    }
  }
  return &port;
}

// The port if it can carry bytes now; null for no port or a device that does not open.
SerialPortState* UsablePort(int index) {
  SerialPortState* port = FindPort(index);
  if (port == nullptr || port->kind == SerialKind::None) return nullptr;
  if (port->kind == SerialKind::Device && port->descriptor < 0) {
    // A failed open is remembered so that a polling program does not retry it on every call.
    if (port->openFailed) return nullptr;
    port->descriptor = open(port->device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port->descriptor < 0) {
      port->openFailed = true;
      return nullptr;
    }
    // Settings stored before the device was open, by SerialInit or WriteLineControl, reach the
    // line here.
    SetUpDevice(*port);
  }
  return port;
}

// Takes what a device has received into the port's buffer, without waiting.
void ReadDevice(SerialPortState& port) {
  if (port.kind != SerialKind::Device) return;
  uint8_t bytes[256];
  // Never takes more than the queue can hold: with 4000 bytes queued, room is 96. Bytes beyond
  // that are not read from the device yet.
  const size_t room = std::min(sizeof bytes, kSerialBufferSize - port.received.size());
  if (room == 0) return;
  const ssize_t count = read(port.descriptor, bytes, room);
  if (count > 0) port.received.insert(port.received.end(), bytes, bytes + count);
}

// The transmitter is reported empty at all times, so an idle port gives 0x60 and one with a
// waiting byte 0x61.
uint8_t LineStatus(const SerialPortState& port) {
  uint8_t status = kLineHoldingEmpty | kLineShiftEmpty;
  if (!port.received.empty()) status |= kLineDataReady;
  if (port.overrun) status |= kLineOverrun;
  return status;
}

uint8_t ModemStatus(const SerialPortState& port) {
  if (port.kind == SerialKind::Tablet) return kTabletModemStatus;
  int lines = 0;
  // A device that cannot answer the modem query counts as having no line raised.
  if (ioctl(port.descriptor, TIOCMGET, &lines) != 0) return 0;
  uint8_t status = 0;
  if (lines & TIOCM_CAR) status |= 0x80;
  if (lines & TIOCM_RNG) status |= 0x40;
  if (lines & TIOCM_DSR) status |= 0x20;
  if (lines & TIOCM_CTS) status |= 0x10;
  return status;
}

void CloseDevices() {
  for (SerialPortState& port : SerialPorts.ports) {
    if (port.descriptor >= 0) close(port.descriptor);
    port.descriptor = -1;
  }
}

}  // namespace

// For example 0xE3 gives index 7 (9600 baud), no parity, one stop bit and 5 + 3 = 8 data bits.
SerialSettings DecodeSerialParameters(uint8_t parameters) {
  static constexpr int32_t kBauds[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
  SerialSettings settings;
  settings.baud = kBauds[parameters >> 5];
  switch ((parameters >> 3) & 3) {
    case 1: settings.parity = 'O'; break;
    case 3: settings.parity = 'E'; break;
    default: settings.parity = 'N'; break;
  }
  settings.stopBits = (parameters & 4) ? 2 : 1;
  settings.dataBits = static_cast<int16_t>(5 + (parameters & 3));
  return settings;
}

void ApplyLineControl(SerialSettings& settings, uint8_t lineControl) {
  settings.dataBits = static_cast<int16_t>(5 + (lineControl & 3));
  settings.stopBits = (lineControl & 4) ? 2 : 1;
  const bool even = lineControl & 0x10;
  // The stick and even bits matter only when parity is on: 0x1B means even parity, 0x3B space, and
  // 0x33 none.
  if (!(lineControl & 0x08)) {
    settings.parity = 'N';
  } else if (lineControl & 0x20) {
    settings.parity = even ? 'S' : 'M';
  } else {
    settings.parity = even ? 'E' : 'O';
  }
}

void ResetSerialPorts() {
  // Devices must be closed before the state is replaced, since the assignment discards the only
  // copy of their descriptors.
  CloseDevices();
  SerialPorts = SerialState{};
}

void SerialInit(int16_t port, int16_t parameters, int16_t& status, int16_t& error) {
  // Stored even when the port does not exist, so that later receives and sends time out instead of
  // using the previous port.
  SerialPorts.currentPort = port;
  SerialPortState* found = FindPort(port);
  if (found != nullptr) {
    found->settings = DecodeSerialParameters(static_cast<uint8_t>(parameters));
    // Must come before UsablePort, which refuses a port whose last open failed.
    found->openFailed = false;
  }
  SerialPortState* usable = UsablePort(port);
  if (usable == nullptr) {
    status = StatusWord(kLineTimeOut, 0);
    error = 1;
    return;
  }
  // UsablePort sets up a device only when it opens it; one that was already open needs the new
  // settings applied here.
  if (usable->kind == SerialKind::Device) SetUpDevice(*usable);
  status = StatusWord(LineStatus(*usable), ModemStatus(*usable));
  error = 0;
}

void SerialReceive(int16_t& byte, int16_t& status, int16_t& error) {
  SerialPortState* port = UsablePort(SerialPorts.currentPort);
  if (port == nullptr) {
    status = StatusWord(kLineTimeOut, 0);
    error = 1;
    return;
  }
  ReadDevice(*port);
  // If the queue is still empty, the host is polled once and the device read a second time before
  // a time-out is reported.
  if (port->received.empty()) {
    PollHost(host::Device::Serial);
    ReadDevice(*port);
  }
  if (port->received.empty()) {
    NoteIdlePoll();
    status = StatusWord(LineStatus(*port) | kLineTimeOut, 0);
    error = 1;
    return;
  }
  NoteActivity();
  // Taken before the overrun flag is cleared below, so the loss is reported once, with the next
  // byte delivered. Status 0x63 is reduced to 0x02, dropping the data ready and transmitter bits.
  const uint8_t errors = LineStatus(*port) & kReceiveErrorBits;
  byte = port->received.front();
  port->received.pop_front();
  port->overrun = false;
  status = StatusWord(errors, 0);
  error = 0;
}

void SerialSend(int16_t byte, int16_t& status, int16_t& error) {
  const uint8_t value = static_cast<uint8_t>(byte);
  SerialPortState* port = UsablePort(SerialPorts.currentPort);
  bool sent = false;
  if (port != nullptr && port->kind == SerialKind::Tablet) {
    port->sent.push_back(value);
    sent = true;
  } else if (port != nullptr) {
    // The device is open without blocking, so a write that cannot take the byte now counts as a
    // time-out.
    sent = write(port->descriptor, &value, 1) == 1;
  }
  const uint8_t line = port == nullptr ? 0 : LineStatus(*port);
  // The byte is echoed in the low half: 0x41 sent to a tablet with an empty queue gives 0x6041.
  status = StatusWord(sent ? line : line | kLineTimeOut, value);
  error = sent ? 0 : 1;
}

void WriteLineControl(int port, uint8_t lineControl) {
  SerialPortState* found = FindPort(port);
  if (found == nullptr) return;
  ApplyLineControl(found->settings, lineControl);
  // Does not open the device; if it is closed, the settings wait for the open in UsablePort.
  if (found->descriptor >= 0) SetUpDevice(*found);
}

void SerialArrive(int port, const std::vector<uint8_t>& bytes) {
  SerialPortState* found = FindPort(port - 1);
  if (found == nullptr || found->kind != SerialKind::Tablet) return;
  for (uint8_t value : bytes) {
    if (found->received.size() >= kSerialBufferSize) {
      found->overrun = true;
      // The first byte that does not fit ends the delivery, so the queue keeps an unbroken run of
      // the earliest bytes.
      break;
    }
    found->received.push_back(value);
  }
}

bool SerialBufferEmpty(int port) {
  const SerialPortState* found = FindPort(port - 1);
  return found == nullptr || found->received.empty();
}

// Returns a reference into the live port state, so its contents change with further sends and a
// reset. The static empty vector gives a nonexistent port something lasting to refer to.
const std::vector<uint8_t>& SerialSent(int port) {
  static const std::vector<uint8_t> kNothing;
  const SerialPortState* found = FindPort(port - 1);
  return found == nullptr ? kNothing : found->sent;
}

}  // namespace platform
