#pragma once
// Running a program's body on a console: every way out ends here.

#include <cstdint>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/platform.h"

namespace console {

// The address of the report when memory runs out anywhere in a program
// (a table, a set, a line of text: wherever an allocation fails).
inline constexpr std::uint32_t out_of_memory_address = 0x1A20'0410;

// Runs the body; ProgramEnd gives its status, FatalError the fatal error
// report. Memory that runs out (std::bad_alloc, or std::length_error from a
// container asked to grow beyond its largest size) anywhere in the body is
// the fatal error "Out of memory" at out_of_memory_address: unwinding has
// released the body's tables by then, and a reserve kept from the start is
// given back before the report is printed. The display is always finished
// (terminal restored), whatever ends the body; other exceptions pass on
// after that.
int run_program(Platform& platform, const std::string& name, const std::function<void(Console&)>& body);

}  // namespace console
