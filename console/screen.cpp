#include "console/screen.h"

#include <algorithm>

namespace console {

Screen::Screen() { clear(); }

void Screen::clear() {
  cells_.fill(Cell{' ', attribute_});
  top_ = 0;
  row_ = 1;
  column_ = 1;
  pending_ = false;
  mark_changed();
  if (observers_.any) tell_cleared();
}

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, rows);
  column_ = std::clamp(column, 1, columns);
  pending_ = false;
}

void Screen::locate_column(int column) { locate(row_, column); }

void Screen::scroll_up() {
  // The old row 1 becomes the new, blank row 24.
  top_ = top_ + 1 == scroll_rows ? 0 : top_ + 1;
  std::fill_n(&cells_[index(scroll_rows, 1)], columns, Cell{' ', attribute_});
  mark_changed();
  ++scrolls_;
}

void Screen::advance_row() {
  column_ = 1;
  pending_ = false;
  if (row_ >= scroll_rows) {
    // Row 25 is outside the text window: a line end there stays on it.
    if (row_ == scroll_rows) scroll_up();
    return;
  }
  ++row_;
}

void Screen::put_char(std::uint8_t glyph) {
  if (pending_) advance_row();
  cells_[index(row_, column_)] = Cell{glyph, attribute_};
  mark_changed();
  if (observers_.any) [[unlikely]]
    tell_glyph(glyph);
  if (column_ == columns) {
    pending_ = true;
  } else {
    ++column_;
  }
}

// A row's worth at a time: the cells, then one word to the observers.
void Screen::put_text(std::string_view text) {
  while (!text.empty()) {
    if (pending_) advance_row();
    const std::string_view run = text.substr(0, static_cast<std::size_t>(columns - column_ + 1));
    text.remove_prefix(run.size());
    const int first = column_;
    Cell* cell = &cells_[index(row_, first)];
    for (char c : run) *cell++ = Cell{static_cast<std::uint8_t>(c), attribute_};
    mark_changed();
    column_ = first + static_cast<int>(run.size());
    if (column_ > columns) {
      column_ = columns;
      pending_ = true;
    }
    if (observers_.any) [[unlikely]]
      tell_text(first, run);
  }
}

bool Screen::number_starts_next_row(std::size_t length) const {
  const int room = pending_ ? 0 : columns - column_ + 1;
  const bool at_first_column = column_ == 1 && !pending_;
  return static_cast<int>(length) > room && !at_first_column;
}

void Screen::put_number(std::string_view text) {
  if (number_starts_next_row(text.size())) advance_row();
  put_text(text);
}

void Screen::line_end() {
  advance_row();
  if (observers_.any) [[unlikely]]
    tell_line_end(false);
}

void Screen::output_line_end() {
  advance_row();
  if (observers_.any) [[unlikely]]
    tell_line_end(true);
}

void Screen::add_observer(ScreenObserver* observer) {
  if (observer == nullptr) return;
  observers_.list.push_back(observer);
  observers_.any = true;
}

void Screen::remove_observer(ScreenObserver* observer) {
  auto& list = observers_.list;
  if (observers_.telling > 0) {
    // The list is being walked: the place is emptied, and left out after.
    std::replace(list.begin(), list.end(), observer, static_cast<ScreenObserver*>(nullptr));
  } else {
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
  }
  // Emptied places do not count, so telling stops being attempted once the last observer is gone,
  // even during a walk.
  observers_.any = std::any_of(list.begin(), list.end(), [](const ScreenObserver* o) { return o != nullptr; });
}

namespace {

// Tells every observer on the list, by index, so that one removed meanwhile
// (its place emptied) is passed over; the emptied places go at the end.
template <class List, class Tell>
void tell_each(List& observers, Tell&& tell) {
  // One observer (the transcript of plain mode, or the printer echo) is
  // told directly: there is no walk that a removal could upset.
  if (observers.list.size() == 1) {
    if (ScreenObserver* only = observers.list[0]) tell(*only);
    return;
  }
  ++observers.telling;
  struct Done {
    List& observers;
    ~Done() {
      if (--observers.telling > 0) return;
      auto& list = observers.list;
      list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
  } done{observers};
  for (std::size_t i = 0; i < observers.list.size(); ++i) {
    if (ScreenObserver* observer = observers.list[i]) tell(*observer);
  }
}

}  // namespace

void Screen::tell_glyph(std::uint8_t glyph) {
  tell_each(observers_, [&](ScreenObserver& o) { o.glyph_written(row_, column_, glyph); });
}

void Screen::tell_text(int column, std::string_view glyphs) {
  tell_each(observers_, [&](ScreenObserver& o) { o.text_written(row_, column, glyphs); });
}

void Screen::tell_line_end(bool output_line) {
  tell_each(observers_, [&](ScreenObserver& o) {
    if (output_line) {
      o.output_line_ended();
    } else {
      o.line_ended();
    }
  });
}

void Screen::tell_cleared() {
  tell_each(observers_, [](ScreenObserver& o) { o.cleared(); });
}

void Screen::set_cell(int row, int column, Cell cell) {
  // The position is used as given, without the clamping of locate(), and no observer is told.
  cells_[index(row, column)] = cell;
  mark_changed();
}

std::string Screen::row_text(int row) const {
  std::string text(columns, ' ');
  for (int c = 1; c <= columns; ++c) text[c - 1] = static_cast<char>(at(row, c).glyph);
  return text;
}

}  // namespace console
