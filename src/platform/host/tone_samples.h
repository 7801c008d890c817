// The sound a tune makes on a sound device: the PC speaker's square wave, tone after tone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host.h"

namespace host {

// The loudest a tune plays: well below full scale, since a square wave sounds loud.
constexpr int16_t kToneAmplitude = 6000;

// 16-bit mono samples at rate per second; volume 0 (silent) to 100 (kToneAmplitude) scales them.
std::vector<int16_t> ToneSamples(const std::vector<Tone>& tones, int rate, int volume);

}  // namespace host
