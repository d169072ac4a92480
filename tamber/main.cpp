#include "console/real/real_program.h"
#include "tamber/tamber.h"

int main(int argc, char** argv) {
  const console::ProgramInfo info{
      "TAMBER",
      "Six-number lotto systems in which no two lines share four numbers, and\n"
      "combinations filtered by the past drawings.",
      "DATA (any letter case) in the current directory: the past drawings, the\n"
      "most recent first, one a line, e.g. 3,11,19,27,35,43",
      ""};
  return console::run_real_program(argc, argv, info, tamber::run);
}
