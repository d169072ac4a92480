#pragma once
// The sound process's side: the tunes that come over the channel, played
// on ALSA's "default" device, and the reports that go back. Runs in the
// process that SoundProcess starts, single-threaded, with its standard
// descriptors on /dev/null.

#include <chrono>
#include <cstdint>
#include <vector>

#include "console/tune.h"

namespace console {

// The samples of the notes at `rate` samples a second: a soft square wave
// (a fifth of full scale) with a short fade at both ends of every tone, then
// silence for the rest of each note. Rests are silence.
std::vector<std::int16_t> square_wave_samples(const std::vector<Note>& notes, unsigned rate);

// Plays the tunes that come on `channel` until it closes (the tune under
// way is then finished), then ends the process. Ends it too, with its
// report, when no device can be opened or the device fails; a device that
// takes nothing for `stall_limit` is reported by an alarm, which then ends
// what the device started and the process at once, whatever the device is
// doing. No sample is
// written more than `lead` ahead of its time beyond what the device's own
// buffer holds.
[[noreturn]] void run_alsa_player(int channel, std::chrono::milliseconds stall_limit, std::chrono::milliseconds lead);

}  // namespace console
