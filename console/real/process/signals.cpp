#include "console/real/process/signals.h"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "base/fault_signals.h"
#include "console/real/io/screen_dump.h"
#include "console/real/io/termination_wakeup.h"

namespace console {
namespace {

std::atomic<int> g_termination_signal{0};
std::atomic<bool> g_continued{false};
sigset_t g_ignored_at_start;  // empty until the handlers are installed

// The crash restore data, written only while the handlers cannot run into
// a half-written copy: `g_crash_armed` is set after the data is complete.
std::atomic<bool> g_crash_armed{false};
int g_crash_fd = -1;
int g_crash_output_fd = -1;
struct termios g_crash_modes;
char g_crash_sequence[512];
std::size_t g_crash_length = 0;
std::atomic<const Cell*> g_crash_cells{nullptr};
const int* g_crash_cursor_row = nullptr;
const GlyphTable* g_crash_glyphs = nullptr;
const DumpStyle* g_crash_style = nullptr;

const int termination_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void on_termination(int signal) {
  int none = 0;
  g_termination_signal.compare_exchange_strong(none, signal);
  wake_for_termination();
}

void on_continue(int) { g_continued.store(true); }

void write_all(int fd, const char* data, std::size_t length) {
  std::size_t written = 0;
  while (written < length) {
    const ssize_t n = ::write(fd, data + written, length - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
}

// Collects the text in a fixed buffer and writes it out in pieces.
class CrashOutput final : public TextSink {
 public:
  explicit CrashOutput(int fd) : fd_(fd) {}
  ~CrashOutput() { flush(); }
  void put(const char* data, std::size_t length) override {
    for (std::size_t i = 0; i < length; ++i) {
      if (used_ == sizeof buffer_) flush();
      buffer_[used_++] = data[i];
    }
  }

 private:
  void flush() {
    write_all(fd_, buffer_, used_);
    used_ = 0;
  }
  int fd_;
  char buffer_[512];
  std::size_t used_ = 0;
};

// The same text as at a normal end, from the same glyph table and style.
void write_crash_screen() {
  const Cell* cells = g_crash_cells.load();
  if (cells == nullptr) return;
  CrashOutput out(g_crash_output_fd);
  write_screen_text(cells, *g_crash_cursor_row, *g_crash_glyphs, *g_crash_style, out);
}

// Only async-signal-safe calls here: tcsetattr, write and plain arithmetic
// (the screen writer allocates nothing).
void on_crash(int signal) {
  if (g_crash_armed.exchange(false)) {
    ::tcsetattr(g_crash_fd, TCSANOW, &g_crash_modes);
    write_all(g_crash_output_fd, g_crash_sequence, g_crash_length);
    write_crash_screen();
  }
  // SA_RESETHAND has put the default action back; SA_NODEFER lets the
  // signal through at once.
  ::raise(signal);
}

}  // namespace

void install_signal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;

  open_termination_wakeup();

  sigemptyset(&g_ignored_at_start);
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE}) {
    struct sigaction inherited {};
    if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) {
      sigaddset(&g_ignored_at_start, signal);
    }
  }

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_termination;
  action.sa_flags = 0;  // no SA_RESTART: blocking calls return with EINTR
  for (int signal : termination_signals) {
    if (!ignored_at_start(signal)) ::sigaction(signal, &action, nullptr);
  }

  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_handler = on_crash;
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal : base::fault_signals) ::sigaction(signal, &crash, nullptr);

  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);

  // An ignored SIGCHLD is inherited across exec, and with it the system
  // reaps the children unseen: lp's end and exit status would be lost
  // (waitpid fails), and its process descriptor, readable for good, would
  // wake every wait at once. The programs wait for their children.
  struct sigaction child {};
  sigemptyset(&child.sa_mask);
  child.sa_handler = SIG_DFL;
  ::sigaction(SIGCHLD, &child, nullptr);

  struct sigaction go_on {};
  sigemptyset(&go_on.sa_mask);
  go_on.sa_handler = on_continue;
  go_on.sa_flags = SA_RESTART;
  ::sigaction(SIGCONT, &go_on, nullptr);
  sigset_t continued;
  sigemptyset(&continued);
  sigaddset(&continued, SIGCONT);
  ::pthread_sigmask(SIG_BLOCK, &continued, nullptr);
}

bool ignored_at_start(int signal) { return sigismember(&g_ignored_at_start, signal) == 1; }

bool termination_requested() { return g_termination_signal.load(std::memory_order_relaxed) != 0; }

int termination_signal() { return g_termination_signal.load(); }

bool take_continued() { return g_continued.exchange(false); }

void arm_crash_restore(int fd, const struct termios& modes, int output_fd, const char* sequence, std::size_t length) {
  g_crash_armed.store(false);
  g_crash_fd = fd;
  g_crash_output_fd = output_fd;
  g_crash_modes = modes;
  g_crash_length = std::min(length, sizeof g_crash_sequence);
  std::memcpy(g_crash_sequence, sequence, g_crash_length);
  g_crash_armed.store(true);
}

void disarm_crash_restore() { g_crash_armed.store(false); }

void arm_crash_screen(const Cell* cells, const int* cursor_row, const GlyphTable& glyphs, const DumpStyle& style) {
  g_crash_cells.store(nullptr);
  g_crash_cursor_row = cursor_row;
  g_crash_glyphs = &glyphs;
  g_crash_style = &style;
  g_crash_cells.store(cells);
}

void disarm_crash_screen() { g_crash_cells.store(nullptr); }

IgnoreInteractiveSignals::IgnoreInteractiveSignals() {
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &saved_interrupt_);
  ::sigaction(SIGQUIT, &ignore, &saved_quit_);
}

IgnoreInteractiveSignals::~IgnoreInteractiveSignals() {
  ::sigaction(SIGINT, &saved_interrupt_, nullptr);
  ::sigaction(SIGQUIT, &saved_quit_, nullptr);
}

}  // namespace console
