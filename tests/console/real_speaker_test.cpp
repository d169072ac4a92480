// The square-wave samples of the real speaker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "console/real/alsa_speaker.h"

namespace console {
namespace {

TEST(SquareWave, SamplesLastAsLongAsTheTuneAndStaySoft) {
  constexpr unsigned rate = 48000;
  const std::vector<Note> notes = {
      {440.0, 0.4375, 0.5},  // tone, then its silent eighth
      {0.0, 0.0, 0.25},      // rest
      {196.0, 0.21875, 0.25},
  };
  const auto samples = square_wave_samples(notes, rate);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(1.0 * rate));

  auto peak = [&](double from, double to) {
    int most = 0;
    for (auto i = static_cast<std::size_t>(from * rate); i < static_cast<std::size_t>(to * rate); ++i) {
      most = std::max(most, std::abs(int{samples[i]}));
    }
    return most;
  };
  const int soft = static_cast<int>(0.2 * 32767 + 1);
  EXPECT_GT(peak(0.0, 0.4375), soft - 2);
  EXPECT_LE(peak(0.0, 0.4375), soft);
  EXPECT_EQ(peak(0.4375, 0.75), 0);  // the silent part and the rest
  EXPECT_GT(peak(0.75, 0.96875), soft - 2);
  EXPECT_EQ(peak(0.96875, 1.0), 0);
  // Faded in and out: no jump at the edges of a tone.
  EXPECT_LT(std::abs(int{samples[0]}), soft / 10);
  EXPECT_LT(std::abs(int{samples[static_cast<std::size_t>(0.4375 * rate) - 1]}), soft / 10);
}

}  // namespace
}  // namespace console
