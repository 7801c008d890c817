/*
 * Turns music macro text into a list of tones and silences and hands it to the host's sound
 * output. PlayTune runs ParseTune on the shared TunePlayer, which loops over the text through a
 * TuneReader and lets RunCommand handle one command at a time. Notes and pauses append to the tone
 * list, while the other commands change the state that later notes, and later tunes, are built
 * from.
 */
#include "platform/devices/tunes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/machine.h"

namespace platform {

TuneState TunePlayer;

void ResetTunes() { TunePlayer = TuneState{}; }

namespace {

constexpr int16_t kLowestOctave = 0;
constexpr int16_t kHighestOctave = 6;
constexpr int kNoteOfA440 = 46;         // A of octave 3, the octave that starts at middle C
// Small enough that another digit cannot overflow an int, yet above every accepted range.
constexpr int kNumberCeiling = 100000;  // digits beyond this only keep a number out of range

// Semitones of the note letters A..G above C.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

// Reads a tune as if its blanks were not there.
class TuneReader {
 public:
  // Keeps a reference, so the text must outlive the reader.
  explicit TuneReader(const std::string& text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return position_ >= text_.size();
  }
  // The next character in upper case, 0 at the end.
  char Peek() {
    SkipBlanks();
    if (position_ >= text_.size()) return 0;
    // The cast to unsigned char is required because toupper is undefined for negative character
    // values.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[position_])));
  }
  char Take() {
    const char c = Peek();
    if (c != 0) ++position_;
    return c;
  }
  // Digits that follow, or -1 when no digit follows.
  int TakeNumber() {
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) return -1;
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = std::min(value * 10 + (Take() - '0'), kNumberCeiling);
    }
    return value;
  }
  int TakeDots() {
    int dots = 0;
    while (Peek() == '.') {
      Take();
      ++dots;
    }
    return dots;
  }
  // Position from 1 of the next character that is not a blank.
  int Position() {
    SkipBlanks();
    return static_cast<int>(position_) + 1;
  }

 private:
  void SkipBlanks() {
    while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
      ++position_;
    }
  }
  const std::string& text_;
  size_t position_ = 0;
};

// At tempo 120 a quarter note lasts 240000 / (120 * 4) = 500 ms, and one dot makes it 750. Tempo
// and length must not be zero, which the range checks in RunCommand ensure for values a tune sets.
double LengthMilliseconds(const TuneState& state, int length, int dots) {
  // A whole note is four beats of the tempo.
  const double plain = 4.0 * 60000.0 / (static_cast<double>(state.tempo) * length);
  // Each dot adds half of the previous addition: 1 + 1/2 + 1/4 ... = 2 - 2^-dots.
  return plain * (2.0 - std::ldexp(1.0, -dots));
}

// A tone of frequency 0 stands for silence.
void AddPause(std::vector<host::Tone>& tones, double milliseconds) {
  tones.push_back(host::Tone{0, milliseconds});
}

void AddNote(const TuneState& state, std::vector<host::Tone>& tones, int note,
             double milliseconds) {
  if (note == 0) {
    AddPause(tones, milliseconds);
    return;
  }
  // A 500 ms note at 7/8 becomes 437.5 ms of sound and 62.5 ms of silence, so the total keeps the
  // beat.
  const double sounding = milliseconds * state.soundingEighths / 8.0;
  tones.push_back(host::Tone{NoteFrequency(static_cast<int16_t>(note)), sounding});
  if (sounding < milliseconds) AddPause(tones, milliseconds - sounding);
}

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

// One command starting with letter; false when it is invalid.
bool RunCommand(char letter, TuneReader& reader, TuneState& state, std::vector<host::Tone>& tones) {
  if (letter >= 'A' && letter <= 'G') {
    // Note numbers start at 1, so C of octave 3 is 3 * 12 + 0 + 1 = 37.
    int note = state.octave * 12 + kLetterSemitones[letter - 'A'] + 1;
    const char accidental = reader.Peek();
    if (accidental == '+' || accidental == '#') {
      reader.Take();
      ++note;
    } else if (accidental == '-') {
      reader.Take();
      --note;
    }
    // Checked after the accidental: C- in octave 0 would give 0, which AddNote takes as a pause,
    // and B+ in octave 6 would give 85.
    if (!InRange(note, 1, kHighestNote)) return false;
    int length = reader.TakeNumber();
    // Only a missing number falls back to the current length; an explicit 0, as in "C0", is
    // refused below.
    if (length == -1) length = state.length;
    if (!InRange(length, 1, 64)) return false;
    AddNote(state, tones, note, LengthMilliseconds(state, length, reader.TakeDots()));
    return true;
  }
  switch (letter) {
    case 'N': {
      const int note = reader.TakeNumber();
      if (!InRange(note, 0, kHighestNote)) return false;
      AddNote(state, tones, note, LengthMilliseconds(state, state.length, reader.TakeDots()));
      return true;
    }
    case 'P': {
      const int length = reader.TakeNumber();
      if (!InRange(length, 1, 64)) return false;
      AddPause(tones, LengthMilliseconds(state, length, reader.TakeDots()));
      return true;
    }
    case 'T': {
      const int tempo = reader.TakeNumber();
      // The state is written only after the check, so a refused number leaves the old setting in
      // force.
      if (!InRange(tempo, 32, 255)) return false;
      state.tempo = static_cast<int16_t>(tempo);
      return true;
    }
    case 'L': {
      const int length = reader.TakeNumber();
      if (!InRange(length, 1, 64)) return false;
      state.length = static_cast<int16_t>(length);
      return true;
    }
    case 'O': {
      const int octave = reader.TakeNumber();
      if (!InRange(octave, kLowestOctave, kHighestOctave)) return false;
      state.octave = static_cast<int16_t>(octave);
      return true;
    }
    case '<':
      // At the lowest octave the step has no effect but still counts as valid, unlike an O number
      // out of range.
      if (state.octave > kLowestOctave) --state.octave;
      return true;
    case '>':
      if (state.octave < kHighestOctave) ++state.octave;
      return true;
    case 'M':
      // At the end of the text Take returns 0, so a lone M is invalid.
      switch (reader.Take()) {
        case 'N': state.soundingEighths = 7; return true;
        case 'L': state.soundingEighths = 8; return true;
        case 'S': state.soundingEighths = 6; return true;
        case 'F': state.background = false; return true;
        case 'B': state.background = true; return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace

// Twelve notes double the frequency: 46 gives 440 Hz and 58 gives 880.
double NoteFrequency(int16_t note) {
  return 440.0 * std::pow(2.0, static_cast<double>(note - kNoteOfA440) / 12.0);
}

int ParseTune(const std::string& tune, TuneState& state, std::vector<host::Tone>& tones) {
  TuneReader reader(tune);
  while (!reader.AtEnd()) {
    // Noted before the letter is taken, so an error points at the command and not at its number.
    // Blanks count: "C D H" returns 5.
    const int position = reader.Position();
    if (!RunCommand(reader.Take(), reader, state, tones)) return position;
  }
  return 0;
}

void PlayTune(const std::string& tune) {
  std::vector<host::Tone> tones;
  // Runs before the host check so that settings carry over even when nothing can be played.
  ParseTune(tune, TunePlayer, tones);
  if (tones.empty() || !HostAttached()) return;
  // The background flag is read after parsing, so the last MF or MB decides for the whole tune.
  CurrentHost().GetSound().Play(tones, TunePlayer.background, tune);
}

}  // namespace platform
