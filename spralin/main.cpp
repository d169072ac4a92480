#include "console/real/start/real_program.h"
#include "spralin/spralin.h"

int main(int argc, char** argv) {
  const console::ProgramInfo info{
      "SPRALIN",
      "Random combinations for a lotto game of any format, after their total count.",
      "",
      ""};
  return console::run_real_program(argc, argv, info, spralin::run);
}
