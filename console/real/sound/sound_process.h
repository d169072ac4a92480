#pragma once
// The sound device, driven from a process of its own. Some devices block
// inside the library however they are opened (the file plugin opening or
// writing into a pipe that nobody reads, a sound server that does not
// answer, a configuration that never ends), and a device may start
// programs of its own (the file plugin's "|command"). In a process of its
// own, in a process group of its own and a child subreaper (see
// descendants.h), all of that can be ended at once, also what has moved to
// a group or session of its own: nothing of it outlives the program, and a
// device given up costs nothing more. The program itself never calls ALSA, and
// its standard descriptors stay its own.
//
// The program hands tunes over (a few notes, never the samples) and reads
// short reports back; it never waits for the process but at its end.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/tune.h"

namespace console {

// What the sound process tells, once: after it the process has ended.
struct SoundReport {
  enum class Kind {
    unavailable,   // no device could be opened: tunes pass in silence, nothing is told
    took_nothing,  // the device took nothing for a second (opening, writing or sounding out)
    failed,        // the device failed; `reason` says how
  };
  Kind kind = Kind::unavailable;
  std::string reason;
};

// The times of the sound: the real program's, or shorter ones of a test,
// and the clock by which a tune's length passes for the program.
struct SoundTimes {
  using Clock = std::chrono::steady_clock;
  // A device that takes nothing for this long is given up.
  std::chrono::milliseconds stall_limit{1000};
  // How far ahead of its time a sample may be written, beyond what the
  // device's own buffer holds.
  std::chrono::milliseconds lead{50};
  // How long the end of the program lets the sound process finish the
  // tune under way.
  std::chrono::milliseconds end_grace{250};
  // The program's time: the steady clock, or a test's that moves only
  // while the program waits. The samples always keep the steady clock's
  // time, which the sound process shares.
  std::function<Clock::time_point()> now = Clock::now;
};

class SoundProcess {
 public:
  using Clock = SoundTimes::Clock;
  static constexpr unsigned sample_rate = 48000;

  // Starts the process. Call it before the program starts any thread: the
  // process is a copy of the program as it stands, and it runs ALSA. Without
  // a process (the system has no room for one) there is no sound. The
  // process takes the stall limit and the lead of `times`.
  explicit SoundProcess(const SoundTimes& times = {});
  // end(0).
  ~SoundProcess();
  SoundProcess(const SoundProcess&) = delete;
  SoundProcess& operator=(const SoundProcess&) = delete;

  bool running() const { return id_ > 0; }
  // Readable when a report came or the process ended; -1 when none runs.
  int descriptor() const { return channel_; }

  // Hands a tune over, sample i due at `start` + i / sample_rate; the one
  // under way is dropped. The process opens the device ("default", without
  // blocking) at the first tune, writes no sample far ahead of its time (so
  // that a device that does not pace gets the tune as it sounds), and drops
  // what the device has not taken by the tune's end. False when the tune
  // could not be handed over (the process does not read: it is stuck in
  // the device, or gone).
  bool play(const std::vector<Note>& notes, Clock::time_point start);
  // Drops the tune under way.
  void stop();
  // The report that came, if one did; a process that ended without one
  // counts as a failed device.
  std::optional<SoundReport> take_report();
  // Ends the process: it may first finish the tune under way within
  // `grace` (the rest of a tune that has sounded to its end); then it ends
  // everything the device started (whatever group or session that has
  // moved to) and itself, or is killed with its process group where it
  // cannot, and is waited for. Nothing is left running afterwards.
  void end(std::chrono::milliseconds grace);

 private:
  bool ended_within(int wait_ms) const;

  pid_t id_ = -1;
  int channel_ = -1;  // a SOCK_SEQPACKET socket: one message a tune or report
  int exit_ = -1;     // readable once the process has ended (-1: none)
};

}  // namespace console
