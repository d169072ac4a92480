#include "console/input_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace console {
namespace {

// How many keys are kept of a burst, in order, and whether the entry is
// told that some were refused: while the program works the rest are
// dropped quietly; a line entry holds far more and reports what it cannot.
TEST(InputQueue, KeysTypedAheadAreKeptUpToTheirBound) {
  struct Case {
    const char* name;
    bool in_entry;
    std::size_t typed;
    std::size_t kept;
    bool refused;
  };
  const Case cases[] = {
      {"while working, up to the bound", false, InputQueue::type_ahead_limit, InputQueue::type_ahead_limit, false},
      {"while working, beyond it", false, 1000, InputQueue::type_ahead_limit, false},
      {"in an entry, a paste", true, 1000, 1000, false},
      {"in an entry, beyond its bound", true, InputQueue::entry_type_ahead_limit + 5,
       InputQueue::entry_type_ahead_limit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputQueue queue;
    bool refused = false;
    {
      std::optional<InputQueue::LineEntry> entry;
      if (c.in_entry) entry.emplace(queue);
      for (std::size_t i = 0; i < c.typed; ++i) queue.add_key(KeyEvent::character(static_cast<std::uint8_t>(i % 256)));
      refused = queue.take_refusal();
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_FALSE(queue.take_refusal());  // told once
    std::size_t kept = 0;
    bool in_order = true;
    while (queue.has_key()) {
      in_order = in_order && queue.take_key() == KeyEvent::character(static_cast<std::uint8_t>(kept % 256));
      ++kept;
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(in_order);
  }
}

// Once the entry is over, the bound of a working program holds again.
TEST(InputQueue, TheEntryBoundEndsWithTheEntry) {
  InputQueue queue;
  { const InputQueue::LineEntry entry(queue); }
  for (int i = 0; i < 100; ++i) queue.add_key(KeyEvent::character('x'));
  EXPECT_FALSE(queue.take_refusal());
  std::size_t kept = 0;
  for (; queue.has_key(); ++kept) queue.take_key();
  EXPECT_EQ(kept, InputQueue::type_ahead_limit);
}

}  // namespace
}  // namespace console
