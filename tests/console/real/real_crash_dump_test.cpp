// The crash handler writes the last screen exactly as the normal end does:
// the same glyph table and the same style, reverse video and line
// characters included.

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "base/worker_thread.h"
#include "console/real/io/glyph_table.h"
#include "console/real/io/screen_dump.h"
#include "console/real/process/signals.h"

namespace console {
namespace {

// A terminal without the locale's forms (the tests run in the "C" locale)
// but with a line-drawing set, and visible control strings.
struct TerminalLook {
  TerminalLook() {
    glyphs.use_line_drawing(BoxPart::horizontal, 'q', true);
    glyphs.use_line_drawing(BoxPart::top_left, 'l', true);
    glyphs.use_line_drawing(BoxPart::top_right, 'k', true);
    glyphs.use_line_drawing(BoxPart::vertical, 'x', true);
    style.start = "<home>";
    style.reverse = "<R>";
    style.plain = "<P>";
    style.lines_on = "<L>";
    style.lines_off = "<l>";
    style.finish = "<end>";
  }
  GlyphTable glyphs{false};
  DumpStyle style;
};

Screen sample_screen() {
  Screen screen;
  screen.put_text(std::string{glyph_top_left, glyph_horizontal, glyph_horizontal, glyph_top_right});
  screen.locate(2, 1);
  screen.put_text(std::string{glyph_vertical});
  screen.set_attribute(reverse_colours);
  screen.put_text(" YES ");
  screen.put_text(std::string{glyph_vertical});
  screen.set_attribute(normal_colours);
  screen.put_text(" caf\x82 ");  // e acute has no form here
  screen.locate(4, 1);
  return screen;
}

TEST(ScreenText, LineCharactersAndReverseVideoAreSwitchedAsNeeded) {
  const TerminalLook look;
  EXPECT_EQ(screen_as_text(sample_screen(), look.glyphs, look.style),
            "<home>"
            "<L>lqqk<l>\n"
            "<L>x<l><R> YES <L>x<l><P> caf?\n"
            "\n"
            "<end>");
  // Without a way to switch the line-drawing set: ASCII stand-ins.
  DumpStyle bare;
  EXPECT_EQ(screen_as_text(sample_screen(), look.glyphs, bare), "+--+\n| YES | caf?\n\n");
}

// Runs `crash` in a child process whose crash handler writes to a pipe, and
// returns what it wrote; the child must die of `signal`.
template <class Crash>
std::string written_by_crash(const Screen& screen, const TerminalLook& look, int signal, Crash crash) {
  const int cursor_row = screen.row();
  int pipe_ends[2];
  EXPECT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_ends[0]);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    install_signal_handlers();
    const struct termios modes {};
    arm_crash_restore(pipe_ends[1], modes, pipe_ends[1], "<restore>", 9);
    arm_crash_screen(&screen.at(1, 1), &cursor_row, look.glyphs, look.style);
    crash();
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string written;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) written.append(buffer, n);
  ::close(pipe_ends[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
  return written;
}

TEST(CrashDump, WritesTheScreenAsTheNormalEndDoes) {
  const TerminalLook look;
  const Screen screen = sample_screen();
  EXPECT_EQ(written_by_crash(screen, look, SIGSEGV, [] { ::raise(SIGSEGV); }),
            "<restore>" + screen_as_text(screen, look.glyphs, look.style));
}

// A fault in a worker thread (the count of a share, the printer's delivery)
// restores the terminal as one in the main thread does, whichever fault it
// is: the worker leaves open and the handler takes every signal of one.
TEST(CrashDump, AFaultInAWorkerThreadRestoresTheTerminal) {
  const TerminalLook look;
  const Screen screen = sample_screen();
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    EXPECT_EQ(written_by_crash(
                  screen, look, signal,
                  [signal] { base::start_worker([signal] { ::pthread_kill(::pthread_self(), signal); }).join(); }),
              "<restore>" + screen_as_text(screen, look.glyphs, look.style))
        << "signal " << signal;
  }
}

// A signal from outside, such as SIGTERM, goes to the main thread only.
TEST(WorkerThread, TakesNoSignalFromOutside) {
  sigset_t mask;
  bool blocked = false;
  base::start_worker([&] {
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    blocked = sigismember(&mask, SIGTERM) && sigismember(&mask, SIGINT) && sigismember(&mask, SIGHUP) &&
              sigismember(&mask, SIGWINCH) && sigismember(&mask, SIGCHLD) && !sigismember(&mask, SIGSEGV) &&
              !sigismember(&mask, SIGBUS);
  }).join();
  EXPECT_TRUE(blocked);
}

}  // namespace
}  // namespace console
