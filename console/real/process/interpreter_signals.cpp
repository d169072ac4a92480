#include "console/real/process/interpreter_signals.h"

#include <pthread.h>

#include <atomic>
#include <iterator>

namespace console {
namespace {

std::atomic<int> g_stop{0};

// Only so that the wait ends: it looks at the interpreter afterwards.
void on_child(int) {}
void on_stop(int signal) { g_stop.store(signal); }

}  // namespace

InterpreterSignals::InterpreterSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : handled) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  during_ = before_;
  for (int signal : handled) sigdelset(&during_, signal);
  g_stop.store(0);
  for (std::size_t i = 0; i < std::size(handled); ++i) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handled[i] == SIGCHLD ? on_child : on_stop;
    // No SA_RESTART: a change of the terminal from the background (which
    // sends SIGTTOU) must end with an error, not be tried again for ever.
    action.sa_flags = 0;
    ::sigaction(handled[i], &action, &kept_[i]);
  }
}

InterpreterSignals::~InterpreterSignals() {
  for (std::size_t i = 0; i < std::size(handled); ++i) ::sigaction(handled[i], &kept_[i], nullptr);
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

int InterpreterSignals::take_stop() { return g_stop.exchange(0); }

}  // namespace console
