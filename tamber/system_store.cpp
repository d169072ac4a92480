#include "tamber/system_store.h"

#include <algorithm>

#include "tamber/binomial.h"

namespace tamber {

std::size_t SystemStore::most_lines(int game_size) {
  const unsigned __int128 by_groups = binomial(game_size, 4) / 15;
  const unsigned __int128 by_period = (static_cast<unsigned __int128>(1) << 24) / 6;
  return static_cast<std::size_t>(std::min(by_groups, by_period));
}

SystemStore::Index SystemStore::index_for(int game_size) {
  if (game_size <= TripleWords::largest_game) return Index(std::in_place_type<TripleWords>, game_size);
  if (game_size <= QuadBits::largest_game) return Index(std::in_place_type<QuadBits>, game_size);
  if (binomial(game_size, 4) <= static_cast<unsigned __int128>(1) << QuadHash<std::uint32_t>::most_rank_bits)
    return Index(std::in_place_type<QuadHash<std::uint32_t>>, game_size);
  return Index(std::in_place_type<QuadHash<std::uint64_t>>, game_size);
}

SystemStore::SystemStore(int game_size) : index_(index_for(game_size)) {
  // Reserved, not touched: the memory comes as lines are kept.
  accepted_store_.reserve(most_lines(game_size));
}

}  // namespace tamber
