#include "console/real/sound/alsa_feeder.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "base/worker_thread.h"

namespace console {
namespace {

using SteadyClock = AlsaFeeder::Clock;

// How often the thread looks whether to stop while it waits for a sample's
// time or for the device to sound out; and its longest single wait for room
// in the device.
constexpr auto check_interval = std::chrono::milliseconds(10);
constexpr int room_wait_ms = 10;
// The most one write hands over, 10 ms of sound: a device that takes its
// samples slowly still shows that it takes them.
constexpr std::size_t frames_per_write = AlsaFeeder::sample_rate / 100;
// How far ahead of its time a sample may be written beyond what the
// device's own buffer holds.
constexpr auto lead_beyond_buffer = std::chrono::milliseconds(50);
// How long the end waits for the thread to close a device that works.
constexpr auto close_wait = std::chrono::milliseconds(250);

// ALSA reports its errors on standard error, which is the screen here.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

std::size_t frames_in(SteadyClock::duration span) {
  if (span <= SteadyClock::duration::zero()) return 0;
  return static_cast<std::size_t>(std::chrono::duration<double>(span).count() *
                                  AlsaFeeder::sample_rate);
}

}  // namespace

// What the program and the thread share. The thread never holds the mutex
// while it calls ALSA, so the program never waits for the device.
struct AlsaFeeder::Shared {
  mutable std::mutex mutex;
  std::condition_variable wake;   // for the thread: a tune, a stop, the end
  std::condition_variable ended;  // for the program: the thread has ended

  // Set by the program.
  std::vector<std::int16_t> samples;
  SteadyClock::time_point start;
  unsigned tune = 0;       // counts the tunes handed over
  bool tune_waiting = false;
  bool stop = false;       // drop the tune under way
  bool quit = false;       // close the device and end

  // Set by the thread.
  Status status;
  bool thread_ended = false;

  // Standard error while the device opens (sound server plugins may talk
  // there by themselves, which would land on the screen); -1 when not quiet.
  int saved_stderr = -1;

  bool stopping(unsigned playing) const {
    std::lock_guard lock(mutex);
    return stop || quit || tune != playing;
  }
  void sleep(SteadyClock::duration span, unsigned playing) {
    std::unique_lock lock(mutex);
    wake.wait_for(lock, span, [&] { return stop || quit || tune != playing; });
  }
  // Marks that the device is offered samples (or being opened), from now
  // unless it already was; or that it took them.
  void offering(bool offered) {
    std::lock_guard lock(mutex);
    if (!offered) {
      status.waiting_since.reset();
    } else if (!status.waiting_since) {
      status.waiting_since = SteadyClock::now();
    }
  }
  void quiet_stderr() {
    std::lock_guard lock(mutex);
    if (saved_stderr >= 0) return;
    saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_stderr >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  void restore_stderr() {
    std::lock_guard lock(mutex);
    if (saved_stderr < 0) return;
    ::dup2(saved_stderr, STDERR_FILENO);
    ::close(saved_stderr);
    saved_stderr = -1;
  }
};

namespace {

using Shared = AlsaFeeder::Shared;

// Opens "default" without blocking (a busy device fails at once): mono,
// 16 bits, resampling allowed, a tenth of a second of buffer. `lead` is how
// far ahead of their time samples may then be written.
snd_pcm_t* open_device(Shared& shared, std::size_t& lead) {
  snd_lib_error_set_handler(quiet_alsa);
  shared.offering(true);
  shared.quiet_stderr();
  snd_pcm_t* pcm = nullptr;
  int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (error >= 0) {
    error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               AlsaFeeder::sample_rate, 1, 100'000);
    if (error < 0) snd_pcm_close(pcm);
  }
  shared.restore_stderr();
  shared.offering(false);
  if (error < 0) return nullptr;
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (snd_pcm_get_params(pcm, &buffer, &period) < 0) buffer = AlsaFeeder::sample_rate / 10;
  lead = buffer + frames_in(lead_beyond_buffer);
  return pcm;
}

// Writes the samples as their time comes (the device's own pacing aside)
// and waits until the device has sounded them out. Returns the error of a
// device that failed, 0 otherwise (stopped or not).
int sound(Shared& shared, snd_pcm_t* pcm, const std::vector<std::int16_t>& samples,
          SteadyClock::time_point start, std::size_t lead, unsigned tune) {
  if (const int error = snd_pcm_prepare(pcm); error < 0) return error;
  std::size_t written = 0;
  while (written < samples.size()) {
    if (shared.stopping(tune)) {
      snd_pcm_drop(pcm);
      return 0;
    }
    const std::size_t due = std::min(samples.size(), frames_in(SteadyClock::now() - start) + lead);
    if (written >= due) {
      shared.offering(false);
      shared.sleep(check_interval, tune);
      continue;
    }
    shared.offering(true);
    const snd_pcm_sframes_t n =
        snd_pcm_writei(pcm, samples.data() + written, std::min(due - written, frames_per_write));
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      shared.offering(false);
    } else if (n == 0 || n == -EAGAIN) {
      snd_pcm_wait(pcm, room_wait_ms);
    } else if (const int error = snd_pcm_recover(pcm, static_cast<int>(n), 1); error < 0) {
      return error;
    }
  }
  // Without blocking, the drain only starts; the state tells when it is over.
  // Until then the device holds samples it has not taken, which may be for
  // good (a plugin that blocks inside the drain).
  shared.offering(true);
  snd_pcm_drain(pcm);
  while (snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING) {
    if (shared.stopping(tune)) {
      snd_pcm_drop(pcm);
      return 0;
    }
    shared.sleep(check_interval, tune);
  }
  return 0;
}

// The thread: one tune after another until told to quit.
void feed(Shared& shared) {
  snd_pcm_t* pcm = nullptr;
  bool unusable = false;  // none could be opened, or it failed
  std::size_t lead = 0;
  std::unique_lock lock(shared.mutex);
  for (;;) {
    shared.wake.wait(lock, [&] { return shared.quit || shared.tune_waiting; });
    if (shared.quit) break;
    const unsigned tune = shared.tune;
    const std::vector<std::int16_t> samples = std::move(shared.samples);
    const SteadyClock::time_point start = shared.start;
    shared.tune_waiting = false;
    lock.unlock();

    int error = 0;
    if (!unusable && pcm == nullptr) {
      pcm = open_device(shared, lead);
      if (pcm == nullptr) {
        unusable = true;
        lock.lock();
        shared.status.unavailable = true;
        lock.unlock();
      }
    }
    if (!unusable) error = sound(shared, pcm, samples, start, lead, tune);

    lock.lock();
    shared.status.waiting_since.reset();
    if (error < 0) {
      unusable = true;
      shared.status.failure = snd_strerror(error);
    }
    if (tune == shared.tune) shared.status.done = true;
  }
  lock.unlock();
  if (pcm != nullptr) {
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
  }
  lock.lock();
  shared.thread_ended = true;
  shared.ended.notify_all();
}

}  // namespace

AlsaFeeder::~AlsaFeeder() {
  if (!shared_) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->quit = true;
  }
  shared_->wake.notify_all();
  shared_->restore_stderr();
  std::unique_lock lock(shared_->mutex);
  const auto wait = abandoned_ ? SteadyClock::duration::zero() : SteadyClock::duration(close_wait);
  const bool ended = shared_->ended.wait_for(lock, wait, [&] { return shared_->thread_ended; });
  lock.unlock();
  if (ended) {
    thread_.join();
  } else {
    thread_.detach();  // it keeps `shared` alive by itself
  }
}

bool AlsaFeeder::play(std::vector<std::int16_t> samples, SteadyClock::time_point start) {
  if (abandoned_) return false;
  if (!shared_) {
    auto shared = std::make_shared<Shared>();
    try {
      thread_ = start_worker([shared] { feed(*shared); });
    } catch (const std::system_error&) {
      return false;
    }
    shared_ = std::move(shared);
  }
  {
    std::lock_guard lock(shared_->mutex);
    shared_->samples = std::move(samples);
    shared_->start = start;
    ++shared_->tune;
    shared_->tune_waiting = true;
    shared_->stop = false;
    shared_->status.done = false;
  }
  shared_->wake.notify_all();
  return true;
}

void AlsaFeeder::stop() {
  if (!shared_) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  shared_->restore_stderr();
}

void AlsaFeeder::abandon() {
  abandoned_ = true;
  if (!shared_) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->quit = true;
  }
  shared_->wake.notify_all();
  shared_->restore_stderr();
}

AlsaFeeder::Status AlsaFeeder::status() const {
  if (!shared_) return Status{};
  std::lock_guard lock(shared_->mutex);
  return shared_->status;
}

}  // namespace console
