#include "platform/host/terminal/terminal_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(TerminalKeys, SequencesBecomeTheKeysTheBiosReports) {
  struct Case {
    const char* bytes;
    uint8_t ascii;
    uint8_t scan;
  };
  const Case cases[] = {
      {"\x1b[A", 0, 0x48},    {"\x1b[B", 0, 0x50},   {"\x1b[D", 0, 0x4B},
      {"\x1bOC", 0, 0x4D},    {"\x1b[H", 0, 0x47},   {"\x1b[4~", 0, 0x4F},
      {"\x1b[5~", 0, 0x49},   {"\x1b[6~", 0, 0x51},  {"\x1b[2~", 0, 0x52},
      {"\x1b[3~", 0, 0x53},   {"\x1bOP", 0, 0x3B},   {"\x1b[[E", 0, 0x3F},
      {"\x1b[15~", 0, 0x3F},  {"\x1b[21~", 0, 0x44}, {"\x1b[1;5C", 0, 0x74},
      {"\x1b[1;2P", 0, 0x54}, {"\r", 0x0D, 0x1C},    {"\x7f", 0x08, 0x0E},
      {"\t", 0x09, 0x0F},     {"a", 'a', 0x1E},      {"A", 'A', 0x1E},
      {"5", '5', 0x06},       {"\xc3\xa9", 0x82, 0}, {"\x1b\x1b", 0x1B, 0x01},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    const TerminalKey key = DecodeTerminalKey(bytes, false);
    ASSERT_EQ(key.status, TerminalKey::Status::Key) << bytes.substr(1);
    EXPECT_EQ(key.key.ascii, c.ascii) << bytes.substr(1);
    EXPECT_EQ(key.key.scan, c.scan) << bytes.substr(1);
    EXPECT_EQ(key.length, bytes == "\x1b\x1b" ? 1u : bytes.size()) << bytes.substr(1);
  }
}

TEST(TerminalKeys, ALoneEscapeWaitsUntilNoMoreBytesCome) {
  for (const char* start : {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\xc3"}) {
    EXPECT_EQ(DecodeTerminalKey(start, false).status, TerminalKey::Status::Incomplete) << start + 1;
  }
  const TerminalKey escape = DecodeTerminalKey("\x1b", true);
  ASSERT_EQ(escape.status, TerminalKey::Status::Key);
  EXPECT_EQ(escape.key.ascii, 0x1B);
  EXPECT_EQ(escape.key.scan, 0x01);
  // A sequence that never finished gives Escape and leaves the rest to be read as typed.
  const TerminalKey cut = DecodeTerminalKey("\x1b[", true);
  EXPECT_EQ(cut.key.ascii, 0x1B);
  EXPECT_EQ(cut.length, 1u);
}

TEST(TerminalKeys, UnknownSequencesAreDroppedWhole) {
  const TerminalKey f11 = DecodeTerminalKey("\x1b[23~x", false);
  EXPECT_EQ(f11.status, TerminalKey::Status::Ignored);
  EXPECT_EQ(f11.length, 5u);
  const TerminalKey mouse = DecodeTerminalKey("\x1b[?1;2c", false);
  EXPECT_EQ(mouse.status, TerminalKey::Status::Ignored);
  EXPECT_EQ(mouse.length, 7u);
}

TEST(TerminalScreen, AttributesBecomeAnsiColours) {
  struct Case {
    uint8_t attribute;
    bool blink;
    const char* expected;
  };
  const Case cases[] = {
      {0x07, true, "\x1b[0;37;40m"},    // light grey on black
      {0x1E, true, "\x1b[0;93;44m"},    // yellow on blue
      {0x4F, true, "\x1b[0;97;41m"},    // white on red
      {0x62, true, "\x1b[0;32;43m"},    // green on brown
      {0x8C, true, "\x1b[0;91;40;5m"},  // light red, blinking
      {0x8C, false, "\x1b[0;91;100m"},  // light red on dark grey
      {0xF9, false, "\x1b[0;94;107m"},  // light blue on white
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributeSequence(c.attribute, c.blink), c.expected) << int{c.attribute};
  }
}

TEST(TerminalScreen, CodePageCharactersAreShownAsUnicode) {
  EXPECT_EQ(CellCharacterText('A'), "A");
  EXPECT_EQ(CellCharacterText(0), " ");
  EXPECT_EQ(CellCharacterText(0xDB), "\u2588");
  EXPECT_EQ(CellCharacterText(0xC9), "\u2554");
  EXPECT_EQ(CellCharacterText(0x82), "\u00e9");
}

}  // namespace
}  // namespace host
