#pragma once
// Memory the program has freed, handed back to the system.

namespace base {

// The allocator keeps what is freed inside its heaps for later use, much
// of it once large tables were released and smaller blocks came after
// them: hand what it holds free back to the system, so that a program that
// has finished its big work holds only what it still uses.
void hand_back_freed_memory();

}  // namespace base
