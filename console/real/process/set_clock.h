#pragma once
// The clock of the day as --clock and --date set it: it starts at the time
// and on the date given and runs on from there at the pace of the system
// clock, so that a run started at a given time can be had again.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "console/platform.h"

namespace console {

// What the command line set: the time of day in hundredths since midnight
// (--clock), the date (--date), either or both.
struct ClockSetting {
  std::optional<std::int32_t> hundredths;
  std::optional<std::chrono::sys_days> date;

  bool empty() const { return !hundredths && !date; }
};

// With a time of day, the clock stands at that time until the program
// first asks for the time of day (the seed of its first run), which thus
// gets exactly the seconds a real clock standing at that time gives; from
// then on it runs on by the time the system clock has moved since, past
// midnight into the next day, so that a restart reads the clock as it has
// run on. Its date is the one set, or else the system's date at that first
// reading, and moves on with every midnight the clock passes. Without a
// time, the time of day is the system's, and the date the one set, moved on
// as the system's date moves.
class SetClock final : public Clock {
 public:
  // `system` gives what the setting leaves to the system; `now` is the
  // system time in nanoseconds (CLOCK_REALTIME), by which the clock runs.
  SetClock(const ClockSetting& setting, Clock& system, std::function<std::int64_t()> now);

  double seconds_since_midnight() override;
  Date today() override;

 private:
  // Hundredths since midnight of the day the clock started on, once it has
  // started (beyond a day on the next days, below zero on the days before,
  // should the system clock be set back).
  std::int64_t hundredths_since_start_day();

  ClockSetting setting_;
  Clock& system_;
  std::function<std::int64_t()> now_;
  std::optional<std::int64_t> started_at_;  // the system time of the first reading
  std::chrono::sys_days start_day_{};
  std::chrono::days date_shift_{0};  // without a time: the date set less the system's at the start
};

}  // namespace console
