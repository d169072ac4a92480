#pragma once
// The memory of this process as the system counts it (/proc/self/status):
// what it holds now (VmRSS) and the most it has held (VmHWM), which can be
// started again from what it holds now.

#include <cstdio>
#include <cstring>

namespace bench {

// Mebibytes, from a line "Name:   1234 kB" of /proc/self/status; 0 when
// the line is not there.
inline double status_mib(const char* name) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  double kib = 0;
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      std::sscanf(line + length + 1, "%lf", &kib);
      break;
    }
  }
  std::fclose(status);
  return kib / 1024.0;
}

inline double held_mib() { return status_mib("VmRSS"); }
inline double peak_mib() { return status_mib("VmHWM"); }

// The peak starts again from what is held now (writing 5 to clear_refs).
inline void restart_peak() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

}  // namespace bench
