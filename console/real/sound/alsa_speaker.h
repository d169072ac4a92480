#pragma once
// Tunes through ALSA: square-wave notes, played on the "default" device.
// A tune lasts its own length whatever the device does: the wait is kept by
// the clock, a device that does not pace gets the samples as their time
// comes, and one that takes nothing for a second or fails is given up for
// the rest of the run.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/real/sound/alsa_feeder.h"
#include "console/tune.h"

namespace console {

// The samples of the notes at `rate` samples a second: a soft square wave
// (a fifth of full scale) with a short fade at both ends of every tone, then
// silence for the rest of each note. Rests are silence.
std::vector<std::int16_t> square_wave_samples(const std::vector<Note>& notes, unsigned rate);

class AlsaSpeaker : public Speaker {
 public:
  // `tell` gets the short note for the user when the sound goes off.
  explicit AlsaSpeaker(std::function<void(std::string_view)> tell = {});
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Returns when the tune's length has passed (and a device that paces has
  // sounded it out, a little later at most), or at once when keep_playing
  // says no or a termination signal came. Where no device can be opened,
  // the tune's length passes in silence.
  void play(const std::vector<Note>& notes, const std::function<bool()>& keep_playing) override;

  static constexpr unsigned sample_rate = AlsaFeeder::sample_rate;
  // A device that takes nothing for this long is given up.
  static constexpr auto stall_limit = std::chrono::seconds(1);
  // How long a device that paces may sound on after the tune's length.
  static constexpr auto sound_out_limit = std::chrono::milliseconds(500);

 private:
  void give_up(std::string_view why);

  std::function<void(std::string_view)> tell_;
  AlsaFeeder feeder_;
  bool off_ = false;  // no device, or given up: tunes pass in silence
};

}  // namespace console
