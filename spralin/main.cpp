#include "console/real/command_line.h"
#include "console/real/real_program.h"
#include "spralin/spralin.h"

int main(int argc, char** argv) {
  const console::ProgramInfo info{
      "spralin",
      "Random combinations for a lotto game of any format, after their total count.",
      ""};
  if (const auto status = console::handle_command_line(argc, argv, info)) return *status;
  return console::run_real_program("SPRALIN", spralin::run);
}
