/*
 * Keeps the accepted lines and tells whether a new one has four numbers in common with any of
 * them. The constructor picks the index by game size: partner words per group of three, one bit
 * per group of four, or else a hash set of packed groups. accept() writes the index that
 * shares_four() reads, so both must choose their branch alike.
 */
#include "tamber/system_store.h"

#include "six_number/groups_of_six.h"
#include "tamber/binomial.h"

namespace tamber {

namespace {

using six_number::quads_of_six;
using six_number::triples_of_six;
using Groups = six_number::GroupSet<std::uint64_t>;

constexpr std::uint64_t bit_set_limit = std::uint64_t{1} << 24;  // bits, 2 MiB

}  // namespace

// The largest n whose groups of four fit in the limit of 16777216 bits: C(143, 4) is 16701685 and
// C(144, 4) is 17178876, so the result is 143.
int SystemStore::largest_bit_set_game() {
  int n = 4;
  while (binomial(n + 1, 4) <= bit_set_limit) ++n;
  return n;
}

SystemStore::SystemStore(int game_size) {
  if (game_size >= 6 && game_size <= largest_bit_set_game()) {
    const auto n = static_cast<std::size_t>(game_size);
    if (game_size <= 63) {
      partners_.assign(static_cast<std::size_t>(binomial(game_size, 3)), 0);
    } else {
      bits_.assign(static_cast<std::size_t>(binomial(game_size, 4)) / 64 + 1, 0);
    }
    binomial_.resize(n);
    // Row x holds C(x, 1) to C(x, 4); row 5 is 5, 10, 10, 5. The bit set limit keeps these values
    // well inside 32 bits.
    for (std::size_t x = 0; x < n; ++x)
      for (int k = 0; k < 4; ++k)
        binomial_[x][static_cast<std::size_t>(k)] =
            static_cast<std::uint32_t>(binomial(static_cast<long long>(x), k + 1));
  }
}

namespace {

// The groups of three of six sorted positions whose highest is at most the
// fifth: the lowest three of every group of four.
constexpr std::array<std::array<int, 3>, 10> lowest_threes = {{
    {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4}, {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}};

}  // namespace

bool SystemStore::shares_four(const Combination& s) const {
  if (!partners_.empty()) {
    const Parts parts = parts_of(s);
    std::uint64_t completing = 0;
    for (const auto& t : lowest_threes)
      completing |= partners_[std::size_t{parts[static_cast<std::size_t>(t[0])][0]} +
                              parts[static_cast<std::size_t>(t[1])][1] + parts[static_cast<std::size_t>(t[2])][2]];
    // A number that completes one of its groups of three is a fourth
    // number in common with a line (it is never one of the three).
    return (completing & held(s)) != 0;
  }
  if (!bits_.empty()) {
    const Parts parts = parts_of(s);
    for (const auto& q : quads_of_six) {
      const std::uint64_t r = rank(parts, q);
      if (bits_[r >> 6] & (std::uint64_t{1} << (r & 63))) return true;
    }
    return false;
  }
  return groups_.contains_any(s, quads_of_six);
}

// The list keeps the numbers in draw order; the index needs the same numbers ascending.
void SystemStore::accept(const Combination& drawn, const Combination& s) {
  accepted_store_.push_back(drawn);
  const Parts parts = uses_bit_set() ? parts_of(s) : Parts{};
  if (!partners_.empty()) {
    const std::uint64_t line = held(s);
    for (const auto& t : triples_of_six) {
      const std::size_t r = std::size_t{parts[static_cast<std::size_t>(t[0])][0]} +
                            parts[static_cast<std::size_t>(t[1])][1] + parts[static_cast<std::size_t>(t[2])][2];
      const std::uint64_t three = (std::uint64_t{1} << s[static_cast<std::size_t>(t[0])]) |
                                  (std::uint64_t{1} << s[static_cast<std::size_t>(t[1])]) |
                                  (std::uint64_t{1} << s[static_cast<std::size_t>(t[2])]);
      // Or-ed in, because several lines may contain the same three numbers. The three themselves
      // are masked out, or every candidate holding them would count as sharing four.
      partners_[r] |= line & ~three;
    }
    return;
  }
  for (const auto& q : quads_of_six) {
    if (!bits_.empty()) {
      const std::uint64_t r = rank(parts, q);
      bits_[r >> 6] |= std::uint64_t{1} << (r & 63);
    } else {
      groups_.insert(Groups::key_of(s, q));
    }
  }
}

}  // namespace tamber
