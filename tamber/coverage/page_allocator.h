#pragma once
// An allocator for the count's large tables: taken through operator new as
// usual, and when a table goes, the whole pages inside it are handed back
// to the system before it is freed, so that the memory comes back once the
// count is over, whatever the C library keeps in a thread's heap for later.
// Values are default-initialised when made: a table given a size without a
// value holds what was there until it is written.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace tamber::coverage {

template <class T>
struct PageAllocator {
  using value_type = T;

  PageAllocator() = default;
  template <class U>
  PageAllocator(const PageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }

  void deallocate(T* p, std::size_t n) noexcept {
    constexpr std::uintptr_t page = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + n * sizeof(T)) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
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
