#include "platform/host/tone_samples.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ToneSamplesTest, TheVolumeScalesTheSquareWave) {
  // 441 Hz at 44100 samples a second: a period of 100 samples, half up, half down.
  const std::vector<Tone> tune = {{441, 20}, {0, 10}};
  for (const auto& [volume, amplitude] :
       std::vector<std::pair<int, int>>{{100, 6000}, {50, 3000}, {1, 60}, {0, 0}, {250, 6000}}) {
    const std::vector<int16_t> samples = ToneSamples(tune, 44100, volume);
    ASSERT_EQ(samples.size(), 882u + 441u) << volume;
    for (size_t i = 0; i < samples.size(); ++i) {
      const int expected = i >= 882 ? 0 : i % 100 < 50 ? amplitude : -amplitude;
      ASSERT_EQ(samples[i], expected) << "volume " << volume << ", sample " << i;
    }
  }
}

}  // namespace
}  // namespace host
