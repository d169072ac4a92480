#include "dorvan/digit_filters.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace dorvan {

namespace {

using DigitMask = std::uint16_t;

// A table entry as a digit bit; numbers outside 0 to 9 (the file may hold
// any 16-bit number) equal no digit and give no bit.
DigitMask digit_bit(std::int16_t value) {
  return value >= 0 && value <= 9 ? static_cast<DigitMask>(1u << value) : DigitMask{0};
}

bool is_digit(std::int16_t value) { return value >= 0 && value <= 9; }

int combination_index(int d1, int d2, int d3) { return d1 * 100 + d2 * 10 + d3; }

// Marks every combination a b c with a in `first`, b in `second` and c in
// `third`.
void mark_product(CombinationSet& set, DigitMask first, DigitMask second, DigitMask third) {
  for (unsigned as = first; as != 0; as &= as - 1) {
    const int a = std::countr_zero(as);
    for (unsigned bs = second; bs != 0; bs &= bs - 1) {
      const int b = std::countr_zero(bs);
      for (unsigned cs = third; cs != 0; cs &= cs - 1) {
        set.insert(combination_index(a, b, std::countr_zero(cs)));
      }
    }
  }
}

// The synchronism filter of one block table: per block, the digits of each
// column of the block.
void mark_blocks(CombinationSet& set, const drawings::BlockTable& blocks) {
  for (int b = 1; b <= blocks.count(); ++b) {
    std::array<DigitMask, 3> columns{};
    for (int j = 1; j <= blocks.block_size(); ++j) {
      for (int p = 1; p <= 3; ++p) columns[p - 1] |= digit_bit(blocks.at(b, j, p));
    }
    mark_product(set, columns[0], columns[1], columns[2]);
  }
}

}  // namespace

DigitFilters::DigitFilters(const FilterParameters& parameters, const drawings::DrawingsTable& drawings,
                           const drawings::BlockTable& threes, const drawings::BlockTable& twos) {
  // Only the drawings actually loaded take part: rows 1 to total_drawings,
  // and never beyond the rows the table has.
  const int loaded = std::clamp<int>(std::min<int>(parameters.total_drawings, drawings.count()), 0, 32767);
  if (loaded > 0 && drawings.positions() < 3) {
    throw std::invalid_argument("the three-digit drawings table needs three columns");
  }
  const auto depth = [loaded](std::int16_t answer) { return std::clamp<int>(answer, 0, loaded); };
  const auto digit = [&drawings](int row, int position) { return drawings.at(row, position); };

  // Filters 1 and 2.
  const int vertical = depth(parameters.vertical_depth);
  for (int i = 1; i <= vertical; ++i) {
    for (int p = 1; p <= 3; ++p) column_rejects_[p - 1] |= digit_bit(digit(i, p));
  }
  const int every_digit = depth(parameters.every_digit_depth);
  DigitMask seen_anywhere = 0;
  for (int i = 1; i <= every_digit; ++i) {
    for (int p = 1; p <= 3; ++p) seen_anywhere |= digit_bit(digit(i, p));
  }
  for (DigitMask& mask : column_rejects_) mask |= seen_anywhere;

  // Filter 3: a drawing whose digits form the set S rejects every combination
  // of S x S x S. Drawings with the same set mark the same combinations.
  const int no_repeat = depth(parameters.no_repeat_depth);
  std::array<bool, 1024> sets_marked{};
  for (int i = 1; i <= no_repeat; ++i) {
    const DigitMask set = digit_bit(digit(i, 1)) | digit_bit(digit(i, 2)) | digit_bit(digit(i, 3));
    if (set == 0 || sets_marked[set]) continue;
    sets_marked[set] = true;
    mark_product(no_repeat_, set, set, set);
  }

  // Filter 4: scanning from drawing 1 keeps the first drawing of each pair.
  first_front_pair_.fill(no_drawing);
  first_back_pair_.fill(no_drawing);
  const int front_back = depth(parameters.front_back_depth);
  for (int i = front_back; i >= 1; --i) {
    const std::int16_t t1 = digit(i, 1), t2 = digit(i, 2), t3 = digit(i, 3);
    if (!is_digit(t2)) continue;
    if (is_digit(t1)) first_front_pair_[static_cast<std::size_t>(t1 * 10 + t2)] = static_cast<std::int16_t>(i);
    if (is_digit(t3)) first_back_pair_[static_cast<std::size_t>(t2 * 10 + t3)] = static_cast<std::int16_t>(i);
  }

  // Filter 5.
  for (int i = 1; i <= loaded; ++i) {
    const std::int16_t t1 = digit(i, 1), t2 = digit(i, 2), t3 = digit(i, 3);
    if (is_digit(t1) && is_digit(t2) && is_digit(t3)) {
      straight_.insert(combination_index(t1, t2, t3));
    }
  }

  // Filter 6.
  const int double_column = depth(parameters.double_column_depth);
  for (int i = 1; i <= double_column; ++i) {
    for (int p = 1; p <= 3; ++p) double_column_[p - 1] |= digit_bit(digit(i, p));
  }

  // Filters 7 and 8: both reject only the candidate itself, so one set serves.
  mark_blocks(synchronism_, threes);
  mark_blocks(synchronism_, twos);
}

Verdict DigitFilters::judge_third_digit(int d1, int d2, int d3) const {
  // Filters 1 and 2 on the third digit, then filter 3.
  if (has_digit(column_rejects_[2], d3)) return Verdict::reject;
  const int combination = combination_index(d1, d2, d3);
  if (no_repeat_.contains(combination)) return Verdict::reject;

  // Filter 4: drawing by drawing, the front pair before the back pair, so a
  // front pair wins when its drawing is not later than the first back pair's.
  const std::int16_t front = first_front_pair_[static_cast<std::size_t>(d1 * 10 + d2)];
  const std::int16_t back = first_back_pair_[static_cast<std::size_t>(d2 * 10 + d3)];
  if (front != no_drawing && front <= back) return Verdict::reject_group;
  if (back != no_drawing) return Verdict::reject;

  // Filter 5.
  if (straight_.contains(combination)) return Verdict::reject;

  // Filter 6: the first alternative is tested before the second.
  if (has_digit(double_column_[0], d1) && has_digit(double_column_[1], d2)) return Verdict::reject_group;
  if (has_digit(double_column_[1], d2) && has_digit(double_column_[2], d3)) return Verdict::reject;

  // Filters 7 and 8.
  if (synchronism_.contains(combination)) return Verdict::reject;
  return Verdict::accept;
}

}  // namespace dorvan
