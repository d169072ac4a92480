#pragma once
// What /proc/PID/stat tells of a process: its state and its parent. A test
// waits by them for a process to stop or to end, and finds the processes
// it has started.

#include <sys/types.h>

#include <fstream>
#include <sstream>
#include <string>

namespace testkit {

// The fields of the process's stat after its name (which may hold spaces
// and parentheses of its own), from its state on; empty once it is gone.
inline std::string stat_fields(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return {};
  const auto end = line.rfind(')');
  return end == std::string::npos ? std::string{} : line.substr(end + 1);
}

// The state letter of a process (R, S, T, Z, ...), or 0 once it is gone.
inline char process_state(pid_t process) {
  std::istringstream fields(stat_fields(process));
  char state = 0;
  return fields >> state ? state : 0;
}

// The parent of a process, or -1 once it is gone.
inline pid_t parent_of(pid_t process) {
  std::istringstream fields(stat_fields(process));
  char state = 0;
  pid_t parent = -1;
  return fields >> state >> parent ? parent : -1;
}

}  // namespace testkit
