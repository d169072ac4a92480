// Plain mode on real descriptors: the keyboard on pipes and files, the
// display writing to pipes, files and devices that fail, and the standard
// descriptors a program starts with.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/real/plain/output_writer.h"
#include "console/real/plain/plain_display.h"
#include "console/real/plain/plain_keyboard.h"
#include "console/real/plain/standard_descriptors.h"
#include "console/transcript.h"
#include "testkit/blocked_call.h"
#include "testkit/scoped_settings.h"
#include "testkit/scratch_directory.h"
#include "testkit/wait_until.h"

namespace console {
namespace {

using Kind = KeyEvent::Kind;
using testkit::IgnoreBrokenPipes;

// Both ends of a pipe, closed at the end of the test.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  void close_read() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void close_write() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  void put(const std::string& text) const { ASSERT_EQ(::write(write, text.data(), text.size()), ssize_t(text.size())); }
  // What the pipe holds now, without waiting for more.
  std::string take() const {
    const int flags = ::fcntl(read, F_GETFL);
    ::fcntl(read, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(read, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::fcntl(read, F_SETFL, flags);
    return text;
  }
};

// The keys of one line, up to Enter, or the event that came instead.
std::string read_line(PlainKeyboard& keyboard, std::optional<KeyEvent>* other = nullptr) {
  std::string text;
  for (;;) {
    const auto event = keyboard.read(std::chrono::duration_cast<std::chrono::milliseconds>(testkit::hang_limit));
    if (event && event->kind == Kind::character) {
      if (event->code == 13) return text;
      text += static_cast<char>(event->code);
      continue;
    }
    if (other) *other = event;
    return text;
  }
}

// The writer of a pipe that closes while the keyboard waits: the end of the
// input, not a lost terminal.
TEST(PlainKeyboard, APipeClosedAfterAPauseIsTheEndOfTheInput) {
  Pipe input;
  input.put("49\n");
  PlainKeyboard keyboard(std::make_shared<PlainInput>(input.read));
  EXPECT_EQ(read_line(keyboard), "49");
  // Closed once the keyboard waits for more.
  const long reader = testkit::thread_id();
  std::thread writer([&] {
    EXPECT_TRUE(testkit::wait_until([&] { return testkit::blocked_in(reader, {SYS_ppoll, SYS_poll, SYS_read}); }));
    input.close_write();
  });
  std::optional<KeyEvent> other;
  EXPECT_EQ(read_line(keyboard, &other), "");
  writer.join();
  EXPECT_EQ(other, KeyEvent::of(Kind::input_ended));
}

// A prompt takes its line and not a byte more: a program started next on
// the same input (the command interpreter) reads the rest.
TEST(PlainKeyboard, ReadsNoFurtherThanTheLineAPromptTakes) {
  const std::string answers = "n\nls -l\nexit\n300\n";
  testkit::ScratchDirectory scratch;
  const auto file = scratch / "answers";
  {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(fd, answers.data(), answers.size()), ssize_t(answers.size()));
    ::close(fd);
  }
  Pipe pipe;
  pipe.put(answers);
  pipe.close_write();
  const int from_file = ::open(file.c_str(), O_RDONLY);
  struct Case {
    const char* what;
    int fd;
  } cases[] = {{"a pipe", pipe.read}, {"a file", from_file}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlainKeyboard keyboard(std::make_shared<PlainInput>(c.fd));
    EXPECT_EQ(read_line(keyboard), "n");
    char rest[64] = {};
    const ssize_t n = ::read(c.fd, rest, sizeof rest);
    EXPECT_EQ(std::string(rest, n > 0 ? static_cast<std::size_t>(n) : 0), "ls -l\nexit\n300\n");
  }
  ::close(from_file);
}

// A line end is Enter whether written as LF, CR or CR LF, and an empty
// line is an Enter of its own, whichever way its line ends are written.
TEST(PlainKeyboard, EveryLineEndIsOneEnterAndBlankLinesStay) {
  struct Case {
    const char* input;
    const char* keys;  // '|' for Enter
  } cases[] = {
      {"a\r\nb\r\n", "a|b|"}, {"a\nb\n", "a|b|"},          {"a\rb\r", "a|b|"},
      {"a\n\nb\n", "a||b|"},  {"a\r\n\r\nb\r\n", "a||b|"}, {"a\r\rb", "a||b"},
      {"\n\n\n", "|||"},      {"a\n\r\nb", "a||b"},        {"a\r\n\nb\r\n", "a||b|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.input)));
    Pipe input;
    input.put(c.input);
    input.close_write();
    PlainKeyboard keyboard(std::make_shared<PlainInput>(input.read));
    std::string keys;
    for (std::optional<KeyEvent> other; !other;) {
      keys += read_line(keyboard, &other);
      if (!other) keys += '|';
    }
    EXPECT_EQ(keys, c.keys);
  }
}

// What is printed is held until the program waits (a question, a key, the
// end of its work) or a block is full: the question then goes out with the
// lines before it, without its line end, and the rest of its line follows
// at the next wait. A screen drawn while output streams (render) sends what
// is held too, so that a slow stream is seen.
TEST(PlainDisplay, LinesGoOutWhenTheProgramWaits) {
  Pipe out;
  PlainDisplay display("spralin", out.write);
  Screen screen;
  screen.add_observer(&display.transcript());
  screen.put_text("HELP");
  screen.line_end();
  screen.put_text("HOW MANY: ");
  screen.put_text("? ");
  EXPECT_EQ(out.take(), "");
  display.awaiting_answer();
  EXPECT_EQ(out.take(), "HELP\nHOW MANY: ? ");
  screen.put_text("49");
  screen.line_end();
  screen.put_text(" 1  2 ");
  screen.output_line_end();
  EXPECT_EQ(out.take(), "");
  display.render(screen, false);
  EXPECT_EQ(out.take(), "49\n 1  2 \n");
  screen.put_text("COMBINATIONS");  // begun: out once it ends
  display.render(screen, false);
  EXPECT_EQ(out.take(), "");
  display.finish(screen);
  EXPECT_EQ(out.take(), "COMBINATIONS\n");
  EXPECT_EQ(display.output_status(), 0);
}

// A stream of lines goes out a block at a time, never a write a line: the
// output sees nothing until a block is full, then one block of whole lines.
TEST(PlainDisplay, AStreamOfLinesGoesOutInBlocks) {
  testkit::ScratchDirectory scratch;
  const auto file = scratch / "out";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const auto written = [&] {
    struct stat s {};
    ::fstat(fd, &s);
    return static_cast<std::size_t>(s.st_size);
  };
  PlainDisplay display("spralin", fd);
  Screen screen;
  screen.add_observer(&display.transcript());
  const std::string line = " 1  2  3  4  5  6 ";
  std::size_t lines = 0;
  while ((lines + 1) * (line.size() + 1) < Transcript::block_size) {
    screen.put_text(line);
    screen.output_line_end();
    ++lines;
  }
  EXPECT_EQ(written(), 0u);
  for (int i = 0; i < 2; ++i) {
    screen.put_text(line);
    screen.output_line_end();
  }
  const std::size_t block = written();
  EXPECT_GE(block, Transcript::block_size);
  EXPECT_EQ(block % (line.size() + 1), 0u);  // whole lines
  display.finish(screen);
  EXPECT_EQ(written(), (lines + 2) * (line.size() + 1));
  ::close(fd);
}

// The answers typed at the terminal the output goes to (a terminal that
// cannot place the cursor) are shown by it as typed: the rest of the
// question's line, the answer and its line end, is not written again.
TEST(PlainDisplay, AnswersEchoedByTheTerminalAreNotWrittenAgain) {
  Pipe out;
  PlainDisplay display("spralin", out.write, -1, true);
  Screen screen;
  screen.add_observer(&display.transcript());
  screen.put_text("GAME: ? ");
  display.awaiting_answer();
  EXPECT_EQ(out.take(), "GAME: ? ");
  screen.put_text("49");  // as the console shows the answer
  screen.line_end();
  screen.put_text(" 5  6 ");
  screen.output_line_end();
  display.finish(screen);
  EXPECT_EQ(out.take(), " 5  6 \n");
}

// Answers typed at a terminal, output elsewhere: the terminal is shown
// what was printed since the last answer (a screenful at most) and the
// question; the output keeps whole lines.
TEST(PlainDisplay, TypedAnswersSeeTheirQuestionsOnTheTerminal) {
  Pipe out, terminal;
  PlainDisplay display("spralin", out.write, terminal.write);
  Screen screen;
  screen.add_observer(&display.transcript());
  std::string expected_question;
  for (int i = 1; i <= 30; ++i) {
    screen.put_text("help " + std::to_string(i));
    screen.line_end();
    if (i > 7) expected_question += "help " + std::to_string(i) + "\n";
  }
  screen.put_text("GAME: ? ");
  display.awaiting_answer();
  EXPECT_EQ(terminal.take(), expected_question + "GAME: ? ");
  EXPECT_EQ(out.take().find("GAME"), std::string::npos);  // its line is not ended yet
  screen.put_text("49");
  screen.line_end();
  screen.put_text("SIZE: ? ");
  display.awaiting_answer();
  EXPECT_EQ(terminal.take(), "SIZE: ? ");
  screen.put_text("6");
  screen.line_end();
  screen.put_text("Press any key to proceed...");
  screen.line_end();
  display.awaiting_answer();
  EXPECT_EQ(terminal.take(), "Press any key to proceed...\n");
  EXPECT_EQ(out.take(), "GAME: ? 49\nSIZE: ? 6\nPress any key to proceed...\n");
}

// The screen's text is the output: the display follows the screen it is
// given, a report (the fatal error report) goes to standard error as a
// note, after what was printed before it, and never on the screen; a
// provisional note (a count under way) is left out, as a note written to
// standard error cannot be taken back.
TEST(PlainDisplay, ReportsAreNotesAndProvisionalNotesAreLeftOut) {
  Pipe out;
  ::testing::internal::CaptureStderr();
  bool on_screen = false;
  {
    PlainDisplay display("tamber", out.write);
    Screen screen;
    display.observe(screen);
    screen.put_text("RETRIEVING DATA...");
    screen.line_end();
    display.provisional_note(" SYSTEM COMPLETE: 3 LINES, COUNTING THE DRAWS COVERED... ");
    display.report("File not found in module TAMBER   at address 2C10:0110", [&] { on_screen = true; });
    EXPECT_EQ(out.take(), "RETRIEVING DATA...\n");
    display.lasting_note(" SYSTEM COMPLETE: 3 LINES, 4 OF 6 GUARANTEED FOR 100.000% OF ALL DRAWS ");
    display.finish(screen);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "File not found in module TAMBER   at address 2C10:0110\n"
            " SYSTEM COMPLETE: 3 LINES, 4 OF 6 GUARANTEED FOR 100.000% OF ALL DRAWS \n");
  EXPECT_FALSE(on_screen);
  EXPECT_EQ(out.take(), "");
}

// A closed pipe ends the program quietly with the status SIGPIPE would
// give; any other failure to write says why and ends it with status 1,
// also when it shows only at the end. The failure shows where what is held
// goes out (here the wait for an answer). Nothing is written after a
// failure. A failure found on the way to a note lets the note out and ends
// the program at the next write.
TEST(PlainDisplay, AFailureToWriteEndsTheProgram) {
  const IgnoreBrokenPipes ignore;
  enum class At { wait, note, end };
  struct Case {
    const char* what;
    At at;
    int status;
    std::string report;
  };
  const std::string full = "write error: No space left on device\n";
  const Case cases[] = {
      {"closed pipe", At::wait, 141, ""},
      {"standard output closed at the start", At::wait, 1, "write error: Bad file descriptor\n"},
      {"full device", At::wait, 1, full},
      {"full device before a note", At::note, 1, full + "a note\n"},
      {"full device at the end", At::end, 1, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe pipe;
    int fd = -1;
    if (c.status == 141) {
      pipe.close_read();
      fd = pipe.write;
    } else if (c.report.find("Bad file") != std::string::npos) {
      fd = -1;  // as the plain terminal gives the display then
    } else {
      fd = ::open("/dev/full", O_WRONLY);
      ASSERT_GE(fd, 0);
    }
    ::testing::internal::CaptureStderr();
    std::optional<int> thrown;
    {
      PlainDisplay display("spralin", fd);
      Screen screen;
      screen.add_observer(&display.transcript());
      try {
        screen.put_text("a line");
        screen.line_end();
        if (c.at == At::wait) display.awaiting_answer();
        if (c.at == At::note) display.short_note("a note");
        if (c.at == At::end) display.finish(screen);
        screen.put_text("more");  // after the end: nothing happens
        screen.line_end();
        display.render(screen, false);
      } catch (const ProgramEnd& end) {
        thrown = end.status;
      }
      if (c.at != At::end) {
        EXPECT_EQ(thrown, c.status);
        screen.put_text("after the failure");
        screen.line_end();
        display.finish(screen);
      } else {
        EXPECT_EQ(thrown, std::nullopt);
      }
      EXPECT_EQ(display.output_status(), c.status);
    }
    const std::string report = ::testing::internal::GetCapturedStderr();
    if (c.report.empty()) {
      EXPECT_EQ(report, "");
    } else {
      EXPECT_EQ(report, "spralin: " + c.report);
    }
    if (fd >= 0 && c.status != 141) ::close(fd);
  }
}

// Whether the text of --help or --version got out: standard output closed
// at the start (and opened on /dev/null since) or failing at the flush is
// a failure told on standard error; a reader that has gone too. In a child
// process, whose standard output and error the test may move.
TEST(StandardOutputWritten, AClosedOrFailingOutputIsAFailureWithItsReport) {
  struct Case {
    const char* what;
    const char* output;  // a device, or "pipe" for one whose reader has gone
    bool closed_at_start;
    bool written;
    std::string report;
  };
  const Case cases[] = {
      {"written", "/dev/null", false, true, ""},
      {"closed at the start", "/dev/null", true, false, "spralin: write error: Bad file descriptor\n"},
      {"full device", "/dev/full", false, false, "spralin: write error: No space left on device\n"},
      {"reader gone", "pipe", false, false, "spralin: write error: Broken pipe\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory scratch;
    const auto errors = scratch / "errors";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGPIPE, SIG_IGN);
      int output = -1;
      if (std::string(c.output) == "pipe") {
        int fds[2];
        if (::pipe(fds) != 0) ::_exit(3);
        ::close(fds[0]);
        output = fds[1];
      } else {
        output = ::open(c.output, O_WRONLY);
      }
      const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (output < 0 || error < 0 || ::dup2(output, 1) < 0 || ::dup2(error, 2) < 0) ::_exit(3);
      std::fputs("Usage: spralin [OPTION]...\n", stdout);
      ::_exit(standard_output_written("spralin", c.closed_at_start) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << status;
    EXPECT_EQ(WEXITSTATUS(status) == 0, c.written);
    EXPECT_EQ(scratch.read("errors"), c.report);
  }
}

// Closed standard descriptors read and write /dev/null; the ones that are
// open stay as they are, and a descriptor opened later gets a number of its
// own. In a child process, whose descriptors the test may close.
TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNull) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct stat null_device {};
    struct stat output_before {};
    ::stat("/dev/null", &null_device);
    ::fstat(1, &output_before);
    ::close(0);
    ::close(2);
    open_missing_standard_descriptors();
    const auto is_null = [&](int fd) {
      struct stat s {};
      return ::fstat(fd, &s) == 0 && S_ISCHR(s.st_mode) && s.st_rdev == null_device.st_rdev;
    };
    struct stat output_after {};
    ::fstat(1, &output_after);
    char byte;
    int fds[2];
    const bool ok = is_null(0) && is_null(2) && ::read(0, &byte, 1) == 0 && ::write(2, "x", 1) == 1 &&
                    output_after.st_ino == output_before.st_ino && ::pipe(fds) == 0 && fds[0] > 2;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace console
