#include "platform/devices/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/devices/io_ports.h"
#include "platform/machine.h"

namespace platform {
namespace {

// A host whose tablet sends the packets a test queues, one per poll of the serial port.
class TabletHost : public host::Host,
                   host::Display,
                   host::Input,
                   host::Clock,
                   host::Sound,
                   host::Shell {
 public:
  std::deque<std::vector<uint8_t>> packets;
  int serialPolls = 0;

  host::Display& GetDisplay() override { return *this; }
  host::Input& GetInput() override { return *this; }
  host::Clock& GetClock() override { return *this; }
  host::Sound& GetSound() override { return *this; }
  host::Shell& GetShell() override { return *this; }
  void Finish(int) override {}
  bool WantsFrame() override { return false; }
  void Present(const host::Frame&) override {}
  void MovePointer(int, int) override {}
  void ShowNotice(const std::string&) override {}
  void Poll(host::Device device, host::MachineInput& machine) override {
    if (device != host::Device::Serial) return;
    ++serialPolls;
    if (packets.empty() || !machine.SerialEmpty(1)) return;
    machine.SerialArrive(1, packets.front());
    packets.pop_front();
  }
  void Idle(host::MachineInput&) override {}
  void Active() override {}
  void ClockRead() override {}
  uint32_t TicksSinceMidnight() override { return 0; }
  void Play(const std::vector<host::Tone>&, bool, const std::string&) override {}
  int Run(const std::string&) override { return -1; }
  bool Available() const override { return false; }
};

int16_t Word(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config.serialPorts = {};
    ResetSerialPorts();
    AttachHost(&host_);
  }
  void TearDown() override {
    ResetSerialPorts();
    Config.serialPorts = {};
    AttachHost(nullptr);
  }
  // Receives one byte: the byte, or -1 on time-out (error and status are kept).
  int Receive() {
    int16_t byte = -1;
    SerialReceive(byte, status_, error_);
    return error_ ? -1 : byte;
  }
  TabletHost host_;
  int16_t status_ = 0;
  int16_t error_ = 0;
};

struct ParameterCase {
  uint8_t parameters;
  SerialSettings settings;
};

const ParameterCase kParameterCases[] = {
    {0xE3, {9600, 'N', 1, 8}},  // what the drawing program sets for its tablet
    {0x00, {110, 'N', 1, 5}},  {0x1F, {110, 'E', 2, 8}},  {0x4A, {300, 'O', 1, 7}},
    {0x31, {150, 'N', 1, 6}},  {0x7B, {600, 'E', 1, 8}},  {0x9E, {1200, 'E', 2, 7}},
    {0xB3, {2400, 'N', 1, 8}}, {0xC4, {4800, 'N', 2, 5}}, {0x10, {110, 'N', 1, 5}},
};

TEST(SerialParameters, BiosParameterByteDecodes) {
  for (const ParameterCase& c : kParameterCases) {
    EXPECT_EQ(c.settings, DecodeSerialParameters(c.parameters)) << int{c.parameters};
  }
}

struct LineControlCase {
  uint8_t lineControl;
  char parity;
  int16_t stopBits;
  int16_t dataBits;
};

const LineControlCase kLineControlCases[] = {
    {0x0B, 'O', 1, 8}, {0x1B, 'E', 1, 8}, {0x03, 'N', 1, 8}, {0x13, 'N', 1, 8},
    {0x2B, 'M', 1, 8}, {0x3B, 'S', 1, 8}, {0x07, 'N', 2, 8}, {0x8A, 'O', 1, 7},
};

TEST(SerialParameters, LineControlRegisterKeepsTheBaudRate) {
  for (const LineControlCase& c : kLineControlCases) {
    SerialSettings settings = DecodeSerialParameters(0xE3);
    ApplyLineControl(settings, c.lineControl);
    EXPECT_EQ((SerialSettings{9600, c.parity, c.stopBits, c.dataBits}), settings)
        << int{c.lineControl};
  }
}

TEST_F(SerialTest, PortWritesReachTheLineControlOfTheirPort) {
  Config.serialPorts = {"tablet", "tablet"};
  int16_t status = 0, error = 0;
  SerialInit(0, 0xE3, status, error);
  SerialInit(1, 0xE3, status, error);
  WritePort(kCom1LineControl, 0x0B);
  EXPECT_EQ((SerialSettings{9600, 'O', 1, 8}), SerialPorts.ports[0].settings);
  EXPECT_EQ((SerialSettings{9600, 'N', 1, 8}), SerialPorts.ports[1].settings);
  WritePort(0x3F8, 0x1B);
  WritePort(0x2FC, 0x1B);
  EXPECT_EQ('N', SerialPorts.ports[1].settings.parity);
  WritePort(kCom2LineControl, 0x1B);
  EXPECT_EQ('E', SerialPorts.ports[1].settings.parity);
  EXPECT_EQ('O', SerialPorts.ports[0].settings.parity);
}

TEST_F(SerialTest, TabletBytesArriveInOrderAndSentBytesAreKept) {
  Config.serialPorts[0] = "tablet";
  int16_t status = 0, error = 1;
  SerialInit(0, 0xE3, status, error);
  EXPECT_EQ(0, error);
  EXPECT_EQ(Word(0x60B0), status);
  SerialSend(0x40, status, error);
  EXPECT_EQ(0, error);
  EXPECT_EQ(Word(0x6040), status);
  EXPECT_EQ((std::vector<uint8_t>{0x40}), SerialSent(1));

  EXPECT_TRUE(SerialBufferEmpty(1));
  SerialArrive(1, {0x81, 0x10, 0x02, 0x7F, 0x00});
  SerialArrive(2, {0x99});  // not a tablet: nothing arrives
  EXPECT_FALSE(SerialBufferEmpty(1));
  EXPECT_TRUE(SerialBufferEmpty(2));
  SerialInit(0, 0xE3, status, error);
  EXPECT_EQ(Word(0x61B0), status);  // data ready
  for (int expected : {0x81, 0x10, 0x02, 0x7F, 0x00}) {
    EXPECT_EQ(expected, Receive());
    EXPECT_EQ(0, status_);
  }
  EXPECT_TRUE(SerialBufferEmpty(1));
}

TEST_F(SerialTest, EmptyBufferPollsTheHostThenTimesOut) {
  Config.serialPorts[0] = "tablet";
  int16_t status = 0, error = 0;
  SerialInit(0, 0xE3, status, error);
  host_.packets.push_back({0xC0, 1, 2, 3, 4});
  EXPECT_EQ(0xC0, Receive());
  EXPECT_EQ(1, host_.serialPolls);
  for (int expected : {1, 2, 3, 4}) EXPECT_EQ(expected, Receive());
  EXPECT_EQ(1, host_.serialPolls);  // bytes already waiting need no poll
  int16_t byte = 1234;
  SerialReceive(byte, status, error);
  EXPECT_EQ(1, error);
  EXPECT_EQ(1234, byte);
  EXPECT_EQ(Word(0xE000), status);
  EXPECT_EQ(2, host_.serialPolls);
}

TEST_F(SerialTest, FullBufferDropsBytesAndReportsOverrunOnce) {
  Config.serialPorts[0] = "tablet";
  int16_t status = 0, error = 0;
  SerialInit(0, 0xE3, status, error);
  SerialArrive(1, std::vector<uint8_t>(kSerialBufferSize, 7));
  SerialArrive(1, {8});
  EXPECT_EQ(7, Receive());
  EXPECT_EQ(Word(kLineOverrun << 8), status_);
  EXPECT_EQ(7, Receive());
  EXPECT_EQ(0, status_);
  EXPECT_EQ(kSerialBufferSize - 2, SerialPorts.ports[0].received.size());
}

TEST_F(SerialTest, NoPortTimesOut) {
  Config.serialPorts[1] = "/nonexistent/ttyS9";
  for (int16_t port : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{-1}}) {
    int16_t status = 0, error = 0;
    SerialInit(port, 0xE3, status, error);
    EXPECT_EQ(1, error) << port;
    EXPECT_EQ(Word(0x8000), status) << port;
    EXPECT_EQ(-1, Receive()) << port;
    EXPECT_EQ(Word(0x8000), status_) << port;
    SerialSend(0x40, status, error);
    EXPECT_EQ(1, error) << port;
    EXPECT_EQ(Word(0x8040), status) << port;
  }
}

class SerialDeviceTest : public SerialTest {
 protected:
  void SetUp() override {
    SerialTest::SetUp();
    char name[256];
    ASSERT_EQ(0, openpty(&controller_, &line_, name, nullptr, nullptr));
    Config.serialPorts[0] = name;
  }
  void TearDown() override {
    SerialTest::TearDown();
    close(controller_);
    close(line_);
  }
  // The pseudo-terminal hands bytes over asynchronously: wait until they are there.
  static bool Readable(int descriptor) {
    pollfd waiting{descriptor, POLLIN, 0};
    return poll(&waiting, 1, 5000) == 1;
  }
  termios LineSettings() const {
    termios settings{};
    tcgetattr(line_, &settings);
    return settings;
  }
  int controller_ = -1;
  int line_ = -1;
};

// A pseudo-terminal keeps the baud rate, the stop bits and the parity sense, though it always
// reports 8 data bits and no parity.
TEST_F(SerialDeviceTest, ParameterByteAndLineControlSetTheDevice) {
  int16_t status = 0, error = 1;
  SerialInit(0, 0xE3, status, error);
  ASSERT_EQ(0, error);
  termios settings = LineSettings();
  EXPECT_EQ(B9600, cfgetospeed(&settings));
  EXPECT_EQ(0u, settings.c_cflag & (PARODD | CSTOPB));
  WritePort(kCom1LineControl, 0x0B);
  settings = LineSettings();
  EXPECT_EQ(B9600, cfgetospeed(&settings));
  EXPECT_EQ(tcflag_t{PARODD}, settings.c_cflag & (PARODD | CSTOPB));
  WritePort(kCom1LineControl, 0x1F);  // even parity, two stop bits
  settings = LineSettings();
  EXPECT_EQ(tcflag_t{CSTOPB}, settings.c_cflag & (PARODD | CSTOPB));
  SerialInit(0, 0x4E, status, error);  // 300 baud, odd parity, two stop bits, 7 data bits
  settings = LineSettings();
  EXPECT_EQ(B300, cfgetospeed(&settings));
  EXPECT_EQ(tcflag_t{PARODD | CSTOPB}, settings.c_cflag & (PARODD | CSTOPB));
  EXPECT_EQ((SerialSettings{300, 'O', 2, 7}), SerialPorts.ports[0].settings);
}

TEST_F(SerialDeviceTest, BytesPassBothWaysAndAnEmptyReadTimesOutAtOnce) {
  int16_t status = 0, error = 1;
  SerialInit(0, 0xE3, status, error);
  ASSERT_EQ(0, error);
  EXPECT_EQ(-1, Receive());
  EXPECT_EQ(1, host_.serialPolls);
  const uint8_t incoming[] = {0x80, 0x00, 0xFF, 0x0A};
  ASSERT_EQ(4, write(controller_, incoming, sizeof incoming));
  ASSERT_TRUE(Readable(line_));
  for (int expected : {0x80, 0x00, 0xFF, 0x0A}) EXPECT_EQ(expected, Receive());
  EXPECT_EQ(-1, Receive());
  SerialSend(0x40, status, error);
  EXPECT_EQ(0, error);
  uint8_t outgoing = 0;
  ASSERT_TRUE(Readable(controller_));
  ASSERT_EQ(1, read(controller_, &outgoing, 1));
  EXPECT_EQ(0x40, outgoing);
}

}  // namespace
}  // namespace platform
