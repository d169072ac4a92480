#pragma once
// The command interpreter as a job under ours, kept as su and script keep
// the shell they start: when the interpreter stops, or a stop signal comes
// for us while it runs, we take the terminal back and stop too, so that
// the user's shell has the terminal; once we are continued and in the
// foreground, the terminal goes back, in the modes it had, to whoever of
// ours had it (the interpreter, or a job the interpreter runs), they are
// continued, and the holder is told to draw itself again (SIGWINCH, as
// after a change of the window's size). The interpreter is there until
// the user types exit.
//
// The decisions are made here; the system's side is a JobSystem (the real
// one is SystemJobs, the tests' records what it is asked).

#include <sys/types.h>
#include <termios.h>

#include <optional>

namespace console {

class JobSystem {
 public:
  virtual ~JobSystem() = default;
  // Our process group.
  virtual pid_t own_group() = 0;
  // The process group of `process`; -1 once it is gone.
  virtual pid_t group_of(pid_t process) = 0;
  // The process group of the shell that can continue a stopped job of
  // ours (our parent, in another process group of our session); -1 where
  // there is none, and a stop would last until someone continued us by
  // hand (the system itself drops a stop from the terminal then).
  virtual pid_t shell_group() = 0;
  // The terminal's foreground process group; -1 where there is no
  // terminal.
  virtual pid_t foreground() = 0;
  // Makes `group` the terminal's foreground group, from the background too.
  virtual void set_foreground(pid_t group) = 0;
  // The terminal's modes (nothing without a terminal), and setting them.
  virtual std::optional<struct termios> modes() = 0;
  virtual void set_modes(const struct termios& modes) = 0;
  // `signal` to a process, or to a process group as its negative id.
  virtual void send(pid_t target, int signal) = 0;
  // Waits until `process`, sent SIGSTOP, has stopped; false when it has
  // ended instead (its end is left for the wait for it).
  virtual bool wait_stopped(pid_t process) = 0;
  // Stops us with `signal` (SIGTSTP, SIGTTIN or SIGTTOU, with its default
  // action) and returns once we are continued; `whole_group`: the whole
  // process group, as the terminal stops a job.
  virtual void stop_job(int signal, bool whole_group) = 0;
  // Whether a termination signal came: then nothing stops any more.
  virtual bool ending() = 0;
};

class InterpreterJob {
 public:
  InterpreterJob(JobSystem& system, pid_t interpreter) : system_(system), interpreter_(interpreter) {}

  // The interpreter has stopped (it stopped itself, as bash's suspend does,
  // or its process group was stopped).
  void interpreter_stopped();
  // A stop signal came for us (SIGTSTP, SIGTTIN, SIGTTOU) while the
  // interpreter runs: we stop by it, and the interpreter with us.
  void stop_requested(int signal);

 private:
  void stop_together(int signal, bool interpreter_stopped);

  JobSystem& system_;
  pid_t interpreter_;
};

// The real system: the terminal is the first of standard input, output
// and error that is one.
class SystemJobs final : public JobSystem {
 public:
  SystemJobs();
  pid_t own_group() override;
  pid_t group_of(pid_t process) override;
  pid_t shell_group() override;
  pid_t foreground() override;
  void set_foreground(pid_t group) override;
  std::optional<struct termios> modes() override;
  void set_modes(const struct termios& modes) override;
  void send(pid_t target, int signal) override;
  bool wait_stopped(pid_t process) override;
  void stop_job(int signal, bool whole_group) override;
  bool ending() override;

 private:
  int terminal_ = -1;
};

}  // namespace console
