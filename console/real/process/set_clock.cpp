#include "console/real/process/set_clock.h"

#include <utility>

namespace console {
namespace {

constexpr std::int64_t nanoseconds_per_hundredth = 10'000'000;
constexpr std::int64_t hundredths_per_day = 24LL * 3600 * 100;

// Division and remainder that round towards minus infinity, so that a
// time before the start lies on the day before.
std::int64_t floor_divide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::chrono::sys_days day_of(const Date& date) {
  return std::chrono::year_month_day{std::chrono::year{date.year},
                                     std::chrono::month{static_cast<unsigned>(date.month)},
                                     std::chrono::day{static_cast<unsigned>(date.day)}};
}

Date date_on(std::chrono::sys_days day) {
  const std::chrono::year_month_day date{day};
  return Date{static_cast<int>(static_cast<unsigned>(date.month())),
              static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(date.year())};
}

}  // namespace

SetClock::SetClock(const ClockSetting& setting, Clock& system, std::function<std::int64_t()> now)
    : setting_(setting), system_(system), now_(std::move(now)) {
  if (!setting_.hundredths && setting_.date) date_shift_ = *setting_.date - day_of(system_.today());
}

std::int64_t SetClock::hundredths_since_start_day() {
  const std::int64_t now = now_();
  if (!started_at_) {
    started_at_ = now;
    start_day_ = setting_.date ? *setting_.date : day_of(system_.today());
  }
  // The clock starts at the beginning of its hundredth, as a real clock
  // that reads that time has just passed it or is within it.
  return *setting_.hundredths + floor_divide(now - *started_at_, nanoseconds_per_hundredth);
}

double SetClock::seconds_since_midnight() {
  if (!setting_.hundredths) return system_.seconds_since_midnight();
  const std::int64_t hundredths = hundredths_since_start_day();
  const std::int64_t of_the_day = hundredths - floor_divide(hundredths, hundredths_per_day) * hundredths_per_day;
  // As the system clock gives them: the hundredths divided by 100.
  return static_cast<double>(of_the_day) / 100.0;
}

Date SetClock::today() {
  if (!setting_.hundredths) return date_on(day_of(system_.today()) + date_shift_);
  if (!started_at_) return setting_.date ? date_on(*setting_.date) : system_.today();
  const std::int64_t days = floor_divide(hundredths_since_start_day(), hundredths_per_day);
  return date_on(start_day_ + std::chrono::days{days});
}

}  // namespace console
