#pragma once
// The signals of a fault that a thread causes itself: a bad memory access,
// an illegal instruction, an arithmetic trap, an abort, a trap instruction
// and a bad system call. Each is raised in the failing thread, and a thread
// that has it blocked is killed outright, without any handler: a worker
// leaves every one of them open (start_worker), and the crash handler of
// the real programs, which restores the terminal, handles every one.

#include <signal.h>

namespace base {

inline constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

}  // namespace base
