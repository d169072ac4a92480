// Where the terminal's note stands and when it goes.

#include <gtest/gtest.h>

#include "console/real/timed_note.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using Clock = TimedNote::Clock;

const Clock::time_point start{};

TEST(TimedNote, StandsBelowTheScreenOrBrieflyOverItsLastRow) {
  struct Case {
    const char* what;
    bool lasting;
    int lines;
    int line;
    bool over;
    Clock::duration still_there;  // shown after this long
    Clock::duration gone;         // and gone after this long (zero: never)
  };
  const Case cases[] = {
      {"note, 25 rows", false, 25, 24, false, 7s, 8s},
      {"note, 50 rows", false, 50, 24, false, 7s, 8s},
      {"note, 24 rows", false, 24, 23, true, 3s, 4s},
      {"lasting, 25 rows", true, 25, 24, false, 24h, Clock::duration::zero()},
      {"lasting, 24 rows", true, 24, 23, true, 3s, 4s},
  };
  for (const Case& c : cases) {
    TimedNote note;
    note.show(L"text", c.lasting, c.lines, start);
    EXPECT_EQ(note.line(), c.line) << c.what;
    EXPECT_EQ(note.over_screen(), c.over) << c.what;
    EXPECT_EQ(note.covers(24), c.over) << c.what;
    EXPECT_FALSE(note.covers(23)) << c.what;
    EXPECT_FALSE(note.expire(start + c.still_there)) << c.what;
    EXPECT_TRUE(note.shown()) << c.what;
    if (c.gone != Clock::duration::zero()) {
      EXPECT_TRUE(note.expire(start + c.gone)) << c.what;
      EXPECT_FALSE(note.shown()) << c.what;
      EXPECT_FALSE(note.covers(24)) << c.what;
    }
  }
}

TEST(TimedNote, ALastingNoteFollowsTheTerminalSize) {
  TimedNote note;
  note.show(L"lasting", true, 25, start);
  // Shrunk to 24 rows an hour later: over row 24 for the short time only.
  note.place(24, start + 1h);
  EXPECT_TRUE(note.covers(24));
  EXPECT_FALSE(note.expire(start + 1h + 3s));
  // Back to 25 rows in time: below the screen again, without an end.
  note.place(25, start + 1h + 3s);
  EXPECT_EQ(note.line(), 24);
  EXPECT_FALSE(note.expire(start + 48h));

  // A short note keeps its own end wherever it moves.
  note.show(L"short", false, 25, start);
  note.place(24, start + 1s);
  EXPECT_TRUE(note.expire(start + 8s));
}

TEST(TimedNote, ANewNoteReplacesTheOldAndClearTakesItAway) {
  TimedNote note;
  note.show(L"first", false, 24, start);
  note.show(L"second", true, 25, start + 1s);
  EXPECT_EQ(note.text(), L"second");
  EXPECT_FALSE(note.over_screen());
  EXPECT_FALSE(note.expire(start + 1h));
  note.clear();
  EXPECT_FALSE(note.shown());
  EXPECT_EQ(note.line(), -1);
  EXPECT_FALSE(note.expire(start + 2h));  // nothing left to take away
}

}  // namespace
}  // namespace console
