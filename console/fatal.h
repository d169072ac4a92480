#pragma once
// The fatal error report: how every program ends on an unrecoverable error.

#include "console/console.h"

namespace console {

// Prints the report at the cursor, waits for a key when the console is the
// terminal, and returns the exit status the program ends with (non-zero).
// In plain mode the report is one line on standard error (a note).
int fatal_error_report(Console& console, const FatalError& error);

}  // namespace console
