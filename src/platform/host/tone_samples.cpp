#include "platform/host/tone_samples.h"

#include <algorithm>
#include <cmath>

namespace host {

std::vector<int16_t> ToneSamples(const std::vector<Tone>& tones, int rate, int volume) {
  const auto amplitude = static_cast<int16_t>(kToneAmplitude * std::clamp(volume, 0, 100) / 100);
  std::vector<int16_t> samples;
  for (const Tone& tone : tones) {
    const auto count = static_cast<size_t>(tone.milliseconds * rate / 1000.0);
    const double period = tone.frequency > 0 ? rate / tone.frequency : 0;
    for (size_t i = 0; i < count; ++i) {
      int16_t value = 0;
      if (period > 0) {
        value = std::fmod(static_cast<double>(i), period) < period / 2
                    ? amplitude
                    : static_cast<int16_t>(-amplitude);
      }
      samples.push_back(value);
    }
  }
  return samples;
}

}  // namespace host
