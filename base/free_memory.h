#pragma once
// Memory a program no longer needs, given back to the system.

namespace console {

// The allocator keeps what is freed inside its heaps for later use, much
// of it once large tables were released and smaller blocks came after
// them: hand what it holds free back to the system, so that a program that
// has finished its big work holds only what it still uses.
void return_free_memory();

}  // namespace console
