// The shape of the speaker's square wave: between the fades of a tone,
// every sample is at the full level of the tone or its negative, and each
// period is high for one half and low for the other.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/real/sound/alsa_player.h"
#include "console/real/sound/alsa_speaker.h"

namespace console {
namespace {

TEST(SquareWave, EachPeriodIsHighForHalfOfItAndLowForTheOther) {
  constexpr unsigned rate = AlsaSpeaker::sample_rate;
  for (const double frequency : {65.41, 196.0, 311.13, 440.0, 1046.5, 3951.07}) {
    SCOPED_TRACE(std::to_string(frequency) + " Hz");
    const auto samples = square_wave_samples({{frequency, 0.5, 0.5}}, rate);
    ASSERT_EQ(samples.size(), rate / 2);
    // Whole periods from the middle of the tone, clear of the fades.
    const double period = rate / frequency;
    const int periods = static_cast<int>(0.3 * rate / period);
    const auto first = static_cast<std::size_t>(0.1 * rate);
    const auto end = first + static_cast<std::size_t>(std::lround(periods * period));
    const int level = std::abs(int{samples[first]});
    ASSERT_GT(level, 0);
    std::size_t high = 0;
    for (std::size_t i = first; i < end; ++i) {
      ASSERT_EQ(std::abs(int{samples[i]}), level) << "sample " << i;
      high += samples[i] > 0;
    }
    // Each period high for its half, within a sample.
    const double share = static_cast<double>(high) / static_cast<double>(end - first);
    EXPECT_NEAR(share, 0.5, 1.0 / period + 0.001);
  }
}

}  // namespace
}  // namespace console
