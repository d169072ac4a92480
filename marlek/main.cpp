#include "console/real/real_program.h"
#include "marlek/marlek.h"

int main(int argc, char** argv) {
  const console::ProgramInfo info{
      "MARLEK",
      "Six-number lotto combinations that all hold the player's mandatory number,\n"
      "filtered by blocks of past drawings.",
      "DATA (any letter case) in the current directory: the past drawings, the\n"
      "most recent first, one a line, e.g. 3,11,19,27,35,43",
      ""};
  return console::run_real_program(argc, argv, info, marlek::run);
}
