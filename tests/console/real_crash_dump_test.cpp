// The crash handler writes the last screen exactly as the normal end does:
// the same glyph table and the same style, reverse video and line
// characters included.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "console/real/glyph_table.h"
#include "console/real/screen_dump.h"
#include "console/real/signals.h"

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

TEST(CrashDump, WritesTheScreenAsTheNormalEndDoes) {
  const TerminalLook look;
  const Screen screen = sample_screen();
  const int cursor_row = screen.row();
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_ends[0]);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    install_signal_handlers();
    const struct termios modes {};
    arm_crash_restore(pipe_ends[1], modes, pipe_ends[1], "<restore>", 9);
    arm_crash_screen(&screen.at(1, 1), &cursor_row, look.glyphs, look.style);
    ::raise(SIGSEGV);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string written;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) written.append(buffer, n);
  ::close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(written, "<restore>" + screen_as_text(screen, look.glyphs, look.style));
}

}  // namespace
}  // namespace console
