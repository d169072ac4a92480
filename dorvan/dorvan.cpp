/*
 * Asks how far back each filter should look, loads past drawings from one data file and prints the
 * three-digit combinations that the filters let through, numbered as they appear. The opening
 * screens are kept apart from the part that can be repeated, which begins at the restart point.
 * Within that part the order matters: answers fix the table sizes, the tables are allocated and
 * then loaded, and only after that are the filters built from them. The walk then takes the
 * filters and hands each combination back to be printed.
 */
#include "dorvan/dorvan.h"

#include <cmath>

#include "console/dialogs.h"
#include "console/layout.h"
#include "dorvan/digit_filters.h"
#include "dorvan/walk.h"
#include "drawings/console_load_host.h"
#include "drawings/drawings.h"

namespace dorvan {

namespace {

using console::Console;

// Shared by the start sequence, the enabling call and the closing box, so that all three work with
// the same settings.
const console::RunAgain run_again{console::BoxLayout::narrow, false};

// Address of the fatal error of a block count beyond 16 bits.
constexpr std::uint32_t block_count_address = 0x3D10'0220;

// Each text carries its own row number. Rows 12 and 15 are left out, which separates the
// paragraphs.
void help_screen(Console& console) {
  static constexpr console::TextRow lines[] = {
      {2, " THE PROGRAM NEEDS A DATA FILE WITH PAST DRAWINGS IN ORDER"},
      {3, " TO RUN. THE FILE MUST BE NAMED data3 AND IT HAS TO BE CREATED USING"},
      {4, " THE edlin DOS EDITOR. THESE ARE THE STEPS:"},
      {5, "     1) edlin data3"},
      {6, "     2) 1i (START TYPING THE PAST DRAWINGS SEPARATING THE DIGITS BY"},
      {7, " COMMAS, EX. 1,2,3 <ENTER>. START WITH THE MOST RECENT DRAWING AND GO"},
      {8, " BACKWARD AS MANY DRAWINGS AS YOU WANT. IT'S RECOMMENDED TO CREATE"},
      {9, "     A DATA FILE OF AROUND 500 DRAWINGS."},
      {10, "     3) <ctl><break> (ENDS THE TYPING PROCESS)"},
      {11, "     4) e (EXITS edlin AND SAVES THE DATA ON DISK)"},
      {13, "     AFTER THE FILE WAS CREATED, REMEMBER TO UPDATE IT AFTER EVERY"},
      {14, "     DRAWING, USING edlin AGAIN. "},
      {16, "      IF YOU WANT A PRINTOUT, TURN THE PRINTER ON, THEN PRESS  "},
      {17, "      SIMULTANEOUSLY <ctrl> <prnt scrn> KEYS>. PRESS"},
      {18, "     THE KEY COMBINATION AGAIN TO TURN OFF PRINTER ECHO."},
  };
  console::print_rows(console, 5, lines);
}

// "n" hands the terminal to the command interpreter so that the user can
// write the file; either answer then goes on with the explanatory screen.
void data_file_question(Console& console) {
  if (console::yes_no_question_at(console, 20, 5, "          IS data3 CREATED AND UPDATED (Y/N) ? ",
                                  console::first_music)) {
    return;
  }
  console.clear_screen();
  console.end_line();
  console.print_line(" PLEASE CREATE/UPDATE data3 ! WHEN DONE, TYPE exit TO RETURN TO PROGRAM...");
  console.shell();
}

// These lines carry no row numbers and follow the cursor, so the caller clears the screen and ends
// two lines first.
void explanatory_text(Console& console) {
  static constexpr const char* lines[] = {
      "     THE PROGRAM LETS YOU WORK WITH A FLEXIBLE NUMBER OF PAST DRAWINGS,",
      "SO THAT TO FIND THE OPTIMAL WINNING STREAK. THE PROGRAM GENERATES",
      "COMBINATIONS TO BE PLAYED straight AND ELIMINATES FRONT & BACK PAIRS",
      "THAT CAME OUT IN THE LAST UP TO 80 DRAWINGS; IT ELIMINATES ALSO",
      "STRAIGHT COMBINATIONS WHICH APPEARED IN THE LAST UP TO 700 DRAWINGS,",
      " DIGITS THAT APPEARED VERTICALLY IN RECENT 0 TO 5 DRAWINGS, AND EXCLUDES",
      " DIGITS IN ANY POSITION FROM RECENT 30 OR SO DRAWINGS.",
  };
  for (const char* line : lines) console.print_line(line);
}

// An empty line, the question's text lines, then the answer.
std::int16_t ask_integer(Console& console, std::initializer_list<const char*> lines) {
  console.end_line();
  for (const char* line : lines) console.print_line(line);
  return console.read_integer();
}

// The floor of the single-precision quotient, as a 16-bit count.
std::int16_t block_count(float drawings, float block_size) {
  // Only whole blocks count: 100 drawings in blocks of 3 give 33.33, so 33 blocks, and the last
  // drawing belongs to none.
  const float blocks = std::floor(drawings / block_size);
  // Tested before the cast, because converting a float outside the 16-bit range is undefined. The
  // negated form also catches a NaN, which fails both comparisons.
  if (!(blocks >= -32768.0f && blocks <= 32767.0f)) console::raise_fatal("Overflow", block_count_address);
  return static_cast<std::int16_t>(blocks);
}

// The answer is in drawings, the result in blocks. It is read as a single, so 90000 drawings in
// blocks of 3 are accepted as 30000 blocks although 90000 itself exceeds 16 bits.
std::int16_t ask_block_count(Console& console, const char* text, int block_size) {
  console.end_line();
  console.print_line(text);
  return block_count(console.read_single(), static_cast<float>(block_size));
}

// One run: the explanatory screen, the eight questions with their tables,
// the loads, the walk and " READY !", then the run-again box. The tables
// live in this scope, so a restart releases them.
void from_restart_point(Console& console) {
  console.clear_screen();
  console.end_line();
  console.end_line();
  console::enable_run_again(console, run_again);
  explanatory_text(console);

  FilterParameters parameters;
  console.set_colours(0, 7);
  console.end_line();
  console.print_line("WHAT IS THE TOTAL NUMBER OF PAST DRAWINGS YOU WANT TO USE ?");
  console.print(" (Try 400-500) ");
  parameters.total_drawings = console.read_integer();
  // Three columns, one per digit: DigitFilters throws when rows are loaded into a table with
  // fewer.
  drawings::DrawingsTable drawings = drawings::allocate_drawings_table(3, parameters.total_drawings);
  console.set_colours(7, 0);

  // The depths are stored as typed; DigitFilters clamps them to the loaded rows. With 400 loaded,
  // an answer of 500 works as 400 and -1 as 0, which turns that filter off.
  parameters.front_back_depth = ask_integer(
      console, {" FROM HOW MANY PAST DRAWINGS TO ELIMINATE THE front & back PAIRS ?", " (Try 20-25 first) "});
  parameters.vertical_depth =
      ask_integer(console, {" HOW MANY RECENT DRAWINGS FOR VERTICALLITY (RECOMMENDED: 0 TO 5)? "});
  parameters.no_repeat_depth = ask_integer(
      console, {" HOW MANY RECENT DRAWINGS FOR NO-REPEAT DIGITS IN ANY POSITION ? ", " (Try first 30-35) : "});
  parameters.double_column_depth =
      ask_integer(console, {" HOW MANY RECENT DRAWINGS FOR DOUBLE COLUMN (RECOMM.: 0 TO 10)? "});
  parameters.every_digit_depth =
      ask_integer(console, {" HOW MANY RECENT DRAWINGS TO ELIMINATE EVERY DIGIT(RECOMM.: 0 OR 1)? "});
  parameters.sync3_blocks =
      ask_block_count(console, " HOW MANY DRAWINGS FOR VERTICAL 3-SYNCHRONISM (Try 100-150) : ", 3);
  // The size of this table sets the reach of the filter, since DigitFilters goes through every
  // block the table has and does not read sync3_blocks.
  drawings::BlockTable threes = drawings::allocate_block_table(3, parameters.sync3_blocks);
  parameters.sync2_blocks =
      ask_block_count(console, " HOW MANY DRAWINGS FOR VERTICAL 2-SYNCHRONISM (Try 100-150) : ", 2);
  drawings::BlockTable twos = drawings::allocate_block_table(2, parameters.sync2_blocks);

  console::date_header(console, false);
  // "data3" and "DATA3" are one name: one file serves the three tables.
  drawings::ConsoleLoadHost host(console);
  drawings::DrawingsSource file = drawings::find_drawings_file(host, "data3");
  drawings::load_drawings_table(host, file, drawings);
  drawings::load_block_table(host, file, threes);
  drawings::load_block_table(host, file, twos);
  console.end_line();

  // Must follow the three loads: the constructor reduces the table contents to masks and sets, so
  // a later change to a table would not reach the filters.
  const DigitFilters filters(parameters, drawings, threes, twos);
  // Starts at 0 for each run and is raised before printing, so the first combination is number 1.
  std::int64_t counter = 0;
  generate(
      filters,
      [&](int d1, int d2, int d3) {
        const std::int16_t digits[] = {static_cast<std::int16_t>(d1), static_cast<std::int16_t>(d2),
                                       static_cast<std::int16_t>(d3)};
        console::print_combination(console, digits, ++counter);
      },
      [&] { console.step_boundary(); });
  console.end_line();
  console.print_line(" READY !");
  console::run_again_box(console, run_again);
}

}  // namespace

void run(Console& console) {
  // The first function holds what comes before the restart point, the second what a restart
  // repeats, so the help screen and the file question are not part of a repeated run.
  console::run_with_restarts(
      [&] {
        console::start_sequence(console, run_again);
        help_screen(console);
        data_file_question(console);
      },
      [&] { from_restart_point(console); });
}

}  // namespace dorvan
