#include "console/real/sound/alsa_player.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "console/real/sound/descendants.h"
#include "console/real/sound/sound_messages.h"
#include "console/real/sound/sound_process.h"

namespace console {
namespace {

using SteadyClock = SoundProcess::Clock;
constexpr unsigned rate = SoundProcess::sample_rate;

constexpr double amplitude = 0.2;
constexpr double fade_seconds = 0.004;
// The longest single wait for room in the device, and for the end of its
// sounding out.
constexpr int room_wait_ms = 10;
// The most one write hands over, 10 ms of sound: a device that takes its
// samples slowly still shows that it takes them.
constexpr std::size_t frames_per_write = rate / 100;

// The channel, for the alarm's handler.
int g_channel = -1;

// The process ends, and with it whatever the device started, wherever
// that has gone (see end_descendants).
[[noreturn]] void leave() {
  end_descendants();
  ::_exit(0);
}

// The device took nothing for stall_limit: told, and then the process ends.
void on_stall(int) {
  const char report = sound_messages::kind_byte(SoundReport::Kind::took_nothing);
  [[maybe_unused]] const ssize_t sent = ::send(g_channel, &report, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  leave();
}

// The program is gone (the signal the kernel sends then), or ends the
// sound: so does the process.
void on_program_gone(int) { leave(); }

// The alarm runs while the device is offered samples (or is being opened,
// or sounds out the last of a tune) and takes none.
class StallAlarm {
 public:
  explicit StallAlarm(std::chrono::milliseconds limit) : limit_(limit) {}
  void offering() {
    if (armed_) return;
    itimerval limit{};
    limit.it_value.tv_sec = static_cast<time_t>(limit_.count() / 1000);
    limit.it_value.tv_usec = static_cast<suseconds_t>(limit_.count() % 1000 * 1000);
    ::setitimer(ITIMER_REAL, &limit, nullptr);
    armed_ = true;
  }
  void taken() {
    if (!armed_) return;
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    armed_ = false;
  }

 private:
  std::chrono::milliseconds limit_;
  bool armed_ = false;
};

std::size_t frames_in(SteadyClock::duration span) {
  if (span <= SteadyClock::duration::zero()) return 0;
  return static_cast<std::size_t>(std::chrono::duration<double>(span).count() * rate);
}

SteadyClock::time_point time_of(SteadyClock::time_point start, std::size_t frames) {
  return start + std::chrono::duration_cast<SteadyClock::duration>(
                     std::chrono::duration<double>(static_cast<double>(frames) / rate));
}

void report(int channel, SoundReport::Kind kind, std::string_view reason = {}) {
  const std::string packet = sound_messages::report(kind, reason);
  [[maybe_unused]] const ssize_t sent = ::send(channel, packet.data(), packet.size(), MSG_NOSIGNAL);
}

// A tune as it is played: its samples, the first due at `start`.
struct SampledTune {
  std::vector<std::int16_t> samples;
  SteadyClock::time_point start;
};
// What came on the channel: a tune (none for a stop), or its end.
struct ChannelClosed {};
using Message = std::variant<SampledTune, ChannelClosed>;

// The channel, watched while a tune plays until it closes.
class Channel {
 public:
  explicit Channel(int fd) : fd_(fd) {}

  // The next message, however long it takes.
  Message next() {
    for (;;) {
      if (!open_) return ChannelClosed{};
      if (auto message = receive(-1)) return std::move(*message);
    }
  }

  // The next message, waiting at most `wait_ms` (negative: until one
  // comes); none when the time passed first or the wait was interrupted.
  // Packets that are no tune are skipped. Once the channel has closed, only
  // the time passes.
  std::optional<Message> receive(int wait_ms) {
    pollfd ready{open_ ? fd_ : -1, POLLIN, 0};
    const int n = ::poll(&ready, 1, wait_ms);
    if (n <= 0) return std::nullopt;
    const ssize_t size = ::recv(fd_, packet_.data(), packet_.size(), MSG_DONTWAIT);
    if (size < 0 && (errno == EAGAIN || errno == EINTR)) return std::nullopt;
    if (size <= 0) {
      open_ = false;
      return ChannelClosed{};
    }
    const auto tune = sound_messages::read_tune(packet_.data(), static_cast<std::size_t>(size));
    if (!tune) return std::nullopt;
    return SampledTune{square_wave_samples(tune->notes, rate), tune->start};
  }

 private:
  int fd_;
  bool open_ = true;
  std::vector<char> packet_ = std::vector<char>(sound_messages::tune_packet_limit);
};

// Opens "default" without blocking (a busy device fails at once): mono,
// 16 bits, resampling allowed, a tenth of a second of buffer. `lead` is how
// far ahead of their time samples may then be written: the buffer and
// `lead_beyond_buffer`.
snd_pcm_t* open_device(StallAlarm& alarm, std::chrono::milliseconds lead_beyond_buffer, std::size_t& lead) {
  alarm.offering();
  snd_pcm_t* pcm = nullptr;
  int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (error >= 0) {
    error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1, 100'000);
    if (error < 0) snd_pcm_close(pcm);
  }
  alarm.taken();
  if (error < 0) return nullptr;
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (snd_pcm_get_params(pcm, &buffer, &period) < 0) buffer = rate / 10;
  lead = buffer + frames_in(lead_beyond_buffer);
  return pcm;
}

int milliseconds_until(SteadyClock::time_point when) {
  const auto now = SteadyClock::now();
  if (when <= now) return 0;
  return static_cast<int>(
      std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(when - now).count(), INT_MAX));
}

// How a tune ended: sounded (or dropped at its end), or cut short by the
// next message, or the device's error.
struct Sounded {};
struct Failed {
  int error;
};
using Outcome = std::variant<Sounded, Message, Failed>;

// Writes the samples as their time comes (the device's own pacing aside),
// drops what the device has not taken by the tune's end, and lets the
// device sound out what it took.
Outcome sound(snd_pcm_t* pcm, const SampledTune& tune, std::size_t lead, Channel& channel, StallAlarm& alarm) {
  if (const int error = snd_pcm_prepare(pcm); error < 0) return Failed{error};
  const auto& samples = tune.samples;
  const auto end = time_of(tune.start, samples.size());
  // The next message ends the tune; the channel's end lets it finish.
  auto interrupted = [&](int wait_ms) -> std::optional<Message> {
    auto message = channel.receive(wait_ms);
    if (!message || std::holds_alternative<ChannelClosed>(*message)) return std::nullopt;
    snd_pcm_drop(pcm);
    alarm.taken();
    return message;
  };
  std::size_t written = 0;
  while (written < samples.size()) {
    if (auto message = interrupted(0)) return std::move(*message);
    const auto now = SteadyClock::now();
    if (now >= end) break;
    const std::size_t due = std::min(samples.size(), frames_in(now - tune.start) + lead);
    if (written >= due) {
      alarm.taken();
      // written >= lead here: the next write is due a write's worth later.
      const auto next_due = std::min(end, time_of(tune.start, written + frames_per_write - lead));
      if (auto message = interrupted(std::max(1, milliseconds_until(next_due)))) return std::move(*message);
      continue;
    }
    alarm.offering();
    const snd_pcm_sframes_t n =
        snd_pcm_writei(pcm, samples.data() + written, std::min(due - written, frames_per_write));
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      alarm.taken();
    } else if (n == 0 || n == -EAGAIN) {
      snd_pcm_wait(pcm, room_wait_ms);
    } else if (const int error = snd_pcm_recover(pcm, static_cast<int>(n), 1); error < 0) {
      return Failed{error};
    }
  }
  if (written < samples.size()) {
    snd_pcm_drop(pcm);
    alarm.taken();
    return Sounded{};
  }
  // Without blocking, the drain only starts; the state tells when it is
  // over. Until then the device holds samples it has not sounded, which may
  // be for good (a plugin that blocks inside the drain).
  alarm.offering();
  snd_pcm_drain(pcm);
  while (snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING) {
    if (auto message = interrupted(room_wait_ms)) return std::move(*message);
  }
  alarm.taken();
  return Sounded{};
}

void set_handler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  ::sigaction(signal, &action, nullptr);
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
    const auto tone_end = std::min(end, first + static_cast<std::size_t>(std::llround(note.sounding * rate)));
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

void run_alsa_player(int channel_fd, std::chrono::milliseconds stall_limit,
                     std::chrono::milliseconds lead_beyond_buffer) {
  g_channel = channel_fd;
  set_handler(SIGALRM, on_stall);
  set_handler(SIGTERM, on_program_gone);
  // A pipe device whose command went shows up as the device's error.
  set_handler(SIGPIPE, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  Channel channel(channel_fd);
  StallAlarm alarm(stall_limit);
  snd_pcm_t* pcm = nullptr;
  std::size_t lead = 0;
  std::optional<Message> next;
  for (;;) {
    Message message = next ? std::move(*next) : channel.next();
    next.reset();
    if (std::holds_alternative<ChannelClosed>(message)) break;
    const SampledTune tune = std::get<SampledTune>(std::move(message));
    if (!tune.samples.empty()) {
      if (pcm == nullptr) pcm = open_device(alarm, lead_beyond_buffer, lead);
      if (pcm == nullptr) {
        report(channel_fd, SoundReport::Kind::unavailable);
        leave();
      }
      Outcome outcome = sound(pcm, tune, lead, channel, alarm);
      if (const auto* failed = std::get_if<Failed>(&outcome)) {
        report(channel_fd, SoundReport::Kind::failed, snd_strerror(failed->error));
        leave();
      }
      if (auto* cut_short = std::get_if<Message>(&outcome)) next = std::move(*cut_short);
    }
  }
  // The channel closed: the device goes with the process (closing it could
  // wait on a program the device started).
  leave();
}

}  // namespace console
