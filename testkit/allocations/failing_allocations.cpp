/*
 * Replaces the global allocation functions with ones over malloc and posix_memalign that refuse
 * requests from a per-thread size limit upwards and count the refusals. The throwing forms go
 * through allocate, the nothrow forms straight to try_allocate. A FailingAllocations sets the
 * limit for its lifetime and then puts the former one back. The thread starters either open such a
 * scope in the new thread or throw in place of starting one.
 */
#include "testkit/allocations/failing_allocations.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// The smallest allocation refused on this thread (none by default), and
// how many were refused. Constant-initialised: usable before anything else.
thread_local std::size_t refuse_from = SIZE_MAX;
thread_local std::size_t refused_count = 0;

void* try_allocate(std::size_t size, std::size_t alignment) noexcept {
  if (size >= refuse_from) {
    ++refused_count;
    return nullptr;
  }
  // malloc(0) may return null, which allocate would take for exhausted memory. The limit is
  // compared before this, so a request for 0 bytes passes even a limit of 1.
  if (size == 0) size = 1;
  // Blocks from malloc and posix_memalign both go back through free, so the delete forms need no
  // record of the alignment.
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* memory = nullptr;
  return ::posix_memalign(&memory, alignment, size) == 0 ? memory : nullptr;
}

// As the standard operator new: the new-handler, then std::bad_alloc.
void* allocate(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* memory = try_allocate(size, alignment)) return memory;
    const std::new_handler handler = std::get_new_handler();
    // A handler cannot lift a refusal by freeing memory: the limit would still stand, and a
    // handler that returns would be called again without end.
    if (handler == nullptr || size >= refuse_from) throw std::bad_alloc();
    handler();
  }
}

constexpr std::size_t plain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) { return allocate(size, plain); }
void* operator new[](std::size_t size) { return allocate(size, plain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return try_allocate(size, plain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return try_allocate(size, plain); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return try_allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return try_allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace testkit {

// Scopes nest but do not combine: an inner limit of 100 inside an outer one of 1 lets 50 bytes
// through until the inner scope ends.
FailingAllocations::FailingAllocations(std::size_t from_bytes)
    : previous_limit_(refuse_from), refused_before_(refused_count) {
  refuse_from = from_bytes;
}

FailingAllocations::~FailingAllocations() { refuse_from = previous_limit_; }

// The counter is per thread and never reset, so this has to be called on the thread that made the
// object; refusals in nested scopes are included.
std::size_t FailingAllocations::refused() const { return refused_count - refused_before_; }

base::WorkerStarter starter_without_memory(std::size_t from_bytes) {
  return [from_bytes](std::function<void()> work) {
    return base::start_worker([from_bytes, work = std::move(work)] {
      // Made inside the new thread because the limit is thread-local: set by the caller, it would
      // not reach the work.
      const FailingAllocations failing(from_bytes);
      work();
    });
  };
}

base::WorkerStarter starter_without_thread() {
  return [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
}

base::WorkerStarter starter_without_memory_for_thread() {
  return [](std::function<void()>) -> std::thread { throw std::bad_alloc(); };
}

}  // namespace testkit
