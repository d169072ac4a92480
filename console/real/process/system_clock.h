#pragma once
// The time of day and the date from the system clock, in local time.

#include <cstdint>
#include <ctime>

#include "console/platform.h"

namespace console {

// Seconds since the local midnight of `local`, the fraction `nanoseconds`
// truncated to hundredths (13:34:56.789 -> 48896.78).
double seconds_since_midnight_of(const std::tm& local, long nanoseconds);
Date date_of(const std::tm& local);

// The system time (CLOCK_REALTIME) in nanoseconds since the epoch, by which
// a clock set on the command line runs on.
std::int64_t system_time_nanoseconds();

// Reads CLOCK_REALTIME and converts with localtime_r, so that a faked
// system time (libfaketime) is seen as the programs' time. The time of day
// is asked before every combination SPRALIN prints: the local time of the
// last second read is kept, so that only a new second is converted.
class SystemClock : public Clock {
 public:
  double seconds_since_midnight() override;
  Date today() override;

 private:
  std::time_t converted_second_ = -1;
  std::tm converted_{};
};

}  // namespace console
