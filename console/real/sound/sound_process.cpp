#include "console/real/sound/sound_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/real/process/child_process.h"
#include "console/real/sound/alsa_player.h"
#include "console/real/sound/descendants.h"
#include "console/real/sound/sound_messages.h"

namespace console {
namespace {

// The longest wait for a killed process to be gone.
constexpr int killed_wait_ms = 1000;

// Waits at most `wait_ms` for `fd` to become readable (or hang up).
bool readable(int fd, int wait_ms) {
  pollfd ready{fd, POLLIN, 0};
  int n = 0;
  do {
    n = ::poll(&ready, 1, wait_ms);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

// In the new process: its own process group, out of reach of the
// terminal's signals and ended as a whole; ended when the program is gone
// however it went; nothing of the terminal. Then the player.
[[noreturn]] void become_sound_process(int channel, pid_t program, const SoundTimes& times) {
  // Without a group of its own, the program's kill of the group
  // (SoundProcess::end) would reach the program itself.
  if (::setpgid(0, 0) != 0) ::_exit(0);
  adopt_orphaned_descendants();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != program) ::_exit(0);
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) {
    if (null >= 0 && null != fd) ::dup2(null, fd);
  }
  if (null > 2) ::close(null);
  run_alsa_player(channel, times.stall_limit, times.lead);
}

}  // namespace

SoundProcess::SoundProcess(const SoundTimes& times) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t program = ::getpid();
  const pid_t id = ::fork();
  if (id == 0) {
    ::close(ends[0]);
    become_sound_process(ends[1], program, times);
  }
  ::close(ends[1]);
  if (id < 0) {
    ::close(ends[0]);
    return;
  }
  ::setpgid(id, id);  // also here, so that the group exists before any kill
  ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
  id_ = id;
  channel_ = ends[0];
  exit_ = exit_descriptor(id);
}

SoundProcess::~SoundProcess() { end(std::chrono::milliseconds(0)); }

// Whether the process has ended within `wait_ms`. It is not waited for
// here: until then it keeps its id and its group's.
bool SoundProcess::ended_within(int wait_ms) const {
  const auto ended = [this] {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(id_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == id_;
  };
  if (exit_ >= 0) {
    readable(exit_, wait_ms);
    return ended();
  }
  for (int waited = 0; !ended(); waited += 10) {
    if (waited >= wait_ms) return false;
    ::usleep(10'000);
  }
  return true;
}

bool SoundProcess::play(const std::vector<Note>& notes, Clock::time_point start) {
  if (!running()) return false;
  const std::vector<char> packet = sound_messages::tune(notes, start);
  if (packet.size() > sound_messages::tune_packet_limit) return false;
  return ::send(channel_, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
         static_cast<ssize_t>(packet.size());
}

void SoundProcess::stop() { play({}, Clock::now()); }

std::optional<SoundReport> SoundProcess::take_report() {
  if (!running()) return std::nullopt;
  char packet[sound_messages::report_size];
  ssize_t size = ::recv(channel_, packet, sizeof packet, MSG_DONTWAIT);
  // A process that ended with tunes unread leaves a reset, told before the
  // report it sent.
  if (size < 0 && errno == ECONNRESET) size = ::recv(channel_, packet, sizeof packet, MSG_DONTWAIT);
  if (size < 0 && (errno == EAGAIN || errno == EINTR)) return std::nullopt;
  if (size <= 0) return SoundReport{SoundReport::Kind::failed, "its process ended"};
  return sound_messages::read_report(packet, static_cast<std::size_t>(size));
}

void SoundProcess::end(std::chrono::milliseconds grace) {
  if (!running()) return;
  // The channel's end tells the process to finish; it closes its side as it ends.
  ::shutdown(channel_, SHUT_WR);
  if (grace.count() > 0) readable(channel_, static_cast<int>(grace.count()));
  // At SIGTERM the process ends everything its device started, wherever
  // that went, and then itself. One that does not end (stuck where no
  // handler runs) is killed, and so is what is left in its process group:
  // until it is waited for, the process keeps its id and its group's, so
  // that the kill reaches only what it started.
  ::kill(id_, SIGTERM);
  if (!ended_within(killed_wait_ms)) ::kill(id_, SIGKILL);
  ::kill(-id_, SIGKILL);
  if (exit_ >= 0) {
    readable(exit_, killed_wait_ms);
    ::waitpid(id_, nullptr, WNOHANG);
    ::close(exit_);
  } else {
    while (::waitpid(id_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(channel_);
  id_ = -1;
  channel_ = -1;
  exit_ = -1;
}

}  // namespace console
