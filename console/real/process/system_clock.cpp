/*
 * Reads CLOCK_REALTIME for the local time of day, which reuses its last conversion within the same
 * second, for the date, which converts afresh without touching that cache, and as a plain
 * nanosecond count.
 */
#include "console/real/process/system_clock.h"

#include <time.h>

namespace console {

double seconds_since_midnight_of(const std::tm& local, long nanoseconds) {
  const long seconds = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
  // Counting whole hundredths in integers cuts the fraction instead of rounding it: 48896 s and
  // 789000000 ns give 4889600 + 78.
  const long hundredths = seconds * 100 + nanoseconds / 10'000'000;
  return static_cast<double>(hundredths) / 100.0;
}

Date date_of(const std::tm& local) { return Date{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900}; }

std::int64_t system_time_nanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

namespace {

std::tm local_now(long& nanoseconds) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  nanoseconds = now.tv_nsec;
  return local;
}

}  // namespace

double SystemClock::seconds_since_midnight() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Any difference converts again, so a clock set back is followed too.
  if (now.tv_sec != converted_second_) {
    ::localtime_r(&now.tv_sec, &converted_);
    converted_second_ = now.tv_sec;
  }
  return seconds_since_midnight_of(converted_, now.tv_nsec);
}

Date SystemClock::today() {
  long nanoseconds = 0;
  return date_of(local_now(nanoseconds));
}

}  // namespace console
