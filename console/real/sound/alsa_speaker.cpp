#include "console/real/sound/alsa_speaker.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "console/real/process/signals.h"

namespace console {
namespace {

using SteadyClock = AlsaFeeder::Clock;

constexpr double amplitude = 0.2;
constexpr double fade_seconds = 0.004;
// How often a tune asks whether to go on.
constexpr auto check_interval = std::chrono::milliseconds(10);

// Sleeps until `until`, waking at once for a termination signal.
void sleep_until(SteadyClock::time_point until) {
  const auto now = SteadyClock::now();
  if (until <= now) return;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
  pollfd wakeup{termination_wakeup_fd(), POLLIN, 0};
  ::poll(&wakeup, wakeup.fd >= 0 ? 1 : 0, static_cast<int>(ms));
}

}  // namespace

std::vector<std::int16_t> square_wave_samples(const std::vector<Note>& notes, unsigned rate) {
  std::vector<std::int16_t> samples;
  const double peak = amplitude * 32767.0;
  // Sample positions are counted over the whole tune, so that rounding does
  // not add up from note to note.
  double start = 0;
  for (const Note& note : notes) {
    const auto first = static_cast<std::size_t>(std::llround(start * rate));
    const auto end = static_cast<std::size_t>(std::llround((start + note.duration) * rate));
    const auto tone_end = std::min(
        end, first + static_cast<std::size_t>(std::llround(note.sounding * rate)));
    samples.resize(std::max(samples.size(), end), 0);
    if (note.frequency > 0 && tone_end > first) {
      const std::size_t length = tone_end - first;
      const double fade = std::max(1.0, std::min(fade_seconds * rate, length / 2.0));
      for (std::size_t i = 0; i < length; ++i) {
        const double phase = std::fmod(i * note.frequency / rate, 1.0);
        double level = phase < 0.5 ? peak : -peak;
        const double from_edge = static_cast<double>(std::min(i, length - 1 - i));
        if (from_edge < fade) level *= from_edge / fade;
        samples[first + i] = static_cast<std::int16_t>(std::lround(level));
      }
    }
    start += note.duration;
  }
  return samples;
}

AlsaSpeaker::AlsaSpeaker(std::function<void(std::string_view)> tell) : tell_(std::move(tell)) {}

void AlsaSpeaker::give_up(std::string_view why) {
  off_ = true;
  feeder_.abandon();
  if (tell_) tell_(std::string("Sound is off: ") + std::string(why));
}

void AlsaSpeaker::play(const std::vector<Note>& notes, const std::function<bool()>& keep_playing) {
  if (notes.empty()) return;
  const auto start = SteadyClock::now();
  const auto end = start + std::chrono::duration_cast<SteadyClock::duration>(
                               std::chrono::duration<double>(tune_duration(notes)));
  bool feeding = !off_ && feeder_.play(square_wave_samples(notes, sample_rate), start);
  if (!off_ && !feeding) off_ = true;  // no thread for the device: silence
  for (;;) {
    if (termination_requested() || !keep_playing()) break;
    const auto now = SteadyClock::now();
    if (feeding) {
      const AlsaFeeder::Status status = feeder_.status();
      if (status.unavailable) {
        off_ = true;
        feeding = false;
      } else if (!status.failure.empty()) {
        give_up("the sound device failed (" + status.failure + ")");
        feeding = false;
      } else if (status.waiting_since && now - *status.waiting_since >= stall_limit) {
        give_up("the sound device took nothing for a second");
        feeding = false;
      } else if (status.done && now >= end) {
        break;
      }
    }
    const auto limit = feeding ? end + sound_out_limit : end;
    if (now >= limit) break;
    sleep_until(std::min(limit, now + check_interval));
  }
  if (feeding) feeder_.stop();
}

}  // namespace console
