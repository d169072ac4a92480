/*
 * Asks for a lotto format, shows how many combinations it has, then prints random ones line after
 * line. The two answers feed both the count, which is worked out once and shown in a box, and the
 * generator, which runs after a key press. Start-up and help text form one step, and everything
 * from the questions on forms a second, so that a restart has its own point to begin from.
 */
#include "spralin/spralin.h"

#include <string>

#include "console/dialogs.h"
#include "console/layout.h"
#include "spralin/count.h"
#include "spralin/sampling.h"

namespace spralin {

namespace {

using console::Console;

const console::RunAgain run_again{console::BoxLayout::wide_fixed, true};

void help_text(Console& console) {
  static constexpr console::TextRow lines[] = {
      {4, "THIS PROGRAM ACCOMODATES ANY LOTTO FORMAT, SUCH AS:"},
      {5, "4/35, 5/40, 6/40, 6/44, 6/48, 6/49, 7/80, 10/70, 10/80, ETC., ETC."},
      {6, "THE COMBINATIONS GENERATED ARE PURELY RANDOM."},
      {7, "PRESSING FUNCTION KEY <F10> LETS YOU RUN THE PROGRAM AGAIN "},
      {8, "AND SWITCH TO DIFFERENT LOTTO FORMATS."},
  };
  console::print_rows(console, 5, lines);
}

// Draws the left and right wall of one row by moving the cursor to columns 1 and 80, so text
// already printed between them stays.
void box_walls(Console& console, int row) {
  console.locate(row, 1);
  console.print(std::string(1, console::glyph_vertical));
  console.locate_column(80);
  console.print_line(std::string(1, console::glyph_vertical));
}

// The count screen. The count stands on row 3 after the texts; a count too
// long for the rest of that row gets a row of its own inside a taller box, so
// that the box stays whole. The cursor ends on the row where output begins.
void count_screen(Console& console, std::int16_t game_size, std::int16_t combination_size,
                  const CombinationCount& count) {
  console.clear_screen();
  console.end_line();
  console.locate(2, 1);
  console.print_line(console::box_edge(console::glyph_top_left, 78, console::glyph_top_right));

  console.set_colours(0, 7);
  console.locate(3, 5);
  console.print(" TOTAL COMBINATIONS OF ");
  console.print_integer(game_size);
  console.print(" TAKEN ");
  console.print_integer(combination_size);
  console.print(" AT A TIME IS : ");
  // The text is made before anything is printed because its length decides where the count goes;
  // the test needs the cursor still at the end of the row 3 texts.
  const std::string text = count_text(count);
  int text_rows = 1;
  if (console.screen().number_starts_next_row(text.size())) {
    console.end_line();
    console.locate(4, 5);
    text_rows = 2;
  }
  // Beyond the range of a double the value is only a placeholder 0, so the text must be printed
  // instead.
  if (count.beyond_range) {
    console.print(text);
  } else {
    console.print_real(count.value);
  }
  console.end_line();

  console.set_colours(7, 0);
  // The walls come after the count because only then is the height known: one text row puts the
  // bottom edge on row 4, two put it on row 5.
  for (int row = 3; row < 3 + text_rows; ++row) box_walls(console, row);
  console.locate(3 + text_rows, 1);
  console.print_line(console::box_edge(console::glyph_bottom_left, 78, console::glyph_bottom_right));

  console.end_line();
  console.end_line();
  console.print_line("          Press any key to proceed...");
  console.end_line();
}

// The loop has no exit of its own, so a run can end only from inside one of the calls made here.
[[noreturn]] void generate(Console& console, std::int16_t game_size, std::int16_t combination_size) {
  base::RandomSource& random = console.random();
  for (;;) {
    // The generator is reseeded from the clock for every line, not once a run.
    random.reseed(static_cast<double>(console.time_of_day()));
    // For 6 of 49, number 1 is taken when the draw is below 6/49; if it was, number 2 needs a draw
    // below 5/48. Numbers therefore come out ascending and without repeats.
    draw_combination(
        random, game_size, combination_size, [&](int number) { console.print_integer(number); },
        [&] { console.step_boundary(); });
    // A line also without numbers (none asked for, or a game without any).
    console.end_output_line();
  }
}

void from_restart_point(Console& console) {
  // Set up before the first question, so that it already applies while the answers are being
  // typed.
  console::enable_run_again(console, run_again);
  console::print_line_at(console, 10, 5, "HOW MANY NUMBERS HAS YOUR LOTTO GAME....");
  const std::int16_t game_size =
      console::ask_integer_at(console, 11, 5, "(35, 39, 40, 44, 45, 48, 49, 52, 54, 70, 80 ETC.) : ");
  console::print_line_at(console, 13, 5, "HOW MANY NUMBERS IN A COMBINATION WOULD YOU LIKE ...");
  const std::int16_t combination_size = console::ask_integer_at(console, 14, 5, "(4, 5, 6, 7, 9, 10, 11, 20, ETC.) : ");

  const CombinationCount count = combination_count(game_size, combination_size);
  count_screen(console, game_size, combination_size, count);
  console::key_pause_key_first(console);
  generate(console, game_size, combination_size);
}

}  // namespace

void run(Console& console) {
  console::run_with_restarts(
      [&] {
        console::start_sequence(console);
        help_text(console);
      },
      [&] { from_restart_point(console); });
}

}  // namespace spralin
