/*
 * Checks the tune language at two levels. The pitch and parse tests call NoteFrequency and
 * ParseTune directly and compare the tones they give; the playing tests go through PlayTune and
 * look at what reaches a host that records instead of sounding. ParseTune works on a TuneState the
 * caller keeps, so settings pass from one tune to the next, and it returns 0 or the position of
 * the command it stopped at. PlayTune keeps its settings between calls as well, so its fixture
 * resets them around a test.
 */
#include "platform/devices/tunes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {
namespace {

// A host that only listens: it keeps every tune it is asked to play.
class ListeningHost : public host::Host,
                      host::Display,
                      host::Input,
                      host::Clock,
                      host::Sound,
                      host::Shell {
 public:
  struct Played {
    std::vector<host::Tone> tones;
    bool background;
    std::string text;
  };
  std::vector<Played> played;

  // One object stands in for all five devices; the bases are private, but inside the class the
  // object still converts to them.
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
  void Poll(host::Device, host::MachineInput&) override {}
  void Idle(host::MachineInput&) override {}
  void Active() override {}
  void ClockRead() override {}
  uint32_t TicksSinceMidnight() override { return 0; }
  void Play(const std::vector<host::Tone>& tones, bool background,
            const std::string& text) override {
    played.push_back(Played{tones, background, text});
  }
  int Run(const std::string&) override { return -1; }
  bool Available() const override { return false; }
};

// Tones as (frequency, milliseconds).
using Tones = std::vector<std::pair<double, double>>;

// Starts from a fresh TuneState, so the tune is read with the default settings. Tones made before
// a fault are returned along with the error.
Tones Parse(const std::string& tune, int& error) {
  TuneState state;
  std::vector<host::Tone> tones;
  error = ParseTune(tune, state, tones);
  Tones result;
  for (const host::Tone& tone : tones) result.emplace_back(tone.frequency, tone.milliseconds);
  return result;
}

void ExpectTones(const Tones& expected, const Tones& actual, const std::string& tune) {
  // A difference in length has to leave this helper at once, since the loop indexes both lists by
  // the expected size.
  ASSERT_EQ(expected.size(), actual.size()) << tune;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(expected[i].first, actual[i].first, 0.01) << tune << " tone " << i;
    EXPECT_NEAR(expected[i].second, actual[i].second, 0.001) << tune << " tone " << i;
  }
}

constexpr double kMiddleC = 261.6256;
constexpr double kA440 = 440.0;

TEST(TunesPitch, EqualTemperamentAroundA440) {
  // Note n has 440 * 2^((n - 46) / 12) Hz. Note 37 lies nine semitones below the reference: 440 *
  // 2^(-0.75) = 261.6256.
  EXPECT_NEAR(kA440, NoteFrequency(46), 1e-9);
  EXPECT_NEAR(kMiddleC, NoteFrequency(37), 1e-4);
  EXPECT_NEAR(32.7032, NoteFrequency(1), 1e-4);
  EXPECT_NEAR(3951.066, NoteFrequency(84), 1e-3);
  EXPECT_NEAR(2 * NoteFrequency(40), NoteFrequency(52), 1e-9);
}

// A note that is not legato takes two entries, the tone and a rest of frequency 0. For T255L20N65
// a quarter lasts 60000 / 255 = 235.294 ms and a twentieth note 47.0588 ms, of which 7/8 sound. A
// C in octave o is note 12 * o + 1, so the default octave 4 gives note 49.
struct TuneCase {
  const char* tune;
  Tones tones;
};

// Durations at tempo 120: a quarter note lasts 500 ms.
// clang-format off
const TuneCase kTuneCases[] = {
    // The program's three sounds, in the normal articulation (7/8 sounding).
    {"T255L20N65", {{1318.51, 47.0588 * 7 / 8}, {0, 47.0588 / 8}}},
    {"T64L24N16", {{77.7817, 156.25 * 7 / 8}, {0, 156.25 / 8}}},
    {"T255L64A-B-C+D+EF+G",
     {{NoteFrequency(57), 12.868}, {0, 1.838}, {NoteFrequency(59), 12.868}, {0, 1.838},
      {NoteFrequency(50), 12.868}, {0, 1.838}, {NoteFrequency(52), 12.868}, {0, 1.838},
      {NoteFrequency(53), 12.868}, {0, 1.838}, {NoteFrequency(55), 12.868}, {0, 1.838},
      {NoteFrequency(56), 12.868}, {0, 1.838}}},
    // Octave numbering: octave 3 starts at middle C and holds A at 440 Hz; default octave 4.
    {"MLO3A", {{kA440, 500}}},
    {"MLO3C", {{kMiddleC, 500}}},
    {"MLA", {{2 * kA440, 500}}},
    {"MLO3>A<<A", {{2 * kA440, 500}, {kA440 / 2, 500}}},
    {"MLO6>C", {{NoteFrequency(73), 500}}},
    {"MLO0<<C", {{NoteFrequency(1), 500}}},
    // Sharps and flats, also across the octave boundary.
    {"MLO2A#A+A-", {{NoteFrequency(35), 500}, {NoteFrequency(35), 500}, {NoteFrequency(33), 500}}},
    {"MLO2C-B+", {{NoteFrequency(24), 500}, {NoteFrequency(37), 500}}},
    // Lengths: after a note for that note only; L for the following ones.
    {"MLC8C", {{NoteFrequency(49), 250}, {NoteFrequency(49), 500}}},
    {"MLL16CL1C", {{NoteFrequency(49), 125}, {NoteFrequency(49), 2000}}},
    {"MLT60C", {{NoteFrequency(49), 1000}}},
    // Dots: each adds half of the previous addition.
    {"MLC.", {{NoteFrequency(49), 750}}},
    {"MLC..", {{NoteFrequency(49), 875}}},
    {"MLC8...", {{NoteFrequency(49), 468.75}}},
    {"MLN49.", {{NoteFrequency(49), 750}}},
    // Pauses are wholly silent in every articulation.
    {"P4", {{0, 500}}},
    {"P8.", {{0, 375}}},
    {"N0", {{0, 500}}},
    {"MSN0.", {{0, 750}}},
    // Articulation.
    {"C", {{NoteFrequency(49), 437.5}, {0, 62.5}}},
    {"MSC", {{NoteFrequency(49), 375}, {0, 125}}},
    {"MSMNC", {{NoteFrequency(49), 437.5}, {0, 62.5}}},
    // Blanks are ignored everywhere, letters in either case.
    {" m l t 1 2 0 o3 a 8 . ", {{kA440, 375}}},
    {"", {}},
};
// clang-format on

TEST(TunesParse, TableOfTunes) {
  for (const TuneCase& c : kTuneCases) {
    int error = -1;
    const Tones tones = Parse(c.tune, error);
    EXPECT_EQ(0, error) << c.tune;
    ExpectTones(c.tones, tones, c.tune);
  }
}

struct BadCase {
  const char* tune;
  // Counted from 1 with blanks included: in MLC Z D the Z is fifth. In O0C- the flat would take
  // the note below 1, and the position is that of the C.
  int position;      // of the command that ends the tune
  // C++ gives 2, because C+ has made its tone and its rest before the second plus is refused as a
  // command.
  size_t tones = 0;  // tones made before it
};

// clang-format off
const BadCase kBadCases[] = {
    {"T31", 1}, {"T256", 1}, {"T", 1}, {"L0", 1}, {"L65", 1}, {"O7", 1}, {"N85", 1}, {"P", 1},
    {"P65", 1}, {"MQ", 1}, {"M", 1}, {"X", 1}, {"=", 1}, {"5", 1}, {"O0C-", 3}, {"O6B+", 3},
    {"C0", 1}, {"C65", 1}, {"C++", 3, 2}, {"MLC Z D", 5, 1}, {"T99999999999999999999999", 1},
    {"ML.", 3},
};
// clang-format on

TEST(TunesParse, InvalidCommandEndsTheTuneThere) {
  for (const BadCase& c : kBadCases) {
    int error = 0;
    const Tones tones = Parse(c.tune, error);
    EXPECT_EQ(c.position, error) << c.tune;
    EXPECT_EQ(c.tones, tones.size()) << c.tune;
  }
}

TEST(TunesParse, SettingsBeforeAnInvalidCommandStayAndLaterOnesAreIgnored) {
  TuneState state;
  std::vector<host::Tone> tones;
  // The question mark is character 8. T60 and O2 have taken effect by then; T200 and O5 are not
  // reached.
  EXPECT_EQ(8, ParseTune("T60 O2 ? T200 O5", state, tones));
  EXPECT_EQ(60, state.tempo);
  EXPECT_EQ(2, state.octave);
}

TEST(TunesParse, SettingsCarryOverToTheNextTune) {
  TuneState state;
  std::vector<host::Tone> tones;
  ASSERT_EQ(0, ParseTune("O3 L8 MS T60 MB", state, tones));
  EXPECT_TRUE(tones.empty());
  ASSERT_EQ(0, ParseTune("A", state, tones));
  ASSERT_EQ(2u, tones.size());
  EXPECT_NEAR(kA440, tones[0].frequency, 1e-9);
  // At tempo 60 an eighth lasts 500 ms; MS sounds three quarters of it, 375 ms, and the other 125
  // ms are the second tone.
  EXPECT_NEAR(375, tones[0].milliseconds, 1e-9);
  EXPECT_TRUE(state.background);
}

class TunesPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTunes();
    AttachHost(&host_);
  }
  // The host is a member of the fixture, so it has to be detached before the fixture is destroyed.
  void TearDown() override {
    ResetTunes();
    AttachHost(nullptr);
  }
  ListeningHost host_;
};

TEST_F(TunesPlay, HandsTonesAndTextToTheHost) {
  PlayTune("T255L20N65");
  ASSERT_EQ(1u, host_.played.size());
  EXPECT_EQ("T255L20N65", host_.played[0].text);
  EXPECT_FALSE(host_.played[0].background);
  ASSERT_EQ(2u, host_.played[0].tones.size());
  EXPECT_NEAR(1318.51, host_.played[0].tones[0].frequency, 0.01);
}

TEST_F(TunesPlay, BackgroundModeStaysUntilForegroundIsAskedFor) {
  PlayTune("MB");
  PlayTune("C");
  PlayTune("MFD");
  PlayTune("E");
  ASSERT_EQ(3u, host_.played.size());  // a tune of settings only plays nothing
  EXPECT_TRUE(host_.played[0].background);
  EXPECT_FALSE(host_.played[1].background);
  EXPECT_FALSE(host_.played[2].background);
  PlayTune("MB");
  ResetTunes();
  PlayTune("C");
  EXPECT_FALSE(host_.played.back().background);
}

TEST_F(TunesPlay, ModeInForceAtTheEndOfATuneAppliesToAllOfIt) {
  // The mode goes to the host once for the whole tune, so MB behind the notes still counts. Three
  // notes in normal articulation make three tones and three rests.
  PlayTune("CDE MB");
  ASSERT_EQ(1u, host_.played.size());
  EXPECT_TRUE(host_.played[0].background);
  EXPECT_EQ(6u, host_.played[0].tones.size());
}

TEST_F(TunesPlay, InvalidTunePlaysWhatCameBeforeTheFault) {
  PlayTune("MLCD!EF");
  ASSERT_EQ(1u, host_.played.size());
  EXPECT_EQ(2u, host_.played[0].tones.size());
  // The fault comes before any note, so there are no tones and the host is not called; the count
  // stays at 1.
  PlayTune("!C");
  EXPECT_EQ(1u, host_.played.size());
}

}  // namespace
}  // namespace platform
