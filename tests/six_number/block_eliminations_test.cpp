#include "six_number/block_eliminations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "six_number/group_index.h"
#include "testkit/drawings_table.h"

namespace {

using six_number::BlockEliminations;
using six_number::Combination;
using six_number::EliminationBlocks;
using six_number::RowRange;
using Row = std::array<std::int16_t, 6>;

// Straight from the rule: some row of block k holds at least k of the
// candidate's numbers (a value counted once, values outside the game never).
bool rejected_by_counting(const std::vector<Row>& rows, int game_size, const EliminationBlocks& blocks,
                          const Combination& candidate) {
  for (int k = 1; k <= 5; ++k)
    for (int row = blocks[static_cast<std::size_t>(k - 1)].first; row <= blocks[static_cast<std::size_t>(k - 1)].last;
         ++row) {
      if (row == 0) continue;  // all zeros
      std::set<int> values;
      for (const std::int16_t v : rows[static_cast<std::size_t>(row - 1)])
        if (v >= 1 && v <= game_size) values.insert(v);
      int common = 0;
      for (const std::int16_t n : candidate) common += values.count(n) ? 1 : 0;
      if (common >= k) return true;
    }
  return false;
}

// The largest game whose groups of `size` fit a bit set.
template <int size>
int largest_bit_set_game() {
  int n = size;
  while (six_number::GroupIndex<size>::Bits::fits(n + 1)) ++n;
  return n;
}

// Every representation (the words of small games, bit sets, hash sets; on
// both sides of each limit) decides as the count of numbers in common, for
// random rows with values outside the game and held twice, random blocks
// that overlap or start at row 0, and candidates that take two to five
// numbers of a row.
TEST(BlockEliminations, DecideAsTheCountOfNumbersInCommon) {
  std::vector<int> games{6, 7, 49, 63, 64, 200, 32767};
  for (const int n :
       {largest_bit_set_game<2>(), largest_bit_set_game<3>(), largest_bit_set_game<4>(), largest_bit_set_game<5>()}) {
    games.push_back(n);
    games.push_back(n + 1);
  }
  std::mt19937 rng(19);
  for (const int game_size : games) {
    const auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int round = 0; round < 4; ++round) {
      const int count = number(1, 80);
      std::vector<Row> rows(static_cast<std::size_t>(count));
      for (Row& row : rows)
        for (std::int16_t& v : row)
          v = static_cast<std::int16_t>(number(0, 9) == 0 ? number(-3, 2) : number(1, game_size));
      rows[0][1] = rows[0][0];  // a value held twice
      EliminationBlocks blocks;
      for (RowRange& block : blocks) {
        const int first = number(0, count);
        block = {first, number(0, 3) == 0 ? first - 1 : number(first, count)};
      }
      const drawings::DrawingsTable table = testkit::drawings_table(rows);
      const BlockEliminations eliminations(game_size, table, blocks);
      int rejected = 0;
      for (int i = 0; i < 1500; ++i) {
        Combination c{};
        std::size_t k = 0;
        if (i % 2 == 0) {
          const Row& row = rows[static_cast<std::size_t>(number(0, count - 1))];
          const auto take = static_cast<std::size_t>(number(2, 5));
          for (const std::int16_t v : row)
            if (k < take && v >= 1 && v <= game_size &&
                std::find(c.begin(), c.begin() + static_cast<long>(k), v) == c.begin() + static_cast<long>(k))
              c[k++] = v;
        }
        while (k < 6) {
          const auto v = static_cast<std::int16_t>(number(1, game_size));
          if (std::find(c.begin(), c.begin() + static_cast<long>(k), v) == c.begin() + static_cast<long>(k)) c[k++] = v;
        }
        std::shuffle(c.begin(), c.end(), rng);
        const bool expected = rejected_by_counting(rows, game_size, blocks, c);
        rejected += expected;
        ASSERT_EQ(eliminations.rejects(c), expected)
            << "game " << game_size << " round " << round << " candidate " << i;
      }
      if (round == 0) {
        EXPECT_GT(rejected, 0) << "game " << game_size;
      }
    }
  }
}

// A row that holds just the block's count of numbers of the game (the rest
// beyond it, or held twice) rejects the candidate holding them all, and
// none that misses one of them; in a small game (the words of partners)
// and in larger ones (bit sets, hash sets).
TEST(BlockEliminations, ARowWithJustTheBlocksCountOfNumbersInTheGame) {
  struct Case {
    int game_size, block;  // block: 1 the numbers, 2 pairs, ... 5 groups of five
    Row row;
    Combination candidate;
    bool rejected;
  } cases[] = {
      {10, 1, {3, 20, 30, 40, 45, 0}, {1, 3, 5, 7, 9, 10}, true},
      {10, 1, {3, 20, 30, 40, 45, 0}, {1, 2, 5, 7, 9, 10}, false},
      {10, 2, {3, 7, 20, 30, 40, 45}, {1, 3, 5, 7, 9, 10}, true},
      {10, 2, {3, 7, 20, 30, 40, 45}, {1, 3, 5, 6, 9, 10}, false},
      {10, 2, {3, 3, 20, 30, 40, 45}, {1, 3, 5, 7, 9, 10}, false},  // 3 counts once
      {10, 3, {9, 3, 7, 30, -1, 0}, {10, 9, 7, 5, 3, 1}, true},
      {10, 3, {9, 3, 7, 30, -1, 0}, {1, 3, 5, 7, 8, 10}, false},
      {10, 4, {1, 3, 7, 9, 40, 45}, {1, 3, 5, 7, 9, 10}, true},
      {10, 4, {1, 3, 7, 9, 40, 45}, {1, 3, 5, 7, 8, 10}, false},
      {10, 5, {1, 3, 5, 7, 9, 45}, {1, 3, 5, 7, 9, 10}, true},
      {10, 5, {1, 3, 5, 7, 9, 9}, {1, 3, 5, 7, 8, 10}, false},
      {100, 1, {3, 200, 300, 400, 450, 0}, {1, 3, 5, 7, 9, 10}, true},
      {100, 2, {3, 70, 200, 300, 400, 450}, {1, 3, 5, 70, 9, 10}, true},
      {100, 2, {3, 70, 200, 300, 400, 450}, {1, 3, 5, 71, 9, 10}, false},
      {100, 3, {3, 70, 99, 300, 400, 450}, {99, 3, 5, 70, 9, 10}, true},
      {100, 3, {3, 70, 99, 300, 400, 450}, {98, 3, 5, 70, 9, 10}, false},
      {500, 3, {3, 70, 499, 600, 700, 800}, {499, 3, 5, 70, 9, 10}, true},
      {500, 4, {3, 70, 499, 1, 700, 800}, {499, 3, 5, 70, 1, 10}, true},
      {500, 5, {3, 70, 499, 1, 5, 800}, {499, 3, 5, 70, 1, 10}, true},
      {500, 5, {3, 70, 499, 1, 5, 800}, {499, 3, 6, 70, 1, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("game " + std::to_string(c.game_size) + ", block " + std::to_string(c.block) + ", candidate " +
                 ::testing::PrintToString(c.candidate));
    EliminationBlocks blocks{{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}};
    blocks[static_cast<std::size_t>(c.block - 1)] = {1, 1};
    const drawings::DrawingsTable table = testkit::drawings_table({c.row});
    EXPECT_EQ(BlockEliminations(c.game_size, table, blocks).rejects(c.candidate), c.rejected);
    EXPECT_EQ(rejected_by_counting({c.row}, c.game_size, blocks, c.candidate), c.rejected);
  }
}

// The number block's numbers, barred in every game size; games of fewer
// than six numbers eliminate nothing.
TEST(BlockEliminations, BarredNumbersAndGamesWithoutCandidates) {
  const std::vector<Row> rows{{3, 3, 70, 0, -4, 9}};
  const drawings::DrawingsTable table = testkit::drawings_table(rows);
  const EliminationBlocks numbers_only{{{1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}};
  struct Case {
    int game_size, number;
    bool barred;
  } cases[] = {{49, 3, true},   {49, 9, true},    {49, 70, false}, {49, 4, false}, {100, 70, true},
               {100, 0, false}, {100, -4, false}, {5, 3, false},   {-49, 3, false}};
  for (const Case& c : cases) {
    const BlockEliminations eliminations(c.game_size, table, numbers_only);
    EXPECT_EQ(eliminations.bars(c.number), c.barred) << c.game_size << " " << c.number;
    EXPECT_EQ(eliminations.empty(), c.game_size < 6) << c.game_size;
  }
}

}  // namespace
