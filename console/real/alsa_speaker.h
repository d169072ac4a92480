#pragma once
// Tunes through ALSA: square-wave notes, played on the "default" device.

#include <cstdint>
#include <functional>
#include <vector>

#include "console/platform.h"
#include "console/tune.h"

typedef struct _snd_pcm snd_pcm_t;

namespace console {

// The samples of the notes at `rate` samples a second: a soft square wave
// (a fifth of full scale) with a short fade at both ends of every tone, then
// silence for the rest of each note. Rests are silence.
std::vector<std::int16_t> square_wave_samples(const std::vector<Note>& notes, unsigned rate);

class AlsaSpeaker : public Speaker {
 public:
  AlsaSpeaker() = default;
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Returns when the tune has sounded. Opens the device at the first tune;
  // where none can be opened, the tune's length passes in silence.
  void play(const std::vector<Note>& notes, const std::function<bool()>& keep_playing) override;

  static constexpr unsigned sample_rate = 48000;

 private:
  bool open_device();
  // False when the device failed (not when keep_playing stopped the sound).
  bool sound(const std::vector<std::int16_t>& samples, const std::function<bool()>& keep_playing);

  snd_pcm_t* pcm_ = nullptr;
  bool tried_ = false;
};

// Waits for `seconds`, ending early when a termination signal came or
// keep_playing says no; false then.
bool wait_in_silence(double seconds, const std::function<bool()>& keep_playing);

}  // namespace console
