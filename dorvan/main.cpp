/*
 * Passes the command line, a description of the program and the function `dorvan::run` to the
 * shared console runner, whose return value becomes the exit status.
 */
#include "console/real/start/real_program.h"
#include "dorvan/dorvan.h"

int main(int argc, char** argv) {
  // C++ requires these designated initializers to keep the order in which ProgramInfo declares its
  // fields, so a new one must go in its declared place.
  const console::ProgramInfo info{.name = "DORVAN",
                                  .summary =
                                      "For a three-digit daily lottery: the straight combinations 000 to 999 that\n"
                                      "pass eight digit filters built from the past drawings.",
                                  .files =
                                      "data3 (any letter case) in the current directory: the past drawings,\n"
                                      "the most recent first, one a line, e.g. 1,2,3",
                                  .environment = "SHELL (the command interpreter)",
                                  .date_option = true};
  return console::run_real_program(argc, argv, info, dorvan::run);
}
