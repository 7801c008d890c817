// The tune player: tunes written in the PC music macro language, turned into tones for the
// host's sound output.
//
// Commands (letters in either case; blanks anywhere are ignored, even inside numbers):
//   T n     tempo, quarter notes per minute, 32..255 (120 at power-on)
//   L n     note length as the divisor of a whole note, 1..64 (4: a quarter note)
//   O n     octave 0..6 (4); < and > step one octave down and up, stopping at 0 and 6
//   A..G    a note of the current octave; + or # raises it, - lowers it by a semitone (B+ of one
//           octave is C of the next); a length 1..64 may follow for this note only ("C8")
//   N n     note number 1..84 (1 = C of octave 0), N0 a pause of the current length
//   P n     a pause of length n, 1..64
//   .       after a note, N or P: each dot adds half of the previous addition (x1.5, x1.75, ...)
//   MN ML MS  the note sounds 7/8, all or 3/4 of its length; the rest of it is silence
//   MF MB   foreground (the player waits until the tune has played) or background
//
// Pitch is equal temperament: octave 3 starts at middle C (N37) and holds A at 440 Hz; the
// power-on octave 4 lies one octave above it.
//
// The settings a tune makes (tempo, length, octave, articulation, foreground or background)
// stay in force for the tunes after it, as they do in the language.
//
// An invalid command (an unknown character, a missing or out-of-range number, M followed by
// anything but N L S F B, a sharp or flat leaving the range 1..84) ends the tune there: the
// tones before it still play and the settings made before it stay; the rest is ignored.
// Variables (X and =) are not supported and count as invalid commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace platform {

constexpr int16_t kHighestNote = 84;

struct TuneState {
  int16_t tempo = 120;
  int16_t length = 4;
  int16_t octave = 4;
  int16_t soundingEighths = 7;  // how much of a note sounds: 7 normal, 8 legato, 6 staccato
  bool background = false;
};

extern TuneState TunePlayer;
void ResetTunes();

// Frequency in hertz of note number 1..84.
double NoteFrequency(int16_t note);

// Parses a tune under state, changing state as the tune's commands do, and appends its tones.
// A tune plays in the foreground or background mode that is in force when it ends. Returns 0
// when every command was valid, otherwise the position (from 1) in tune of the invalid command
// that ended it.
int ParseTune(const std::string& tune, TuneState& state, std::vector<host::Tone>& tones);

// Parses the tune under the player's state and hands its tones to the host's sound output. A
// tune without tones (only settings) plays nothing. Without a host only the state changes.
void PlayTune(const std::string& tune);

}  // namespace platform
