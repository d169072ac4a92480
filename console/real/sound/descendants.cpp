#include "console/real/sound/descendants.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace console {
namespace {

// A number at the start of `text` (up to `end`), or -1.
long leading_number(const char* text, const char* end) {
  long value = -1;
  for (; text < end && *text >= '0' && *text <= '9'; ++text) value = (value < 0 ? 0 : value * 10) + (*text - '0');
  return value;
}

// The parent of process `pid` from /proc/PID/stat: the field after the
// state, after the last ')' (the name may hold anything); -1 if unknown.
long parent_of(const char* pid) {
  char path[64] = "/proc/";
  std::size_t used = 6;
  for (const char* p = pid; *p != '\0' && used < sizeof path - 6; ++p) path[used++] = *p;
  for (const char* p = "/stat"; *p != '\0'; ++p) path[used++] = *p;
  path[used] = '\0';
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[512];
  const ssize_t got = ::read(fd, text, sizeof text);
  ::close(fd);
  if (got <= 0) return -1;
  const char* close_paren = nullptr;
  for (ssize_t i = 0; i < got; ++i) {
    if (text[i] == ')') close_paren = text + i;
  }
  // ") S PPID ..."
  if (close_paren == nullptr || close_paren + 4 >= text + got) return -1;
  return leading_number(close_paren + 4, text + got);
}

// SIGKILL to every child of `self`, found among the processes of /proc;
// the number of them.
int kill_children(pid_t self) {
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return 0;
  int found = 0;
  alignas(8) char entries[4096];
  for (;;) {
    const long got = ::syscall(SYS_getdents64, proc, entries, sizeof entries);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      // struct linux_dirent64: inode, offset, record length, type, name.
      unsigned short length = 0;
      std::memcpy(&length, entries + at + 16, sizeof length);
      const char* name = entries + at + 19;
      at += length;
      if (*name < '0' || *name > '9') continue;
      if (parent_of(name) != self) continue;
      const long child = leading_number(name, name + 32);
      if (child > 0) {
        ::kill(static_cast<pid_t>(child), SIGKILL);
        ++found;
      }
    }
  }
  ::close(proc);
  return found;
}

// True when the calling process has a child, ended or not (waitid without
// waiting, and without taking what it finds).
bool has_children() {
  siginfo_t info;
  while (::waitid(P_ALL, 0, &info, WEXITED | WSTOPPED | WCONTINUED | WNOHANG | WNOWAIT | __WALL) < 0) {
    if (errno != EINTR) return errno != ECHILD;
  }
  return true;
}

}  // namespace

void adopt_orphaned_descendants() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

void end_descendants() {
  const int saved_errno = errno;
  const pid_t self = ::getpid();
  // Without a child there is no descendant either: an orphan among them
  // would have become our child. Otherwise the children killed are waited
  // for, which leaves their own children to us: kill again, until none is
  // left.
  int killed = has_children() ? kill_children(self) : 0;
  while (killed > 0) {
    for (; killed > 0; --killed) {
      while (::waitpid(-1, nullptr, __WALL) < 0 && errno == EINTR) {
      }
    }
    killed = kill_children(self);
  }
  errno = saved_errno;
}

}  // namespace console
