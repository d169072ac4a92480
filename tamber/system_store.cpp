/*
 * Picks the index of groups of four by game size, smallest games first, and builds it in place.
 */
#include "tamber/system_store.h"

#include "six_number/binomial.h"

namespace tamber {

SystemStore::Index SystemStore::index_for(int game_size) {
  if (game_size <= TripleWords::largest_game) return Index(std::in_place_type<TripleWords>, game_size);
  if (game_size <= QuadBits::largest_game) return Index(std::in_place_type<QuadBits>, game_size);
  // A 32-bit slot keeps 31 bits of a rank and the shard number up to 14 more, so 2^45 groups still
  // fit.
  if (six_number::binomial(game_size, 4) <= static_cast<unsigned __int128>(1)
                                                << QuadHash<std::uint32_t>::most_rank_bits)
    return Index(std::in_place_type<QuadHash<std::uint32_t>>, game_size);
  return Index(std::in_place_type<QuadHash<std::uint64_t>>, game_size);
}

SystemStore::SystemStore(int game_size) : index_(index_for(game_size)) {}

}  // namespace tamber
