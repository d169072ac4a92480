#include "console/program.h"

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "console/fatal.h"

namespace console {

namespace {

// Enough for what the report itself may allocate on its way to the
// terminal (a line of text, curses' and the standard streams' buffers).
constexpr std::size_t report_reserve_bytes = 256 * 1024;

// The message fits the string's own storage: making it allocates nothing.
FatalError out_of_memory() { return FatalError{"Out of memory", out_of_memory_address}; }

}  // namespace

int run_program(Platform& platform, const std::string& name, const std::function<void(Console&)>& body) {
  std::unique_ptr<char[]> reserve(new (std::nothrow) char[report_reserve_bytes]);
  Console console(platform, name);
  struct Finish {
    Platform& platform;
    Console& console;
    ~Finish() { platform.display.finish(console.screen()); }
  } finish{platform, console};
  std::optional<FatalError> failure;
  try {
    body(console);
    return 0;
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (FatalError& error) {
    failure = std::move(error);
  } catch (const std::bad_alloc&) {
    failure = out_of_memory();
  } catch (const std::length_error&) {
    failure = out_of_memory();
  }
  reserve.reset();
  try {
    return fatal_error_report(console, *failure);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace console
