/*
 * Describes SPRALIN to the shared console start-up, passes it spralin::run and returns its result
 * as exit status.
 */
#include "console/real/start/real_program.h"
#include "spralin/spralin.h"

int main(int argc, char** argv) {
  const console::ProgramInfo info{
      .name = "SPRALIN",
      .summary = "Random combinations for a lotto game of any format, after their total count.",
      .clock_option = true};
  return console::run_real_program(argc, argv, info, spralin::run);
}
