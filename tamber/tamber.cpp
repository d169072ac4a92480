#include "tamber/tamber.h"

#include <chrono>

#include "console/dialogs.h"
#include "console/layout.h"
#include "drawings/drawings.h"
#include "six_number/no_more_note.h"
#include "six_number/past_drawings.h"
#include "six_number/run_parameters.h"
#include "tamber/complete_note.h"
#include "tamber/coverage/background_coverage.h"
#include "tamber/engine.h"

namespace tamber {

namespace {

using console::Console;
using namespace std::chrono_literals;

const console::RunAgain run_again{console::BoxLayout::narrow, false};

void first_help_screen(Console& console) {
  static constexpr console::TextRow lines[] = {
      {4, "TAMBER.EXE HAS 2 SPECIAL CAPABILITIES:"},
      {6, "  1) GENERATES THE BEST POSSIBLE LOTTO SYSTEMS '4 OUT OF 6'"},
      {7, "  2) ATTEMPTS TO WIN 'MINIMUM 4 OUT OF 6 NUMBERS'  IN YOUR LOTTO"},
      {8, "    GAME - ANY TIME YOU RUN THE PROGRAM..."},
      {10, "        TO GENERATE LOTTO SYSTEMS -- TYPE ZERO (0) AT ALL PROMPTS"},
      {11, "THAT REFER TO NUMBER OF PAST DRAWINGS; AS OF THE PROMPT"},
      {12, " 'How many numbers has your lotto game?', YOU HAVE TO TYPE"},
      {13, "THE NUMBER(S) YOU WANT TO WHEEL (9,10,11,12, 15,20, ETC)."},
      {14, "WHEN MORE THAN 10 MINUTES ELAPSED SINCE THE LAST COMBINATION"},
      {15, "GENERATED, IT MEANS THERE ARE NO OTHER SYSTEM COMBINATIONS"},
      {16, "FOR THE NUMBER YOU WANTED TO WHEEL. YOU CAN STOP THE PROGRAM."},
      {18, "        IN ORDER TO WIN 'MINIMUM 4 OUT OF 6 NUMBERS', TYPE IN"},
      {19, "HOW MANY NUMBERS YOUR LOTTO GAME HAS -AND-"},
      {20, " TYPE HOW MANY PAST DRAWINGS TO USE."},
      {22, "        (Press a key to continue...)"},
  };
  console::print_rows(console, 10, lines);
}

void second_help_screen(Console& console) {
  static constexpr console::TextRow lines[] = {
      {4, "THE PROGRAM NEEDS A FEW HOURS TO GENERATE ALL THE COMBINATIONS"},
      {5, "THAT MEET THE GUARANTEE 'AT LEAST ONE COMBINATION WITH 4 WINNERS."},
      {6, "AGAIN, WHEN SOME 20 MINUTES ELAPSED SINCE THE LAST COMBINATION"},
      {7, "GENERATED, THE PROGRAM SHOULD BE TERMINATED: IT CAN NOT FIND"},
      {8, "ANY OTHER COMBS TO MEET THE MINIMUM GUARANTEE. PRESS <Ctrl><Break>."},
      {12, "LIKE ALL OTHER ZORBEL PROGRAMS, THIS PROGRAM TOO NEEDS A FILE"},
      {13, "WHOSE NAME MUST BE 'Data' - PAST DRAWINGS IN ORDER DRAWN."},
      {14, "YOU ALREADY CREATED THE 'Data' FILE; NOW, COPY IT TO THIS DISK."},
  };
  console.clear_screen();
  console::draw_title_frame(console);
  console::print_rows(console, 10, lines);
  console.set_colours(0, 7);
  console::print_line_at(console, 20, 15, "IS Data FILE CREATED/UPDATED ON THIS DISK (Yes/No) ? ");
  console.set_colours(7, 0);
}

// A wrong key redraws the whole second help screen; "n" ends the program.
void data_file_question(Console& console) {
  second_help_screen(console);
  if (console::yes_no_prompt(console, console::first_music, [&] { second_help_screen(console); })) return;
  console.clear_screen();
  console::print_line_at(console, 2, 10,
                         "PLEASE COPY THE data FILE ONTO THIS DISK! WHEN DONE, RUN THE PROGRAM AGAIN...");
  console.end();
}

// Once, before the first run: the start sequence, the help screens and the
// question whether the file is there.
void introduction(Console& console) {
  console::start_sequence(console, run_again);
  first_help_screen(console);
  console::key_pause(console);
  data_file_question(console);
}

// The note once the count of the share is over.
std::string count_note(std::int64_t lines, const BackgroundCoverage& coverage) {
  using State = BackgroundCoverage::State;
  switch (coverage.state()) {
    case State::counted: return share_note(lines, share_text(coverage.result()));
    case State::out_of_memory: return uncounted_note(lines, "OUT OF MEMORY");
    case State::no_thread: return uncounted_note(lines, "NO THREAD");
    case State::counting:
    case State::failed: break;
  }
  return uncounted_note(lines, "INTERNAL ERROR");
}

// Nothing can be printed any more: the note, the share of all draws the
// system covers once it is counted (or why it could not be), and then only
// the wait for F10. The count owns the lines: nothing else is kept.
[[noreturn]] void wait_when_complete(Console& console, const RunParameters& parameters,
                                     std::vector<Combination> lines) {
  console::LastingNote note(console);
  const auto count = static_cast<std::int64_t>(lines.size());
  if (parameters.game_size < 6) {
    note.show(too_few_numbers_note(parameters.game_size));
  } else if (lines.empty()) {
    // No system at all: the generator's steps trapped it before a first
    // line (a game of six at some clocks), or the eliminations left none.
    note.show(six_number::no_more_note_for(console));
  } else {
    // Until the share is counted; a script reads only the note with the
    // share, on standard error.
    note.show_provisional(counting_note(count));
    const BackgroundCoverage coverage(parameters.game_size, std::move(lines), console.worker_starter());
    while (coverage.state() == BackgroundCoverage::State::counting) console.wait_while_working(20ms);
    note.show(count_note(count, coverage));
  }
  for (;;) console.wait_for_events();
}

// The run's generation loop up to where nothing more can be printed, the
// date header printed once the engine is built. Only its lines are
// returned (see lines_of_run).
std::vector<Combination> generate(Console& console, const RunParameters& parameters,
                                  const drawings::DrawingsTable& drawings) {
  return lines_of_run(parameters, drawings, console.random(), [&](Engine& engine) {
    console::date_header(console, true);
    engine.generate(
        [&](const Combination& print_row, std::int64_t accepted_count) {
          console::print_combination(console, print_row, accepted_count);
          return true;
        },
        [&] { console.step_boundary(); });
  });
}

void from_restart_point(Console& console) {
  console.clear_screen();
  console::draw_title_frame(console);
  console::enable_run_again(console, run_again);
  const RunParameters parameters = six_number::ask_run_parameters(console);
  console::print_line_at(console, 22, 15, "(Just press a key to go further...)");
  console::key_pause(console);
  const drawings::DrawingsTable drawings = six_number::load_past_drawings(console, parameters.drawings_used, 12, 30);
  console::enable_run_again(console, run_again);
  console.random().reseed(static_cast<double>(console.time_of_day()));
  wait_when_complete(console, parameters, generate(console, parameters, drawings));
}

}  // namespace

void run(Console& console) {
  console::run_with_restarts([&] { introduction(console); }, [&] { from_restart_point(console); });
}

}  // namespace tamber
