#pragma once
// Starting the child programs (the command interpreter and lp): started
// directly, never through a shell, with the signals that this program
// ignores or handles put back to their defaults in the child.

#include <spawn.h>
#include <sys/types.h>

#include <string>

namespace console {

struct SpawnOptions {
  // Descriptors to set up in the child (may be null).
  const posix_spawn_file_actions_t* file_actions = nullptr;
  // Put the child in a process group of its own, out of reach of signals
  // sent to the terminal's foreground group.
  bool own_process_group = false;
};

// Starts `file` (looked up on PATH when it has no slash) with argv[0] `name`
// and no further arguments. Returns 0 and the child's id, or the errno value
// of the failure (exec failures included: ENOENT, EACCES, ...).
int spawn_program(const std::string& file, const std::string& name, const SpawnOptions& options, pid_t& child);

// A descriptor that becomes readable once the child has ended (a process
// descriptor); -1 where the system has none.
int exit_descriptor(pid_t child);

// Why a child program could not be started, for the user: the system's
// message, with the limit named where one was reached ("too many
// processes" for EAGAIN, a fork beyond the process limit).
std::string start_failure_reason(int error);

// The name of a program path without its directories ("/bin/bash" -> "bash").
std::string program_name_of(const std::string& path);

}  // namespace console
