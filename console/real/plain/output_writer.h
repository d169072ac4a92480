#pragma once
// Writing the output of plain mode and of --help and --version, and what a
// failure to write it means.

#include <string>
#include <string_view>

namespace console {

// Writes all of `text` to `fd`, through interruptions and a descriptor that
// does not block. Returns 0, or the errno value of the failure (EPIPE: the
// reader has gone). A termination signal ends a write that must wait: then
// EINTR.
int write_all(int fd, std::string_view text);

// The one-line report on standard error of output that could not be
// written, named after the command: "spralin: write error: No space left
// on device".
void report_write_error(const std::string& command, int error);

// Flushes standard output (the text of --help or --version); false, after
// the report, when it could not all be written, or when standard output was
// closed at the start (EBADF, as a write to it would have failed).
bool standard_output_written(const std::string& command, bool closed_at_start);

}  // namespace console
