// How DORVAN and its command interpreter stop and go on together, against
// a system that plays the terminal and the user's shell: while we are
// stopped the shell has the terminal in its own modes, and then brings us
// back with fg (the terminal ours again) or bg (still its own).

#include "console/real/process/interpreter_job.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace console {
namespace {

constexpr pid_t shell = 50;         // the user's shell's group
constexpr pid_t own = 100;          // ours
constexpr pid_t interpreter = 200;  // the interpreter's process
constexpr pid_t job = 300;          // a job the interpreter runs

// Terminal modes told apart by one flag word.
struct termios modes_named(tcflag_t mark) {
  struct termios modes {};
  modes.c_lflag = mark;
  return modes;
}
constexpr tcflag_t shell_modes = 1, held_modes = 2;

std::string name_of(int signal) {
  switch (signal) {
    case SIGSTOP: return "STOP";
    case SIGTSTP: return "TSTP";
    case SIGTTIN: return "TTIN";
    case SIGTTOU: return "TTOU";
    case SIGCONT: return "CONT";
    case SIGWINCH: return "WINCH";
  }
  return std::to_string(signal);
}

class PlayedSystem final : public JobSystem {
 public:
  enum class Back { fg, bg };

  pid_t interpreter_group = interpreter;  // `own` for one without job control
  pid_t continuing_shell = shell;         // -1: nobody to continue us
  pid_t terminal = interpreter;           // the foreground group; -1: no terminal
  tcflag_t terminal_modes = held_modes;
  bool interpreter_ends = false;  // it ends when told to stop
  bool to_end = false;
  std::deque<Back> comebacks;  // how the shell continues us, in turn (then fg)
  std::vector<std::string> calls;

  pid_t own_group() override { return own; }
  pid_t group_of(pid_t) override { return interpreter_group; }
  pid_t shell_group() override { return continuing_shell; }
  pid_t foreground() override { return terminal; }
  void set_foreground(pid_t group) override {
    calls.push_back("terminal to " + std::to_string(group));
    terminal = group;
  }
  std::optional<struct termios> modes() override {
    if (terminal < 0) return std::nullopt;
    return modes_named(terminal_modes);
  }
  void set_modes(const struct termios& modes) override {
    calls.push_back(modes.c_lflag == held_modes ? "modes as held" : "other modes");
    terminal_modes = modes.c_lflag;
  }
  void send(pid_t target, int signal) override { calls.push_back(name_of(signal) + " to " + std::to_string(target)); }
  bool wait_stopped(pid_t process) override {
    calls.push_back("wait for " + std::to_string(process) + " to stop");
    return !interpreter_ends;
  }
  void stop_job(int signal, bool whole_group) override {
    calls.push_back("stop by " + name_of(signal) + (whole_group ? ", the whole group" : ""));
    if (terminal < 0) return;
    terminal = shell;
    terminal_modes = shell_modes;
    const Back back = comebacks.empty() ? Back::fg : comebacks.front();
    if (!comebacks.empty()) comebacks.pop_front();
    if (back == Back::fg) terminal = own;
  }
  bool ending() override { return to_end; }
};

using Back = PlayedSystem::Back;
using Calls = std::vector<std::string>;

TEST(InterpreterJob, AnInterpreterThatStopsItselfStopsUsAndGoesOnWithTheTerminal) {
  struct Case {
    const char* what;
    std::deque<Back> comebacks;
    Calls calls;
  };
  // clang-format off
  const Case cases[] = {
      {"fg", {Back::fg},
       {"terminal to 100", "stop by TSTP", "modes as held", "terminal to 200", "CONT to -200", "WINCH to -200"}},
      // From the background we stop again until fg.
      {"bg, then fg", {Back::bg, Back::fg},
       {"terminal to 100", "stop by TSTP", "stop by TTOU", "modes as held", "terminal to 200", "CONT to -200",
        "WINCH to -200"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    PlayedSystem system;
    system.comebacks = c.comebacks;
    InterpreterJob(system, interpreter).interpreter_stopped();
    EXPECT_EQ(system.calls, c.calls) << c.what;
    EXPECT_EQ(system.terminal, interpreter) << c.what;
    EXPECT_EQ(system.terminal_modes, held_modes) << c.what;
  }
}

TEST(InterpreterJob, AStopForUsStopsTheInterpreterAndWhateverOfItsHasTheTerminal) {
  struct Case {
    const char* what;
    int signal;
    pid_t terminal;
    Calls calls;
  };
  // clang-format off
  const Case cases[] = {
      {"at its prompt", SIGTSTP, interpreter,
       {"STOP to -200", "wait for 200 to stop", "terminal to 100", "stop by TSTP", "modes as held",
        "terminal to 200", "CONT to -200", "WINCH to -200"}},
      {"while a job of its own runs", SIGTTIN, job,
       {"STOP to -200", "wait for 200 to stop", "STOP to -300", "terminal to 100", "stop by TTIN",
        "modes as held", "terminal to 300", "CONT to -300", "CONT to -200", "WINCH to -300"}},
      {"without a terminal (plain mode from a pipe)", SIGTTOU, -1,
       {"STOP to -200", "wait for 200 to stop", "stop by TTOU", "CONT to -200"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    PlayedSystem system;
    system.terminal = c.terminal;
    InterpreterJob(system, interpreter).stop_requested(c.signal);
    EXPECT_EQ(system.calls, c.calls) << c.what;
    EXPECT_EQ(system.terminal, c.terminal) << c.what;
  }
}

// Without job control the interpreter is in our group: the whole group
// stops as a job does at Ctrl-Z, and the terminal stays ours.
TEST(InterpreterJob, AnInterpreterInOurGroupStopsAndGoesOnWithIt) {
  for (const bool stopped_itself : {true, false}) {
    PlayedSystem system;
    system.interpreter_group = own;
    system.terminal = own;
    InterpreterJob interpreter_job(system, interpreter);
    if (stopped_itself) {
      interpreter_job.interpreter_stopped();
    } else {
      interpreter_job.stop_requested(SIGTSTP);
    }
    EXPECT_EQ(system.calls, (Calls{"stop by TSTP, the whole group", "modes as held", "CONT to 200"})) << stopped_itself;
  }
}

// Nothing is to stop where nobody could continue us, nor once we are to
// end: a stopped interpreter goes on at once, a stop for us is passed over;
// neither when the interpreter ends instead of stopping. Nor is the
// terminal taken from the user's shell when we are in the background.
TEST(InterpreterJob, NoStopWhereNobodyWouldContinueUsNorTheShellsTerminalTaken) {
  {
    PlayedSystem system;
    system.continuing_shell = -1;
    InterpreterJob(system, interpreter).interpreter_stopped();
    InterpreterJob(system, interpreter).stop_requested(SIGTSTP);
    EXPECT_EQ(system.calls, Calls{"CONT to -200"});
  }
  {
    PlayedSystem system;
    system.to_end = true;
    InterpreterJob(system, interpreter).interpreter_stopped();
    EXPECT_EQ(system.calls, Calls{"CONT to -200"});
  }
  {
    PlayedSystem system;
    system.interpreter_ends = true;
    InterpreterJob(system, interpreter).stop_requested(SIGTSTP);
    EXPECT_EQ(system.calls, (Calls{"STOP to -200", "wait for 200 to stop"}));
  }
  {
    PlayedSystem system;
    system.terminal = shell;
    system.terminal_modes = shell_modes;
    InterpreterJob(system, interpreter).interpreter_stopped();
    EXPECT_EQ(system.calls, (Calls{"stop by TSTP", "CONT to -200"}));
    EXPECT_EQ(system.terminal_modes, shell_modes);
  }
}

}  // namespace
}  // namespace console
