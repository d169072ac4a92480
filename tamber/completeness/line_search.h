#pragma once
// The search for a line that could still be printed: six different numbers
// from 1 to game_size, their sum inside the window, passing the
// eliminations and sharing at most three numbers with every stored line.
// When there is none, nothing can ever be printed again, whatever the
// random source does.
//
// The sets are visited in increasing order, number by number. Every prefix
// keeps the word of the numbers that can no longer join it: numbers of the
// number block, partners of its numbers in forbidden pairs, completions of
// its pairs to forbidden groups of three, and completions of its groups of
// three to a group of four of a stored line. These only prune what would be
// rejected anyway; a complete set is then tested in full (eliminations and
// four-in-common), and the search stops at the first one that passes.
//
// Only games of up to 63 numbers (the words of the eliminations and the
// store) whose sets are few enough to be visited quickly are searched.

#include <bit>
#include <cstdint>

#include "six_number/binomial.h"
#include "six_number/combination.h"
#include "six_number/sum_window.h"
#include "tamber/eliminations.h"
#include "tamber/system_store.h"

namespace tamber {

class LineSearch {
 public:
  // Games up to this many sets of six are searched (40 numbers).
  static constexpr std::uint64_t most_sets = std::uint64_t{1} << 22;

  static bool searchable(int game_size) {
    if (game_size < 6 || game_size > Eliminations::largest_small_game) return false;
    return six_number::binomial(game_size, 6) <= most_sets;
  }

  // `searchable(game_size)`.
  LineSearch(int game_size, const Eliminations& eliminations, const SystemStore& store)
      : game_size_(game_size),
        window_(six_number::SumWindow::rounded_inwards(game_size)),
        eliminations_(eliminations),
        store_(store) {}

  // True when some set passes every test (it is then in `found()`);
  // `step()` is called every few thousand numbers tried.
  template <class Step>
  bool any_passes(Step&& step) {
    tried_ = 0;
    return extend(0, 0, eliminations_.banned_numbers(), step);
  }

  const Combination& found() const { return row_; }

 private:
  static constexpr std::uint64_t step_every = 4096;

  // Numbers row_[0..k) are chosen, adding up to `sum`; `banned` holds the
  // numbers that cannot join them.
  template <class Step>
  bool extend(int k, long sum, std::uint64_t banned, Step& step) {
    const int after = 5 - k;  // numbers still to come after this one
    const int first = k == 0 ? 1 : row_[static_cast<std::size_t>(k - 1)] + 1;
    for (int x = first; x <= game_size_ - after; ++x) {
      if (++tried_ % step_every == 0) step();
      // The smallest and the largest sums this choice can still reach.
      if (sum + (after + 1) * x + after * (after + 1) / 2 > window_.high) break;
      if (sum + x + after * game_size_ - after * (after - 1) / 2 < window_.low) continue;
      if ((banned >> x) & 1) continue;
      row_[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(x);
      if (k == 5) {
        if (!eliminations_.rejects(row_) && !store_.shares_four(row_)) return true;
        continue;
      }
      if (extend(k + 1, sum + x, banned | banned_with(k, x), step)) return true;
    }
    return false;
  }

  // The numbers that cannot join once x is the number at position k.
  std::uint64_t banned_with(int k, int x) const {
    std::uint64_t banned = eliminations_.banned_with(x);
    for (int i = 0; i < k; ++i) {
      const int a = row_[static_cast<std::size_t>(i)];
      banned |= eliminations_.banned_with(a, x);
      for (int j = i + 1; j < k; ++j) banned |= store_.fourth_numbers(a, row_[static_cast<std::size_t>(j)], x);
    }
    return banned;
  }

  int game_size_;
  six_number::SumWindow window_;
  const Eliminations& eliminations_;
  const SystemStore& store_;
  Combination row_{};
  std::uint64_t tried_ = 0;
};

}  // namespace tamber
