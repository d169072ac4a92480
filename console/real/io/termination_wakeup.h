#pragma once
// A descriptor that becomes readable once a termination signal has come and
// stays so, for the waits that must end at once then: a poll on it beside
// what it waits for (the input, the command interpreter, a blocked write)
// ends also when the signal comes just before the poll. The signal
// handlers (console/real/process/signals.h) open it when they are
// installed, and wake it from the handler.

namespace console {

// Makes the pipe behind it, once; without one (no descriptor to be had)
// the descriptor stays -1.
void open_termination_wakeup();

// The descriptor to poll for reading; -1 if none.
int termination_wakeup_fd();

// Makes the descriptor readable. Async-signal-safe, and keeps errno.
void wake_for_termination();

}  // namespace console
