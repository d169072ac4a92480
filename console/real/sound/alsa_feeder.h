#pragma once
// The ALSA device, fed from a thread of its own. Some devices block inside
// the library however they are opened (the file plugin opening or writing
// into a pipe that nobody reads, a sound server that does not answer), so
// the program never calls ALSA itself: it hands a tune over and watches how
// the device takes it, and can leave a stuck device behind.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace console {

class AlsaFeeder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr unsigned sample_rate = 48000;

  struct Status {
    bool done = true;          // the last tune has sounded out, or was stopped
    bool unavailable = false;  // no device could be opened; none is tried again
    std::string failure;       // why the open device failed ("" while it works)
    // Since when the device has been offered samples (or is being opened,
    // or is draining the last of a tune) without taking any; none while it
    // keeps up or has nothing to take.
    std::optional<Clock::time_point> waiting_since;
  };

  AlsaFeeder() = default;
  // Closes the device. A thread still stuck in the device after a short
  // wait is left behind; it closes the device itself if it ever comes back.
  ~AlsaFeeder();
  AlsaFeeder(const AlsaFeeder&) = delete;
  AlsaFeeder& operator=(const AlsaFeeder&) = delete;

  // Hands a tune over: mono samples at sample_rate, sample i due at `start`
  // + i / sample_rate. Nothing is written far ahead of its time, so that a
  // device that does not pace still gets the tune as it sounds. The device
  // is opened ("default", without blocking) at the first tune. False when
  // no thread can be started.
  bool play(std::vector<std::int16_t> samples, Clock::time_point start);
  // Stops the tune under way: what the device still holds is dropped, and
  // standard error is back at once even while the device is still opening.
  void stop();
  // Gives the device up for good: the thread closes it and ends as soon as
  // the device lets it, and standard error is back at once (it is quiet
  // while the device opens).
  void abandon();
  Status status() const;

  struct Shared;  // what the program and the thread share

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  bool abandoned_ = false;
};

}  // namespace console
