#pragma once
// Memory that runs out on demand, for the tests of what the programs do
// then. The test binary replaces the global operator new and delete (all
// their forms go to malloc and free); while a FailingAllocations lives on a
// thread, every allocation of at least `from_bytes` bytes that thread makes
// through operator new fails as it does when the memory is used up
// (std::bad_alloc, or null from the nothrow forms). Other threads allocate
// as usual.

#include <cstddef>

#include "base/worker_thread.h"

namespace testkit {

class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t from_bytes = 1);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  // Allocations refused on this thread since this one began.
  std::size_t refused() const;

 private:
  std::size_t previous_limit_;
  std::size_t refused_before_;
};

// A thread starter (base::start_worker) whose threads find no memory:
// their work runs under FailingAllocations(from_bytes).
base::WorkerStarter starter_without_memory(std::size_t from_bytes = 1);

// Thread starters that fail as the system can: no thread
// (std::system_error, resource_unavailable_try_again), or no memory for
// one (std::bad_alloc).
base::WorkerStarter starter_without_thread();
base::WorkerStarter starter_without_memory_for_thread();

}  // namespace testkit
