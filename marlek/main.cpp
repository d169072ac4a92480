/*
 * Starts MARLEK as a console program: main describes it with a summary, file help and clock and
 * date options, then hands marlek::run to run_real_program, whose result becomes the exit status.
 */
#include "console/real/start/real_program.h"
#include "marlek/marlek.h"
#include "six_number/past_drawings.h"

int main(int argc, char** argv) {
  const char* const summary =
      "Six-number lotto combinations that all hold the player's mandatory number,\n"
      "filtered by blocks of past drawings.";
  const console::ProgramInfo info{.name = "MARLEK",
                                  .summary = summary,
                                  .files = six_number::past_drawings_help,
                                  .clock_option = true,
                                  .date_option = true};
  return console::run_real_program(argc, argv, info, marlek::run);
}
