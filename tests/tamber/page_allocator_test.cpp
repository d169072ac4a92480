#include "tamber/coverage/page_allocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// A block from the middle of page 1 to the middle of page 6 of eight pages
// of the system's size: pages 2 to 5 go back and read as zeros, the rest
// keeps what was written. A page size other than the system's misses them
// all (madvise refuses a range not aligned to its pages, and a larger size
// finds no whole page in the block).
TEST(TamberPageAllocator, HandsBackTheWholePagesInsideABlock) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t size = 8 * page;
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapped);
  std::memset(bytes, 0xA5, size);
  tamber::coverage::hand_back_pages(bytes + page + page / 2, 5 * page);
  std::size_t wrong = 0, first_wrong = size;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char expected = i >= 2 * page && i < 6 * page ? 0 : 0xA5;
    if (bytes[i] != expected && wrong++ == 0) first_wrong = i;
  }
  EXPECT_EQ(wrong, 0u) << "first at byte " << first_wrong << " (pages of " << page << " bytes)";
  ::munmap(mapped, size);
}

}  // namespace
