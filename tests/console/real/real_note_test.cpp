// Where the terminal's note stands and when it goes.

#include <gtest/gtest.h>

#include "console/real/terminal/timed_note.h"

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

// A lasting note whose short while over the screen is up is out of sight,
// not gone: the next change of size brings it back, on row 25 for good
// where there is one, else over the last row for the short while again.
// A short note that went stays gone.
TEST(TimedNote, ALastingNoteOutOfSightComesBackWithTheNextSize) {
  struct Case {
    const char* what;
    int lines_then;
    int line;
    bool over;
    Clock::duration gone;  // zero: never
  };
  const Case cases[] = {
      {"25 rows again", 25, 24, false, Clock::duration::zero()},
      {"more rows", 40, 24, false, Clock::duration::zero()},
      {"24 rows", 24, 23, true, 4s},
      {"still too small", 12, 11, true, 4s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimedNote note;
    note.show(L"lasting", true, 25, start);
    note.place(10, start + 1h);  // a window too small for the screen
    EXPECT_TRUE(note.expire(start + 1h + 4s));
    EXPECT_FALSE(note.shown());
    EXPECT_FALSE(note.expire(start + 2h));
    const auto back = start + 3h;
    note.place(c.lines_then, back);
    EXPECT_TRUE(note.shown());
    EXPECT_EQ(note.text(), L"lasting");
    EXPECT_EQ(note.line(), c.line);
    EXPECT_EQ(note.over_screen(), c.over);
    if (c.gone == Clock::duration::zero()) {
      EXPECT_FALSE(note.expire(back + 48h));
    } else {
      EXPECT_FALSE(note.expire(back + c.gone - 1s));
      EXPECT_TRUE(note.expire(back + c.gone));
      EXPECT_FALSE(note.shown());
    }
  }

  TimedNote cleared;
  cleared.show(L"lasting", true, 24, start);
  EXPECT_TRUE(cleared.expire(start + 4s));
  cleared.clear();
  cleared.place(25, start + 1h);
  EXPECT_FALSE(cleared.shown());

  TimedNote brief;
  brief.show(L"short", false, 24, start);
  EXPECT_TRUE(brief.expire(start + 4s));
  brief.place(25, start + 1h);
  EXPECT_FALSE(brief.shown());
}

// A short note over a lasting one (a printer that failed while TAMBER's
// complete system is told): the lasting note comes back after it.
TEST(TimedNote, ALastingNoteComesBackAfterAShortNoteOverIt) {
  for (const int lines : {25, 24}) {
    SCOPED_TRACE(lines);
    TimedNote note;
    note.show(L"lasting", true, lines, start);
    note.show(L"short", false, lines, start + 1h);
    EXPECT_EQ(note.text(), L"short");
    EXPECT_FALSE(note.expire(start + 1h + 3s));
    EXPECT_TRUE(note.expire(start + 1h + 8s));
    EXPECT_TRUE(note.shown());
    EXPECT_EQ(note.text(), L"lasting");
    EXPECT_TRUE(note.lasting());
    EXPECT_EQ(note.line(), lines - 1 < 24 ? 23 : 24);
    // Below the screen it stays; over it, its short while again.
    EXPECT_EQ(note.expire(start + 2h), lines == 24);
  }
  // Forgotten while the short note stands (the program took it away): only
  // the short note, and nothing after it.
  TimedNote note;
  note.show(L"lasting", true, 25, start);
  note.show(L"short", false, 25, start + 1s);
  note.forget_beneath();
  EXPECT_EQ(note.text(), L"short");
  EXPECT_TRUE(note.expire(start + 1h));
  EXPECT_FALSE(note.shown());
  // A new lasting note takes the place of both.
  note.show(L"old", true, 25, start);
  note.show(L"short", false, 25, start + 1s);
  note.show(L"new", true, 25, start + 2s);
  EXPECT_FALSE(note.expire(start + 1h));
  EXPECT_EQ(note.text(), L"new");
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
