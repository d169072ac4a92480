#pragma once
// console/real/sound/: the speaker through ALSA (this header) and the sound
// process it starts, which plays the tunes.
//
// Tunes through ALSA: square-wave notes (see square_wave_samples), played
// on the "default" device by a process of its own (SoundProcess). A tune
// lasts its own length whatever the device does: the program waits by the
// clock and never for the device; a device that takes nothing for a second
// or fails is given up for the rest of the run, with a note, and its
// process ended.

#include <functional>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/real/io/input_wait.h"
#include "console/real/sound/sound_process.h"
#include "console/tune.h"

namespace console {

class AlsaSpeaker : public Speaker {
 public:
  // Starts the sound process: before the program starts any thread.
  // `watch` is the keyboard's: the speaker adds the process's descriptor to
  // it while a tune plays, so that a report ends the wait for keys. `tell`
  // gets the short note for the user when the sound goes off. `times` are
  // the real program's unless a test shortens them or gives its own clock.
  explicit AlsaSpeaker(InputWatch& watch, std::function<void(std::string_view)> tell = {}, SoundTimes times = {});
  // Ends the sound process, letting it finish a tune that has just sounded
  // unless a termination signal came.
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Returns when the tune's length has passed, or at once when `listen`
  // says no (the sound then stops). Between, it only waits in `listen`,
  // asking it to wait until the tune's end. Where no device can be opened,
  // the tune's length passes in silence.
  void play(const std::vector<Note>& notes, const std::function<bool(std::chrono::milliseconds)>& listen) override;

  static constexpr unsigned sample_rate = SoundProcess::sample_rate;

 private:
  // Reads what the process reported; gives the device up on a stall or a
  // failure, falls silent where there is none.
  void take_reports();
  void give_up(std::string_view why);

  InputWatch& watch_;
  std::function<void(std::string_view)> tell_;
  SoundTimes times_;
  SoundProcess sound_;
  bool off_ = false;  // no device, or given up: tunes pass in silence
};

}  // namespace console
