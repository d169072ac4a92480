#include "six_number/past_drawings.h"

#include "console/layout.h"

namespace six_number {

console::DrawingsTable load_past_drawings(console::Console& console, int drawings_used, int row, int column) {
  console::DrawingsTable table = console::allocate_drawings_table(6, drawings_used);
  console.clear_screen();
  console::print_line_at(console, row, column, "RETRIEVING DATA...");
  console::load_drawings_table(console, "DATA", table);
  return table;
}

}  // namespace six_number
