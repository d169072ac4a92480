/*
 * Loads the table of past drawings and reduces one drawing to the sorted, distinct numbers that a
 * game of a given size can hold.
 */
#include "six_number/past_drawings.h"

#include "console/layout.h"
#include "drawings/console_load_host.h"

namespace six_number {

drawings::DrawingsTable load_past_drawings(console::Console& console, int drawings_used, int row, int column) {
  drawings::DrawingsTable table = drawings::allocate_drawings_table(drawing_numbers, drawings_used);
  console.clear_screen();
  console::print_line_at(console, row, column, "RETRIEVING DATA...");
  drawings::ConsoleLoadHost host(console);
  drawings::load_drawings_table(host, "DATA", table);
  return table;
}

InGameNumbers::InGameNumbers(const drawings::DrawingsTable& table, int drawing, int game_size) {
  for (int position = 1; position <= table.positions(); ++position) {
    const std::int16_t value = table.at(drawing, position);
    if (value < 1 || value > game_size) continue;
    // Insert in order, once.
    std::size_t at = count_;
    while (at > 0 && numbers_[at - 1] > value) --at;
    // With game_size 40, the drawing 11, 3, 45, 11 ends as 3, 11: 45 is out of range and the
    // second 11 stops here.
    if (at > 0 && numbers_[at - 1] == value) continue;
    // Shifting from the top down copies each number before it is overwritten.
    for (std::size_t i = count_; i > at; --i) numbers_[i] = numbers_[i - 1];
    numbers_[at] = value;
    ++count_;
  }
}

}  // namespace six_number
