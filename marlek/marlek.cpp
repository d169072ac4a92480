#include "marlek/marlek.h"

#include "console/dialogs.h"
#include "console/layout.h"
#include "drawings/drawings.h"
#include "marlek/eliminations.h"
#include "marlek/engine.h"
#include "marlek/parameters.h"
#include "six_number/no_more_note.h"
#include "six_number/past_drawings.h"
#include "six_number/run_parameters.h"

namespace marlek {

namespace {

using console::Console;

const console::RunAgain run_again{console::BoxLayout::wide_scrolling, false};

void help_screen(Console& console) {
  static constexpr console::TextRow lines[] = {
      {4, "Marlek.exe IS THE KIND OF PROGRAM THAT LETS YOU SET A  "},
      {5, "mandatory NUMBER; IN OTHER WORDS, IT IS YOUR FAVORITE LOTTO NUMBER "},
      {6, "WHICH APPEARS IN EACH DRAWING GENERATED. "},
      {7, ""},
      {8, "ALL OTHER RULES COMMON TO THE zorbel PROGRAMS APPLY."},
      {9, ""},
      {14, "THE PROGRAM USES A PAST DRAWING FILE NAMED data "},
      {15, "(PREFERABLY PAST NUMBERS IN ORDER DRAWN)."},
      {16, "MAKE SURE THAT branska.exe AND data ARE IN THE SAME DIRECTORY."},
  };
  console::print_rows(console, 5, lines);
}

// A wrong key asks again at the same place, the help text left as it is.
void data_question(Console& console) {
  if (console::yes_no_question_at(console, 19, 10, "IS data READY TO USE (Yes/No) ? ", console::first_music)) return;
  console.clear_screen();
  console::print_line_at(console, 10, 5, "PLEASE COPY data TO THIS DISK, THEN RUN THE PROGRAM!");
  console.end();
}

// Once, before the first run: the start sequence, the help screen and the
// question whether the file is there.
void introduction(Console& console) {
  console::start_sequence(console, run_again);
  help_screen(console);
  data_question(console);
}

// The printer-echo advice and the seven answers; the colours change exactly
// between the questions that have them, so a prompt, its "? " and the typed
// answer share one colour.
Parameters parameter_screen(Console& console) {
  Parameters p;
  static_cast<six_number::RunParameters&>(p) = six_number::ask_run_parameters(console);
  p.sums = SumWindow::rounded_half_even(p.game_size);
  console.set_colours(0, 7);
  p.mandatory_number = console::ask_integer_at(console, 21, 10, "ENTER THE MANDATORY NUMBER : ");
  console::print_line_at(console, 22, 15, "(Just press a key to go further...)");
  console.set_colours(7, 0);
  return p;
}

// One run from the parameter screen on. The table lives in this scope, so a
// restart releases it (and closes a file an interrupted load left open).
void from_restart_point(Console& console) {
  console.clear_screen();
  console::draw_title_frame(console);
  console::enable_run_again(console, run_again);
  const Parameters parameters = parameter_screen(console);
  console::key_pause(console);
  const drawings::DrawingsTable table = six_number::load_past_drawings(console, parameters.drawings_used, 13, 20);
  console.random().reseed(static_cast<double>(console.time_of_day()));
  console::date_header(console, true);

  const Eliminations eliminations(parameters, table);
  generate(
      parameters, eliminations, console.random(),
      [&](const Combination& print_row, std::int64_t accepted_count) {
        console::print_combination(console, print_row, accepted_count);
      },
      [&] { console.step_boundary(); });

  // Nothing more can come: wait for F10 without using the processor.
  console::LastingNote note(console);
  note.show(six_number::no_more_note_for(console));
  for (;;) console.wait_for_events();
}

}  // namespace

void run(Console& console) {
  console::run_with_restarts([&] { introduction(console); }, [&] { from_restart_point(console); });
}

}  // namespace marlek
