/*
 * Describes the program to the shared console runner and hands it tamber::run as the body to
 * execute.
 */
#include "console/real/start/real_program.h"
#include "six_number/past_drawings.h"
#include "tamber/tamber.h"

int main(int argc, char** argv) {
  const char* const summary =
      "Six-number lotto systems in which no two lines share four numbers, and\n"
      "combinations filtered by the past drawings.";
  const console::ProgramInfo info{.name = "TAMBER",
                                  .summary = summary,
                                  .files = six_number::past_drawings_help,
                                  .clock_option = true,
                                  .date_option = true};
  // tamber::run returns no value, so the exit status is whatever the runner gives back.
  return console::run_real_program(argc, argv, info, tamber::run);
}
