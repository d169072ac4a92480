// The time of day of the real clock: seconds since midnight in hundredths.

#include <gtest/gtest.h>

#include "console/real/process/system_clock.h"

namespace console {
namespace {

std::tm at(int hour, int minute, int second) {
  std::tm t{};
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(SystemClock, SecondsSinceMidnightAreTruncatedToHundredths) {
  struct Case {
    int hour, minute, second;
    long nanoseconds;
    double expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0.0},
      {0, 0, 0, 9'999'999, 0.0},
      {0, 0, 0, 10'000'000, 0.01},
      {12, 34, 56, 789'000'000, 45296.78},
      {13, 34, 56, 789'999'999, 48896.78},
      {23, 59, 59, 999'999'999, 86399.99},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(seconds_since_midnight_of(at(c.hour, c.minute, c.second), c.nanoseconds),
                     c.expected)
        << c.hour << ":" << c.minute << ":" << c.second << "." << c.nanoseconds;
  }
}

TEST(SystemClock, DateFromLocalTime) {
  std::tm t = at(10, 0, 0);
  t.tm_mon = 1;  // February
  t.tm_mday = 29;
  t.tm_year = 124;
  const Date date = date_of(t);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 29);
  EXPECT_EQ(date.year, 2024);
}

}  // namespace
}  // namespace console
