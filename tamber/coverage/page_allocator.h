#pragma once
// An allocator for the count's large tables: taken through operator new as
// usual, and when a table goes, the whole pages inside it are handed back
// to the system before it is freed, so that the memory comes back once the
// count is over, whatever the C library keeps in a thread's heap for later.
// Values are default-initialised when made: a table given a size without a
// value holds what was there until it is written.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace tamber::coverage {

// Hands the whole pages inside the `bytes` bytes at `p` back to the system
// (they read as zeros afterwards); the parts of pages at either end stay.
// The page is the system's own (4 KiB on most machines, 64 KiB on some),
// which madvise needs the range aligned to.
inline void hand_back_pages(void* p, std::size_t bytes) noexcept {
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

template <class T>
struct PageAllocator {
  using value_type = T;

  PageAllocator() = default;
  template <class U>
  PageAllocator(const PageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }

  void deallocate(T* p, std::size_t n) noexcept {
    hand_back_pages(p, n * sizeof(T));
    ::operator delete(p);
  }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }

  template <class U>
  bool operator==(const PageAllocator<U>&) const noexcept {
    return true;
  }
};

// A vector whose pages go back to the system with it.
template <class T>
using PageVector = std::vector<T, PageAllocator<T>>;

}  // namespace tamber::coverage
