#pragma once
// Printing at a place on the screen, the help screens that are tables of
// rows and texts, a number question at a place, and the numbered
// combination line that the generators print.

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"

namespace console {

// Move the cursor to the row and column and print the text; the line is
// left open.
void print_at(Console& console, int row, int column, std::string_view text);
// The same, then the line is ended.
void print_line_at(Console& console, int row, int column, std::string_view text);

// One row of a help screen.
struct TextRow {
  int row;
  std::string_view text;
};
// Every text at its row, all from one column, each line ended.
void print_rows(Console& console, int column, std::span<const TextRow> rows);

// A number question at a place: the text without a line end, then the
// number entry, whose "? " follows the text at once.
std::int16_t ask_integer_at(Console& console, int row, int column, std::string_view text);

// One output line: each number in the integer format, " (", the running
// number in the same format, ")" and a line end. The running number is
// wide, so that it keeps counting in runs of any length.
void print_combination(Console& console, std::span<const std::int16_t> numbers, std::int64_t running_number);

}  // namespace console
