/*
 * Joins each cursor move with the print that depends on it, so that text, tables of rows and
 * number questions land at a given place.
 */
#include "console/layout.h"

namespace console {

void print_at(Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  console.print(text);
}

void print_line_at(Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  console.print_line(text);
}

void print_rows(Console& console, int column, std::span<const TextRow> rows) {
  for (const TextRow& row : rows) print_line_at(console, row.row, column, row.text);
}

std::int16_t ask_integer_at(Console& console, int row, int column, std::string_view text) {
  print_at(console, row, column, text);
  return console.read_integer();
}

void print_combination(Console& console, std::span<const std::int16_t> numbers, std::int64_t running_number) {
  // Each number brings its own sign place and blank: 5 and 12 with running number 3 print as " 5
  // 12  ( 3 )".
  for (const std::int16_t number : numbers) console.print_integer(number);
  console.print(" (");
  console.print_integer(running_number);
  console.print_line(")");
}

}  // namespace console
