// The time of day of the real clock: seconds since midnight in hundredths;
// and the clock that --clock and --date set, which runs on from there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "console/real/process/set_clock.h"
#include "console/real/process/system_clock.h"
#include "testkit/test_platform.h"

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
    EXPECT_DOUBLE_EQ(seconds_since_midnight_of(at(c.hour, c.minute, c.second), c.nanoseconds), c.expected)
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

using namespace std::chrono;

constexpr std::int64_t millisecond = 1'000'000;  // in nanoseconds

std::int32_t hundredths_at(int hour, int minute, int second, int hundredths) {
  return ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
}

// A set clock over a fixed system clock (12:34:56.78 on 12-22-2026) and a
// system time that the test moves on.
struct SetClockFixture {
  explicit SetClockFixture(ClockSetting setting) : clock(setting, system, [this] { return now; }) {}
  testkit::FixedClock system;
  std::int64_t now = 1'800'000'000LL * 1'000'000'000;  // any time: only its changes count
  SetClock clock;
};

bool same_date(const Date& a, const Date& b) { return a.month == b.month && a.day == b.day && a.year == b.year; }

// The first reading gives the very seconds the system clock gives when it
// stands anywhere within that hundredth, also as the single-precision value
// the programs seed from; however long the program waited before it.
TEST(SetClock, FirstReadingIsTheRealClocksAtThatTime) {
  struct Case {
    int hour, minute, second, hundredths;
  };
  // 00:00:00.35 and 00:00:01.14 are hundredths whose product with 0.01, or
  // sum of the seconds and the hundredths over 100, is another double.
  const Case cases[] = {{0, 0, 0, 0},  {0, 0, 0, 1},     {0, 0, 0, 35},    {0, 0, 1, 14},
                        {10, 0, 0, 0}, {10, 0, 0, 50},   {12, 34, 56, 78}, {13, 34, 56, 78},
                        {17, 0, 7, 0}, {21, 59, 59, 99}, {23, 59, 59, 0},  {23, 59, 59, 99}};
  for (const Case& c : cases) {
    SetClockFixture f(ClockSetting{hundredths_at(c.hour, c.minute, c.second, c.hundredths), std::nullopt});
    f.now += 95'000 * millisecond;  // the questions took a while
    const double seconds = f.clock.seconds_since_midnight();
    for (const long within : {0L, 4'999'999L, 9'999'999L}) {
      const double real =
          seconds_since_midnight_of(at(c.hour, c.minute, c.second), c.hundredths * 10'000'000L + within);
      EXPECT_EQ(seconds, real) << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths;
      EXPECT_EQ(static_cast<float>(seconds), static_cast<float>(real));
    }
  }
}

// From the first reading on it runs as the system time does, a hundredth
// once a whole hundredth has passed; a restart minutes later reads it so.
TEST(SetClock, RunsOnFromTheFirstReading) {
  SetClockFixture f(ClockSetting{hundredths_at(10, 0, 0, 0), std::nullopt});
  EXPECT_EQ(f.clock.seconds_since_midnight(), 36000.0);
  f.now += 9 * millisecond;
  EXPECT_EQ(f.clock.seconds_since_midnight(), 36000.0);
  f.now += 1 * millisecond;
  EXPECT_EQ(f.clock.seconds_since_midnight(), 36000.01);
  f.now += (2 * 60 + 3) * 1000 * millisecond + 450 * millisecond;
  EXPECT_EQ(f.clock.seconds_since_midnight(), 36123.46);
  // The system date is taken at the first reading and stays with the clock.
  f.system.date = Date{12, 23, 2026};
  EXPECT_TRUE(same_date(f.clock.today(), Date{12, 22, 2026}));
}

// Past 23:59:59.99 the clock starts the next day at 0 and the date moves
// on, over the end of a month, of February in a leap year and of a year;
// set back before its start, it reads the day before.
TEST(SetClock, MidnightMovesTheDateOn) {
  struct Case {
    year_month_day set;
    Date after;
  };
  const Case cases[] = {
      {year{2027} / January / 2, Date{1, 3, 2027}},
      {year{2028} / February / 28, Date{2, 29, 2028}},
      {year{2027} / February / 28, Date{3, 1, 2027}},
      {year{2027} / December / 31, Date{1, 1, 2028}},
  };
  for (const Case& c : cases) {
    SetClockFixture f(ClockSetting{hundredths_at(23, 59, 59, 99), sys_days{c.set}});
    const Date set{static_cast<int>(static_cast<unsigned>(c.set.month())),
                   static_cast<int>(static_cast<unsigned>(c.set.day())), static_cast<int>(c.set.year())};
    EXPECT_TRUE(same_date(f.clock.today(), set));  // before the first reading too
    EXPECT_EQ(f.clock.seconds_since_midnight(), 86399.99);
    EXPECT_TRUE(same_date(f.clock.today(), set));
    f.now += 10 * millisecond;
    EXPECT_EQ(f.clock.seconds_since_midnight(), 0.0);
    const Date after = f.clock.today();
    EXPECT_TRUE(same_date(after, c.after)) << after.month << "-" << after.day << "-" << after.year;
    f.now += 86'400'000 * millisecond;
    EXPECT_EQ(f.clock.seconds_since_midnight(), 0.0);
    f.now -= 86'400'000 * millisecond + 20 * millisecond;
    EXPECT_EQ(f.clock.seconds_since_midnight(), 86399.98);
    EXPECT_TRUE(same_date(f.clock.today(), set));
  }
  // Set back past the midnight it started after: the day before.
  SetClockFixture back(ClockSetting{0, sys_days{year{2027} / January / 1}});
  EXPECT_EQ(back.clock.seconds_since_midnight(), 0.0);
  back.now -= 10 * millisecond;
  EXPECT_EQ(back.clock.seconds_since_midnight(), 86399.99);
  EXPECT_TRUE(same_date(back.clock.today(), Date{12, 31, 2026}));
  // Without --date: the system's date at the first reading, moved on.
  SetClockFixture f(ClockSetting{hundredths_at(23, 59, 59, 99), std::nullopt});
  f.system.date = Date{12, 31, 2026};
  EXPECT_EQ(f.clock.seconds_since_midnight(), 86399.99);
  f.now += 10 * millisecond;
  EXPECT_TRUE(same_date(f.clock.today(), Date{1, 1, 2027}));
}

// --date alone: the date set, moving on as the system's date moves; the
// time of day is the system's.
TEST(SetClock, DateAloneMovesWithTheSystemsDate) {
  SetClockFixture f(ClockSetting{std::nullopt, sys_days{year{2028} / February / 28}});
  EXPECT_TRUE(same_date(f.clock.today(), Date{2, 28, 2028}));
  f.system.seconds = 86399.99;
  EXPECT_EQ(f.clock.seconds_since_midnight(), 86399.99);
  f.system.date = Date{12, 23, 2026};
  EXPECT_TRUE(same_date(f.clock.today(), Date{2, 29, 2028}));
  f.system.date = Date{12, 24, 2026};
  EXPECT_TRUE(same_date(f.clock.today(), Date{3, 1, 2028}));
}

}  // namespace
}  // namespace console
