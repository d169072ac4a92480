/*
 * Hands each tune's notes to a separate sound process, while the clock in times_ alone decides how
 * long play lasts. Reports from that process are read before a tune and after each wait that
 * listen allows to go on. A report of whatever kind sets off_, which is never cleared, so later
 * tunes pass in silence.
 */
#include "console/real/sound/alsa_speaker.h"

#include <string>

#include "console/real/process/signals.h"

namespace console {
namespace {

using SteadyClock = SoundTimes::Clock;

}  // namespace

AlsaSpeaker::AlsaSpeaker(InputWatch& watch, std::function<void(std::string_view)> tell, SoundTimes times)
    : watch_(watch), tell_(std::move(tell)), times_(std::move(times)), sound_(times_) {
  off_ = !sound_.running();
}

AlsaSpeaker::~AlsaSpeaker() {
  sound_.end(off_ || termination_requested() ? std::chrono::milliseconds(0) : times_.end_grace);
}

void AlsaSpeaker::give_up(std::string_view why) {
  off_ = true;
  sound_.end(std::chrono::milliseconds(0));
  if (tell_) tell_(std::string(" Sound is off: ") + std::string(why));
}

void AlsaSpeaker::take_reports() {
  while (!off_) {
    const auto report = sound_.take_report();
    if (!report) return;
    switch (report->kind) {
      case SoundReport::Kind::unavailable:
        off_ = true;
        sound_.end(std::chrono::milliseconds(0));
        return;
      case SoundReport::Kind::took_nothing: give_up("the sound device took nothing for a second"); return;
      case SoundReport::Kind::failed: give_up("the sound device failed (" + report->reason + ")"); return;
    }
  }
}

void AlsaSpeaker::play(const std::vector<Note>& notes, const std::function<bool(std::chrono::milliseconds)>& listen) {
  if (notes.empty()) return;
  const auto start = times_.now();
  const auto end =
      start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(tune_duration(notes)));
  take_reports();  // what came since the last tune
  // The samples are timed by the steady clock that both processes share, so times_.now, which a
  // test may replace, would not do here.
  bool sounding = !off_ && sound_.play(notes, SteadyClock::now());
  // While the tune sounds, a report ends the wait for keys.
  struct Watching {
    InputWatch& watch;
    // A copy is kept because giving the device up resets descriptor() to -1 before stop() runs.
    int fd = -1;
    void stop() {
      watch.remove(fd);
      fd = -1;
    }
    ~Watching() { stop(); }
  } watching{watch_};
  if (sounding && watch_.add(sound_.descriptor())) watching.fd = sound_.descriptor();
  for (;;) {
    const auto now = times_.now();
    if (now >= end) break;
    // Rounded up: with 0.4 ms left this asks for 1 ms, where truncation would ask for 0 and spin
    // until the end.
    if (!listen(std::chrono::ceil<std::chrono::milliseconds>(end - now))) {
      if (sounding) sound_.stop();
      break;
    }
    if (sounding) {
      take_reports();
      sounding = !off_;
      if (!sounding) watching.stop();
    }
  }
}

}  // namespace console
