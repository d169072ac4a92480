#include "console/console.h"

#include <gtest/gtest.h>

#include "console/dialogs.h"
#include "console/fatal.h"
#include "testkit/test_platform.h"

namespace {

using console::Console;
using console::KeyEvent;
using testkit::Outcome;
using testkit::run_scenario;
using testkit::TestPlatform;

KeyEvent key(KeyEvent::Kind kind) { return KeyEvent::of(kind); }

// ---------------------------------------------------------------- number entry

TEST(ConsoleReadNumber, EntriesAndTheirScreens) {
  struct Case {
    const char* name;
    const char* keys;
    int value;
    std::vector<std::string> rows;  // from the row of the prompt on
  };
  const Case cases[] = {
      {"plain", "12{Enter}", 12, {"Q? 12", ""}},
      {"empty line is 0", "{Enter}", 0, {"Q?", ""}},
      {"blanks around", "  -7  {Enter}", -7, {"Q?   -7", ""}},
      {"bad entry", "abc{Enter}7{Enter}", 7, {"Q? abc", "Redo from start", "? 7", ""}},
      {"two values", "1,2{Enter}3{Enter}", 3, {"Q? 1,2", "Redo from start", "? 3", ""}},
      {"out of range", "40000{Enter}5{Enter}", 5, {"Q? 40000", "Overflow", "Redo from start", "? 5", ""}},
      {"half to even down", "2.5{Enter}", 2, {"Q? 2.5", ""}},
      {"half to even up", "3.5{Enter}", 4, {"Q? 3.5", ""}},
      {"exponent", "1.5E2{Enter}", 150, {"Q? 1.5E2", ""}},
      // "132", "1324", "324" (Backspace at the start does nothing), "32"
      {"editing keys", "12{Left}3{End}4{Home}{Del}{Bksp}{End}{Bksp}{Enter}", 32, {"Q? 32", ""}},
      {"escape clears", "999{Esc}8{Enter}", 8, {"Q? 8", ""}},
      {"other keys do nothing", "4{Up}{Right}{Right}2{Enter}", 42, {"Q? 42", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test;
    test.keyboard.keys(c.keys);
    int value = -1;
    const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
      console.locate(5, 1);
      console.print("Q");
      value = console.read_integer();
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(value, c.value);
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(out.row(5 + static_cast<int>(i)), c.rows[i]) << i;
  }
}

// A paste arrives as one burst of keys while the entry waits.
TEST(ConsoleReadNumber, APasteGoesToTheEntryWhole) {
  TestPlatform test;
  test.keyboard.type_ahead(std::string(69, '0') + "7\r");
  test.keyboard.type_ahead(std::string(300, '1') + "\r5\r");
  int first = -1, second = -1;
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    first = console.read_integer();
    second = console.read_integer();
  });
  EXPECT_EQ(first, 7);
  // 255 characters are taken, the rest refused with one beep; the entry is
  // what was taken, too large: asked again.
  EXPECT_EQ(second, 5);
  ASSERT_EQ(test.speaker.tunes.size(), 1u);
  EXPECT_NEAR(test.speaker.tunes[0][0].frequency, 800.0, 0.1);
  EXPECT_EQ(out.row(5), std::string(17, '1'));  // "? " and 255 digits from row 2
  EXPECT_EQ(out.row(6), "Overflow");
}

TEST(ConsoleReadNumber, SingleRealsAndLongLines) {
  TestPlatform test;
  test.keyboard.type("2.9\r").type(std::string(100, '1') + "\r").type("1.9\r");
  float first = 0, second = 0;
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    first = console.read_single();
    second = console.read_single();  // 1e99 overflows a single: asked again
  });
  EXPECT_FLOAT_EQ(first, 2.9f);
  EXPECT_FLOAT_EQ(second, 1.9f);
  EXPECT_EQ(out.row(2), "? " + std::string(78, '1'));  // the line runs on
  EXPECT_EQ(out.row(3), std::string(22, '1'));
  EXPECT_EQ(out.row(4), "Overflow");
}

TEST(ConsoleReadNumber, APromptEndingInColumn80) {
  TestPlatform test;
  test.keyboard.type("\r").type("5\r");
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.locate(3, 1);
    console.print(std::string(78, '.'));
    console.read_integer();  // "? " fills the row: an empty entry moves one row only
    console.print("A");
    console.locate(10, 1);
    console.print(std::string(78, '.'));
    console.read_integer();
    console.print("B");
  });
  EXPECT_EQ(out.row(4), "A");
  EXPECT_EQ(out.row(11), "5");
  EXPECT_EQ(out.row(12), "B");
}

TEST(ConsoleReadNumber, ScrollsFromTheLastRow) {
  TestPlatform test;
  test.keyboard.type("1\r");
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.locate(1, 1);
    console.print("top");
    console.locate(24, 1);
    console.print("Q");
    console.read_integer();
  });
  EXPECT_EQ(out.row(23), "Q? 1");
  EXPECT_EQ(out.row(24), "");
  EXPECT_EQ(out.row(1), "");
}

// ---------------------------------------------------------------- F10, Ctrl-Break, printer echo

TEST(ConsoleF10, IsHeldDuringAKeyWaitAndActsAfterTheKey) {
  TestPlatform test;
  test.keyboard.press(key(KeyEvent::Kind::f10)).type("a").type("b");
  std::vector<std::string> events;
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.enable_f10([&] {
      events.push_back("box");
      throw console::Restart{};
    });
    try {
      console.read_key();
      events.push_back("returned");
    } catch (const console::Restart&) {
      events.push_back("restart");
    }
    events.push_back(std::string(1, static_cast<char>(console.read_key().code)));
  });
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"box", "restart", "b"}));
}

TEST(ConsoleF10, IsHeldDuringALineEntryUntilItIsComplete) {
  TestPlatform test;
  test.keyboard.type("1").press(key(KeyEvent::Kind::f10)).type("x\r2\r");
  std::string seen;
  run_scenario(test, "TEST", [&](Console& console) {
    console.enable_f10([&] { seen = console.screen().row_text(3).substr(0, 4); });
    console.read_integer();
  });
  EXPECT_EQ(seen, "? 2 ");  // after the redo and the good entry
}

TEST(ConsoleF10, IsHeldDuringATuneAndActsOnceItHasSounded) {
  TestPlatform test;
  test.keyboard.press_when(key(KeyEvent::Kind::f10), test.tune_begun(1));
  std::size_t tunes_at_box = 0;
  run_scenario(test, "TEST", [&](Console& console) {
    console.enable_f10([&] {
      tunes_at_box = test.speaker.tunes.size();
      console.end();
    });
    console.play("T180 O2 L8 GGG");
    console.print("not reached");
  });
  EXPECT_EQ(tunes_at_box, 1u);
  EXPECT_EQ(test.display.last_screen.row_text(1).substr(0, 3), "   ");
}

TEST(ConsoleF10, ActsBetweenStepsOnlyWhenEnabled) {
  TestPlatform test;
  long steps = 0;
  test.keyboard.f10_when([&] { return steps >= 3; }).f10_when([&] { return steps >= 30; });
  int boxes = 0;
  long steps_at_box = 0;
  run_scenario(test, "TEST", [&](Console& console) {
    for (; steps < 20; ++steps) console.step_boundary();  // not enabled: the first F10 is lost
    console.enable_f10([&] {
      ++boxes;
      steps_at_box = steps;
      console.end();
    });
    for (;; ++steps) console.step_boundary();
  });
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(steps_at_box, 30);  // at the step that took the second F10
}

// The restart point clears the screen and draws the title frame before it
// enables the event: the box comes back over the frame, not over a blank
// screen.
TEST(ConsoleF10, ASecondF10DuringTheBoxComesBackAfterTheRestart) {
  TestPlatform test;
  test.keyboard.press(key(KeyEvent::Kind::f10)).press(key(KeyEvent::Kind::f10)).type("y").type("n");
  int restarts = 0;
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console::run_with_restarts([] {},
                               [&] {
                                 ++restarts;
                                 console.clear_screen();
                                 console::draw_title_frame(console);
                                 console::enable_run_again(console, {console::BoxLayout::narrow, false});
                                 for (;;) console.wait_for_events();
                               });
  });
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(restarts, 2);
  // The frame moved up two rows by the box: its side on row 1, its bottom
  // edge on row 21 beside the box.
  EXPECT_EQ(out.row(1).substr(0, 3), "║");
  EXPECT_EQ(out.row(21).substr(0, 3), "╚");
  EXPECT_NE(out.row(21).find("║ RUN THE PROGRAM FOR ANOTHER  ║"), std::string::npos);
}

TEST(ConsoleBreak, IsHeldUntilTheNextLineEntry) {
  TestPlatform test;
  int steps = 0;
  test.keyboard.press_when(key(KeyEvent::Kind::ctrl_break), [&] { return steps >= 2; }).type("k");
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    for (; steps < 10; ++steps) console.step_boundary();
    console.read_key();  // a key wait does not end the program
    console.print("still here");
    console.read_integer();
  });
  EXPECT_EQ(out.status, 130);
  EXPECT_EQ(out.row(1), "still here?");
  EXPECT_EQ(out.row(2), "*Break*");
}

TEST(ConsoleBreak, HeldFromBeforeShowsAfterThePrompt) {
  TestPlatform test;
  test.keyboard.press_ahead(key(KeyEvent::Kind::ctrl_break));
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.step_boundary();
    console.locate(4, 10);
    console.print("HOW MANY NUMBERS HAS YOUR LOTTO GAME: ");
    console.read_integer();
  });
  EXPECT_EQ(out.status, 130);
  EXPECT_EQ(out.row(4), std::string(9, ' ') + "HOW MANY NUMBERS HAS YOUR LOTTO GAME: ?");
  EXPECT_EQ(out.row(5), "*Break*");
}

TEST(ConsoleBreak, StopsATuneAtOnce) {
  TestPlatform test;
  test.keyboard
      .press_when(key(KeyEvent::Kind::f10), test.tune_begun(1, 1))  // held: the tune goes on
      .press_when(key(KeyEvent::Kind::ctrl_break), test.tune_begun(1, 2));
  bool boxed = false;
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.enable_f10([&] { boxed = true; });
    console.play("T120 L8 CDEFGAB");
  });
  EXPECT_EQ(out.status, 130);
  EXPECT_EQ(out.row(1), "*Break*");
  ASSERT_EQ(test.speaker.sounded.size(), 1u);
  EXPECT_EQ(test.speaker.sounded[0], 2u);  // of seven
  EXPECT_FALSE(boxed);
}

TEST(ConsoleBreak, NeverOverwritesAHalfPrintedLine) {
  TestPlatform test;
  test.keyboard.press_ahead(key(KeyEvent::Kind::ctrl_break));
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.locate(24, 1);
    console.print(" 20  21  44");
    console.locate(24, 1);  // as a box leaves it
    console.play("L4 C");
  });
  EXPECT_EQ(out.status, 130);
  EXPECT_EQ(out.row(22), " 20  21  44");
  EXPECT_EQ(out.row(23), "*Break*");
}

TEST(ConsoleBreak, EndsBeforeATuneAndDuringALineEntry) {
  TestPlatform tune;
  tune.keyboard.press_ahead(key(KeyEvent::Kind::ctrl_break));
  const Outcome before_tune = run_scenario(tune, "TEST", [&](Console& console) {
    console.step_boundary();
    console.play("T120 L4 C");
  });
  EXPECT_EQ(before_tune.status, 130);
  EXPECT_TRUE(tune.speaker.tunes.empty());

  TestPlatform entry;
  entry.keyboard.type("12").press(key(KeyEvent::Kind::ctrl_break));
  const Outcome in_entry = run_scenario(entry, "TEST", [&](Console& console) { console.read_integer(); });
  EXPECT_EQ(in_entry.status, 130);
  EXPECT_EQ(in_entry.row(1), "? 12");
  EXPECT_EQ(in_entry.row(2), "*Break*");
}

TEST(ConsolePrinterEcho, CopiesPrintedTextUntilSwitchedOff) {
  TestPlatform test;
  bool line_ended = false;
  test.keyboard.press(key(KeyEvent::Kind::printer_echo)).type("7\r");
  test.keyboard.press_when(key(KeyEvent::Kind::printer_echo), [&] { return line_ended; });
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.print("HOW MANY");
    console.read_integer();  // Ctrl-P typed during the entry switches echo on
    console.print(std::string(1, console::glyph_top_left));
    console.print_integer(42);
    console.end_line();
    line_ended = true;
    console.step_boundary();  // Ctrl-P again, typed after the line end: off
    console.print_line("not printed");
  });
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(test.printer.jobs, 1);
  EXPECT_EQ(test.printer.printed, "7\n╔ 42 \n");
}

TEST(ConsolePrinterEcho, APrinterThatCannotStartIsToldWithoutTouchingTheScreen) {
  TestPlatform test;
  test.printer.can_open = false;
  test.keyboard.press_ahead(key(KeyEvent::Kind::printer_echo));
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.print_line("line one");
    console.print_line("line two");
  });
  // A blank first, as every note.
  EXPECT_EQ(test.display.short_notes, std::vector<std::string>{" Printer echo is off: lp not found"});
  EXPECT_EQ(out.row(1), "line one");
  EXPECT_EQ(out.row(2), "line two");
  EXPECT_EQ(out.row(3), "");

  TestPlatform failing;
  failing.printer.fail_at_flush = true;
  failing.keyboard.press_ahead(key(KeyEvent::Kind::printer_echo));
  run_scenario(failing, "TEST", [&](Console& console) {
    console.step_boundary();
    console.print_line("one");
    console.print_line("two");
  });
  EXPECT_EQ(failing.printer.printed, "one\n");
  EXPECT_EQ(failing.display.short_notes, std::vector<std::string>{" Printer echo is off: lp: no default destination"});
}

// A printer that fails while a question waits for its answer (lp ending at
// once with an error) is told then, and its job closed (so that lp is
// reaped), not only once the answer is entered.
TEST(ConsolePrinterEcho, AFailureDuringAQuestionIsToldAtOnce) {
  TestPlatform test;
  test.printer.fail_at_flush = true;
  test.keyboard.keys("{PrtSc}");  // and then no answer
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.print("HOW MANY");
    console.read_integer();
  });
  EXPECT_EQ(out.status, std::nullopt);  // still waiting for the answer
  EXPECT_EQ(test.display.short_notes, std::vector<std::string>{" Printer echo is off: lp: no default destination"});
  EXPECT_EQ(test.printer.closes, 1);
}

// A job that fails once echo is off (an lp that reads it all, then ends with
// an error) is told at once as well, in the question that waits then (and
// once only), not only when the program ends; a job closed without failing
// says nothing.
TEST(ConsolePrinterEcho, AJobThatFailsAfterEchoIsOffIsToldAtOnce) {
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails);
    TestPlatform test;
    if (fails) test.printer.fail_after_close = "lp: The printer or class does not exist.";
    test.keyboard.keys("{PrtSc}1\r{PrtSc}2\r");  // and then no answer
    std::vector<std::string> notes_at_second_answer;
    const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
      console.read_integer();
      console.read_integer();
      notes_at_second_answer = test.display.short_notes;
      console.read_integer();
    });
    EXPECT_EQ(out.status, std::nullopt);       // still waiting for the third answer
    EXPECT_EQ(test.printer.printed, "1\n? ");  // the answer, and the next prompt
    const std::vector<std::string> told =
        fails ? std::vector<std::string>{" The print job failed: lp: The printer or class does not exist."}
              : std::vector<std::string>{};
    EXPECT_EQ(notes_at_second_answer, told);
    EXPECT_EQ(test.display.short_notes, told);
  }
}

// A program printing numbered lines with echo on: the printer never takes
// more than its stall allows, so the backlog must stay bounded and the
// program wait for the printer, with F10, Ctrl-P, Ctrl-C and a hangup acting
// during that wait as they do everywhere else.
constexpr std::size_t backlog_limit = console::PrinterEcho::backlog_limit;
constexpr std::size_t longest_line = 16;

void print_numbered_lines(Console& console, long count, long& printed) {
  for (printed = 0; printed < count; ++printed) {
    console.print_integer(printed);
    console.end_line();
  }
}

std::string numbered_lines(long count) {
  std::string text;
  for (long n = 0; n < count; ++n) text += " " + std::to_string(n) + " \n";
  return text;
}

TEST(ConsolePrinterEcho, AStalledPrinterIsWaitedForAndNothingIsLost) {
  TestPlatform test;
  test.printer.stalled_waits = 5000;
  test.keyboard.press_ahead(key(KeyEvent::Kind::printer_echo)).type("k");
  constexpr long count = 300'000;  // well over the bound
  long printed = 0;
  std::string before_key;
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    console.enable_f10([] {});
    console.step_boundary();  // echo on
    print_numbered_lines(console, count, printed);
    console.print("tail");  // no line end: handed over while waiting for the key
    console.read_key();
    before_key = test.printer.printed;
  });
  EXPECT_EQ(out.status, 0);
  EXPECT_GE(test.printer.waits, 5000);
  EXPECT_LE(test.printer.largest_backlog, backlog_limit + longest_line);
  // Compared whole, without printing megabytes on a failure.
  const std::string expected = numbered_lines(count) + "tail";
  EXPECT_EQ(before_key.size(), expected.size());
  EXPECT_TRUE(before_key == expected);
}

const std::string printer_wait_note = " WAITING FOR THE PRINTER (Ctrl-P: ECHO OFF) ";

// While the program waits for the printer, row 25 says so; once it goes on
// the note that stood there before is back (or none). A printer that keeps
// up is never waited for, and nothing is said.
TEST(ConsolePrinterEcho, TheWaitForThePrinterIsToldOnRow25) {
  using Notes = std::vector<std::string>;
  struct Case {
    long stalled_waits;
    std::string before;  // the program's own note, "" none
    Notes notes;         // every lasting note shown or cleared, in order
    long fail_after_waits = -1;
  };
  const Case cases[] = {
      {50, "", {printer_wait_note, ""}},
      {50, " SYSTEM COMPLETE ", {" SYSTEM COMPLETE ", printer_wait_note, " SYSTEM COMPLETE "}},
      {0, " SYSTEM COMPLETE ", {" SYSTEM COMPLETE "}},
      // The printer fails while the program waits: the wait note is given
      // up too (it would come back after the short note of the failure).
      {-1, "", {printer_wait_note, ""}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " after " + std::to_string(c.stalled_waits));
    TestPlatform test;
    test.printer.stalled_waits = c.stalled_waits;
    test.printer.fail_after_waits = c.fail_after_waits;
    test.keyboard.press_ahead(key(KeyEvent::Kind::printer_echo));
    long printed = 0;
    const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
      console.enable_f10([] {});
      if (!c.before.empty()) console.lasting_note(c.before);
      console.step_boundary();  // echo on
      print_numbered_lines(console, 300'000, printed);
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(printed, 300'000);
    EXPECT_EQ(test.display.lasting_notes, c.notes);
    if (c.fail_after_waits >= 0) {
      EXPECT_EQ(test.display.short_notes, Notes{" Printer echo is off: lp: no default destination"});
    }
  }
}

TEST(ConsolePrinterEcho, EventsDuringTheWaitForAStalledPrinter) {
  struct Case {
    const char* name;
    KeyEvent::Kind kind;
    long stalled_waits;  // -1: the printer never reads
    std::optional<int> status;
    bool all_lines;  // the program went on to the end of its lines
  };
  const Case cases[] = {
      {"F10 runs its handler at once", KeyEvent::Kind::f10, -1, 3, false},
      {"Ctrl-P switches echo off and the program goes on", KeyEvent::Kind::printer_echo, -1, 0, true},
      {"a hangup ends the program", KeyEvent::Kind::hangup, -1, 129, false},
      {"Ctrl-C is held until the entry", KeyEvent::Kind::ctrl_break, 300'000, 130, true},
  };
  constexpr long count = 300'000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test;
    test.printer.stalled_waits = c.stalled_waits;
    // The key comes while the program waits for the printer.
    test.keyboard.press_ahead(key(KeyEvent::Kind::printer_echo))
        .press_when(key(c.kind), [&] { return test.display.lasting == printer_wait_note; })
        .type("5\r");
    long printed = 0;
    std::string note_at_box = "none yet";
    const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
      console.enable_f10([&] {
        // The box is drawn although the printer is still behind, and the
        // note of the wait is gone.
        note_at_box = test.display.lasting;
        console.print_line("BOX");
        console.end(3);
      });
      console.step_boundary();
      print_numbered_lines(console, count, printed);
      console.read_integer();
    });
    EXPECT_EQ(out.status, c.status);
    EXPECT_GT(test.printer.waits, 0);
    EXPECT_EQ(printed == count, c.all_lines);
    if (!c.all_lines) {
      EXPECT_LT(printed * 8, static_cast<long>(backlog_limit) * 2);
    }
    // Row 25 told of the wait, and the note went when it ended.
    EXPECT_EQ(test.display.lasting_notes, (std::vector<std::string>{printer_wait_note, ""}));
    if (c.kind == KeyEvent::Kind::f10) {
      EXPECT_EQ(note_at_box, "");
      EXPECT_EQ(test.printer.printed.substr(test.printer.printed.size() - 4), "BOX\n");
    } else {
      EXPECT_LE(test.printer.largest_backlog, backlog_limit + longest_line);
    }
    if (c.kind == KeyEvent::Kind::printer_echo) {
      EXPECT_EQ(test.printer.closes, 1);
      EXPECT_EQ(test.printer.printed.find("5\n"), std::string::npos);  // the entry came after echo
    }
  }
}

// What the printer gets of prompts and entries: the text and line ends as
// printed, each entered line once as it was entered (none of its editing),
// the same in plain mode, and what a Ctrl-Break prints.
TEST(ConsolePrinterEcho, PromptsAndEntriesReachThePrinterOnce) {
  struct Case {
    const char* name;
    std::string keys;  // typed at the entry
    bool plain;
    int prompt_width;  // dots before the "? " on row 24
    std::string printed;
    std::optional<int> status;
  };
  const std::string dots78(78, '.');
  const Case cases[] = {
      {"an entry", "5{Enter}", false, 3, "...? 5\n", 0},
      {"an edited entry", "12{Left}3{Bksp}{End}4{Esc}98{Home}{Del}7{Enter}", false, 3, "...? 78\n", 0},
      {"a bad entry asked again", "abc{Enter}7{Enter}", false, 3, "...? abc\nRedo from start\n? 7\n", 0},
      {"a prompt ending in column 80", "5{Enter}", false, 78, dots78 + "? 5\n", 0},
      {"an empty entry after column 80", "{Enter}", false, 78, dots78 + "? \n", 0},
      {"a line that scrolls its start away", std::string(199, '0') + "7{Enter}", false, 3,
       "...? " + std::string(199, '0') + "7\n", 0},
      {"Ctrl-Break in an entry", "12{Break}", false, 3, "...? \n*Break*\n", 130},
      {"plain mode", "5{Enter}", true, 3, "...? 5\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test;
    if (c.plain) test.plain_mode();
    test.keyboard.press_ahead(key(KeyEvent::Kind::printer_echo));
    test.keyboard.keys(c.keys);
    const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
      console.step_boundary();  // echo on
      console.locate(24, 1);
      console.print(std::string(static_cast<std::size_t>(c.prompt_width), '.'));
      console.read_integer();
    });
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(test.printer.printed, c.printed);
  }
}

// ---------------------------------------------------------------- clock, shell, report

TEST(ConsoleClock, TimeOfDayAndDate) {
  TestPlatform test;
  test.clock.seconds = 86399.99;
  test.clock.date = {3, 7, 2027};
  float seconds = 0;
  std::string date;
  run_scenario(test, "TEST", [&](Console& console) {
    seconds = console.time_of_day();
    date = console.date();
  });
  EXPECT_EQ(seconds, 86399.99f);
  EXPECT_EQ(date, "03-07-2027");
}

TEST(ConsoleShell, SuspendsTheDisplayAndReportsAFailureToStart) {
  TestPlatform test;
  const Outcome ran = run_scenario(test, "TEST", [&](Console& console) { console.shell(); });
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(test.display.suspends, 1);
  EXPECT_EQ(test.display.resumes, 1);

  using Cause = console::Shell::Failure::Cause;
  for (auto [cause, text] :
       {std::pair{Cause::cannot_start, "Illegal function call"}, std::pair{Cause::out_of_memory, "Out of memory"}}) {
    TestPlatform failing;
    failing.shell.failure = console::Shell::Failure{cause, ""};
    failing.keyboard.type("k");
    const Outcome out = run_scenario(failing, "DORVAN", [&](Console& console) { console.shell(); });
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.row(2).substr(0, std::string(text).size() + 31),
              std::string(text) + " in module DORVAN   at address ");
  }
}

// Why the interpreter did not start comes first: on the screen, on a row of
// its own right above the report; in plain mode as a note, outside the
// transcript.
TEST(ConsoleShell, SaysWhyTheInterpreterDidNotStartBeforeTheReport) {
  const std::string why = "Cannot start the command interpreter /nonexistent/sh: No such file or directory";
  struct Case {
    const char* name;
    const char* printed_before;  // on row 2 from column 1
    bool plain;
    int reason_row;  // 0: not on the screen
  };
  const Case cases[] = {
      {"cursor at the start of a row", "", false, 3},
      {"cursor inside a row", "PROMPT", false, 3},
      {"plain mode", "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test;
    if (c.plain) test.plain_mode();
    test.shell.failure = console::Shell::Failure{console::Shell::Failure::Cause::cannot_start, why};
    test.keyboard.type("k\r");
    const Outcome out = run_scenario(test, "DORVAN", [&](Console& console) {
      console.locate(2, 1);
      if (*c.printed_before != 0) {
        console.print(c.printed_before);
      } else {
        console.print_line();
      }
      console.shell();
    });
    EXPECT_EQ(out.status, 1);
    if (c.reason_row != 0) {
      EXPECT_EQ(out.row(c.reason_row + 1).substr(0, 36), "Illegal function call in module DORV");
      EXPECT_EQ(out.row(c.reason_row), why);
      EXPECT_EQ(out.row(2), c.printed_before);
      EXPECT_TRUE(test.display.short_notes.empty());
    } else {
      // Plain mode: the reason, then the report, both where notes go.
      EXPECT_EQ(test.display.short_notes,
                (std::vector<std::string>{why, "Illegal function call in module DORVAN   at address 1A20:03C4"}));
      for (const std::string& row : out.rows()) {
        EXPECT_EQ(row.find("Cannot start"), std::string::npos);
        EXPECT_EQ(row.find("Illegal function call"), std::string::npos);
      }
    }
  }
}

TEST(FatalErrorReport, LinesAndTheKeyWait) {
  TestPlatform test;
  test.keyboard.type("k");
  const Outcome out = run_scenario(test, "SPRALIN", [&](Console& console) {
    console.locate(5, 3);
    console.print("loading");
    console::raise_fatal("Input past end of file", 0x0B2F'0145);
  });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.row(5), "  loading");
  EXPECT_EQ(out.row(6), "Input past end of file in module SPRALIN  at address 0B2F:0145");
  EXPECT_EQ(out.row(7), "");
  EXPECT_EQ(out.row(8), "Hit any key to return to system");
  EXPECT_EQ(out.screen.row(), 9);
  EXPECT_TRUE(test.keyboard.empty());

  // F10, Ctrl-C and Ctrl-P are keys here too.
  for (const auto kind : {KeyEvent::Kind::f10, KeyEvent::Kind::ctrl_break, KeyEvent::Kind::printer_echo}) {
    TestPlatform special;
    special.keyboard.press(key(kind));
    const Outcome ended = run_scenario(special, "SPRALIN", [&](Console& console) {
      console::enable_run_again(console, {});
      console::raise_fatal("Overflow", 1);
    });
    EXPECT_EQ(ended.status, 1) << static_cast<int>(kind);
    EXPECT_EQ(ended.row(5), "") << static_cast<int>(kind);  // no box, no "*Break*"
    EXPECT_EQ(special.printer.jobs, 0);
  }

  TestPlatform redirected;
  redirected.keyboard.answering_with = &console::line_answers();
  const Outcome quiet = run_scenario(redirected, "DORVAN", [&](Console&) { console::raise_fatal("Overflow", 0x12); });
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.row(2), "Overflow in module DORVAN   at address 0000:0012");
  EXPECT_EQ(quiet.row(4), "");
}

}  // namespace
