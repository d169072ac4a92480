#include "tamber/system_store.h"

#include "tamber/groups.h"

namespace tamber {

namespace {

constexpr std::uint64_t bit_set_limit = std::uint64_t{1} << 24;  // bits, 2 MiB

std::uint64_t choose(std::uint64_t n, std::uint64_t k) {
  if (k > n) return 0;
  std::uint64_t r = 1;
  for (std::uint64_t i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

}  // namespace

int SystemStore::largest_bit_set_game() {
  int n = 4;
  while (choose(static_cast<std::uint64_t>(n + 1), 4) <= bit_set_limit) ++n;
  return n;
}

SystemStore::SystemStore(int game_size) {
  if (game_size >= 6 && game_size <= largest_bit_set_game()) {
    const auto n = static_cast<std::uint64_t>(game_size);
    bits_.assign(choose(n, 4) / 64 + 1, 0);
    binomial_.resize(n);
    for (std::uint64_t x = 0; x < n; ++x)
      for (std::size_t k = 0; k < 4; ++k) binomial_[x][k] = static_cast<std::uint32_t>(choose(x, k + 1));
  }
}

bool SystemStore::shares_four(const Candidate& s) const {
  if (!bits_.empty()) {
    const Parts parts = parts_of(s);
    for (const auto& q : quads_of_six) {
      const std::uint64_t r = rank(parts, q);
      if (bits_[r >> 6] & (std::uint64_t{1} << (r & 63))) return true;
    }
    return false;
  }
  if (groups_.empty()) return false;
  for (const auto& q : quads_of_six) {
    const std::int16_t group[] = {s[static_cast<std::size_t>(q[0])], s[static_cast<std::size_t>(q[1])],
                                  s[static_cast<std::size_t>(q[2])], s[static_cast<std::size_t>(q[3])]};
    if (groups_.contains(GroupSet<std::uint64_t>::key_of(group))) return true;
  }
  return false;
}

void SystemStore::accept(const Candidate& drawn, const Candidate& s) {
  accepted_store_.push_back(drawn);
  const Parts parts = bits_.empty() ? Parts{} : parts_of(s);
  for (const auto& q : quads_of_six) {
    if (!bits_.empty()) {
      const std::uint64_t r = rank(parts, q);
      bits_[r >> 6] |= std::uint64_t{1} << (r & 63);
    } else {
      const std::int16_t group[] = {s[static_cast<std::size_t>(q[0])], s[static_cast<std::size_t>(q[1])],
                                    s[static_cast<std::size_t>(q[2])], s[static_cast<std::size_t>(q[3])]};
      groups_.insert(GroupSet<std::uint64_t>::key_of(group));
    }
  }
}

}  // namespace tamber
