#include "console/real/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <thread>

#include "console/real/signals.h"

namespace console {
namespace {

constexpr double amplitude = 0.2;
constexpr double fade_seconds = 0.004;
// How often a sounding tune asks whether to go on.
constexpr auto check_interval = std::chrono::milliseconds(10);
constexpr std::size_t frames_per_check = AlsaSpeaker::sample_rate / 100;

// ALSA reports its errors on standard error, which is the screen here.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// Standard error goes to /dev/null for the life of the object.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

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
      // At 48000 samples a second the fade is 192 samples; a tone of only 100 samples gets 50, so
      // its two ramps meet in the middle instead of overlapping.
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

bool wait_in_silence(double seconds, const std::function<bool()>& keep_playing) {
  using clock = std::chrono::steady_clock;
  const auto deadline =
      clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    if (termination_requested() || !keep_playing()) return false;
    const auto now = clock::now();
    if (now >= deadline) return true;
    std::this_thread::sleep_for(std::min<clock::duration>(deadline - now, check_interval));
  }
}

AlsaSpeaker::~AlsaSpeaker() {
  if (pcm_ != nullptr) snd_pcm_close(pcm_);
}

bool AlsaSpeaker::open_device() {
  if (tried_) return pcm_ != nullptr;
  tried_ = true;
  snd_lib_error_set_handler(quiet_alsa);
  // Sound server plugins may talk on standard error by themselves while the
  // device is opened; that would land on the screen.
  QuietStandardError quiet;
  if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
    pcm_ = nullptr;
    return false;
  }
  // Mono, 16 bits, resampling allowed, a tenth of a second of buffer.
  if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                         sample_rate, 1, 100'000) < 0) {
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    return false;
  }
  return true;
}

bool AlsaSpeaker::sound(const std::vector<std::int16_t>& samples,
                        const std::function<bool()>& keep_playing) {
  if (snd_pcm_prepare(pcm_) < 0) return false;
  const auto stop = [&] {
    snd_pcm_drop(pcm_);
    return true;
  };
  // Written in pieces of 10 ms, asking between them whether to go on.
  std::size_t done = 0;
  while (done < samples.size()) {
    if (termination_requested() || !keep_playing()) return stop();
    const std::size_t piece = std::min(frames_per_check, samples.size() - done);
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data() + done, piece);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
    } else if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) {
      return false;
    }
  }
  // What is still in the device's buffer sounds out, still asking.
  for (;;) {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0 || delay <= 0) break;
    if (termination_requested() || !keep_playing()) return stop();
    const auto left = std::chrono::microseconds(delay * 1'000'000 / sample_rate);
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(left, check_interval));
  }
  return snd_pcm_drain(pcm_) >= 0;
}

void AlsaSpeaker::play(const std::vector<Note>& notes, const std::function<bool()>& keep_playing) {
  if (notes.empty()) return;
  const double total = tune_duration(notes);
  if (!open_device()) {
    wait_in_silence(total, keep_playing);
    return;
  }
  const auto started = std::chrono::steady_clock::now();
  if (!sound(square_wave_samples(notes, sample_rate), keep_playing)) {
    // The device failed on the way: let the rest of the tune pass silently.
    snd_pcm_drop(pcm_);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    wait_in_silence(total - spent.count(), keep_playing);
  }
}

}  // namespace console
