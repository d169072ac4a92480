#pragma once
// The fatal error report: how every program ends on an unrecoverable error.

#include <cstddef>
#include <cstdint>

#include "console/console.h"

namespace console {

// The report's line: the message, " in module ", the module's name padded
// to 8 characters, " at address " and the address as SSSS:OOOO. Written
// into `out` as snprintf writes (cut to `size`; the length of the whole
// line is returned). Allocates nothing, so it also serves where memory has
// run out.
int format_fatal_line(char* out, std::size_t size, const char* message, const char* module, std::uint32_t address);
// Room for the line of any of the programs' reports (their messages and
// names are short), its terminating null included.
inline constexpr std::size_t fatal_line_size = 256;

// Prints the report at the cursor (or where the screen's text is the
// program's output, a note: see Console::report), waits for a key where the
// keys are typed (see Console::wait_for_last_key), and returns the exit
// status the program ends with (non-zero).
int fatal_error_report(Console& console, const FatalError& error);

}  // namespace console
