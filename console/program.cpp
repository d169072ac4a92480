#include "console/program.h"

#include "console/fatal.h"

namespace console {

int run_program(Platform& platform, const std::string& name,
                const std::function<void(Console&)>& body) {
  Console console(platform, name);
  struct Finish {
    Platform& platform;
    Console& console;
    ~Finish() { platform.display.finish(console.screen()); }
  } finish{platform, console};
  try {
    body(console);
    return 0;
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const FatalError& error) {
    try {
      return fatal_error_report(console, error);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
  }
}

}  // namespace console
