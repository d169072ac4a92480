/*
 * Starts a child through posix_spawnp with a reset signal state and, on request, its own process
 * group. A failed start gives an error number that start_failure_reason turns into text; a
 * successful one gives an id that exit_descriptor accepts until the child is reaped. No state is
 * kept, and reaping the child and closing the descriptor are left to the caller.
 */
#include "console/real/process/child_process.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/real/process/signals.h"

extern char** environ;

namespace console {

int spawn_program(const std::string& file, const std::string& name, const SpawnOptions& options, pid_t& child) {
  posix_spawnattr_t attributes;
  if (int error = posix_spawnattr_init(&attributes); error != 0) return error;

  // Ignored signals stay ignored across exec, and the child must not inherit
  // our blocked set either: give it the defaults, except for the signals
  // that the program itself was started with ignored (under nohup, say).
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU}) {
    if (!ignored_at_start(signal)) sigaddset(&defaults, signal);
  }
  sigset_t no_signals;
  sigemptyset(&no_signals);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (options.own_process_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 stands for the child's own id: child 4711 leads group 4711.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, flags);

  std::string argv0 = name;
  char* argv[] = {argv0.data(), nullptr};
  // The error is the return value, not errno; `child` is meaningful only when it is 0.
  const int error = posix_spawnp(&child, file.c_str(), options.file_actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

std::string start_failure_reason(int error) {
  if (error == EAGAIN) return "too many processes (" + std::string(std::strerror(error)) + ")";
  return std::strerror(error);
}

std::string program_name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "/opt/" has nothing after its last slash, so the whole path is returned instead of an empty
  // name.
  return name.empty() ? path : name;
}

int exit_descriptor(pid_t child) {
#ifdef SYS_pidfd_open
  // A failing call gives -1 too, the same answer as without pidfd_open.
  return static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#else
  (void)child;
  return -1;
#endif
}

}  // namespace console
