#pragma once
// The 25 x 80 text screen as the programs see it: cells, colours, cursor and
// the rules of the console for printing, line ends, scrolling and number
// fitting. Pure: the terminal only mirrors it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// A cell attribute in the PC form: background in the high nibble, foreground
// in the low one. Only the two pairs below occur.
using Attribute = std::uint8_t;
inline constexpr Attribute normal_colours = 0x07;   // light grey on black
inline constexpr Attribute reverse_colours = 0x70;  // black on light grey
constexpr Attribute make_attribute(int foreground, int background) {
  return static_cast<Attribute>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

// Code page 437 box glyphs.
inline constexpr char glyph_top_left = static_cast<char>(201);
inline constexpr char glyph_top_right = static_cast<char>(187);
inline constexpr char glyph_bottom_left = static_cast<char>(200);
inline constexpr char glyph_bottom_right = static_cast<char>(188);
inline constexpr char glyph_horizontal = static_cast<char>(205);
inline constexpr char glyph_vertical = static_cast<char>(186);

// Told of every character as it lands in its cell and of every line end and
// clear, in the order they happen: a stream of what is printed, for output
// that is not a screen (a pipe, a file, the printer).
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void glyph_written(int row, int column, std::uint8_t glyph) = 0;
  // A run of glyphs written on one row from `column` on: by default, each
  // glyph told on its own.
  virtual void text_written(int row, int column, std::string_view glyphs) {
    for (char glyph : glyphs) glyph_written(row, column++, static_cast<std::uint8_t>(glyph));
  }
  virtual void line_ended() = 0;
  // The end of a line of the program's output (a combination): a line even
  // when nothing stands on it.
  virtual void output_line_ended() { line_ended(); }
  virtual void cleared() = 0;
};

struct Cell {
  std::uint8_t glyph = ' ';  // code page 437
  Attribute attribute = normal_colours;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int rows = 25;
  static constexpr int columns = 80;
  static constexpr int scroll_rows = 24;  // rows 1 to 24 scroll; row 25 is never used

  Screen();

  // Blank every cell in the current colours; cursor to row 1, column 1.
  void clear();
  // Cursor to row and column (1-based); leaves any pending state.
  void locate(int row, int column);
  void locate_column(int column);
  void set_attribute(Attribute attribute) { attribute_ = attribute; }
  Attribute attribute() const { return attribute_; }

  // Text in code page 437; wraps at column 80 character by character.
  void put_text(std::string_view text);
  void put_char(std::uint8_t glyph);
  // A formatted number: when it does not fit in the rest of the row and the
  // cursor is not in column 1, it starts on the next row.
  void put_number(std::string_view text);
  // Whether put_number would start the next row for a text of this length.
  bool number_starts_next_row(std::size_t length) const;
  // Line end: to column 1 of the next row; on row 24 the rows 1 to 24 scroll.
  void line_end();
  // The same at the end of a line of the program's output (see
  // ScreenObserver::output_line_ended).
  void output_line_end();

  int row() const { return row_; }
  int column() const { return column_; }
  // True after a character was written in column 80: the cursor is logically
  // past the row and the next character goes to the next row first.
  bool pending() const { return pending_; }

  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  void set_cell(int row, int column, Cell cell);
  // One row as text (code page 437 bytes), trailing blanks kept.
  std::string row_text(int row) const;

  // A counter that changes with every modification, so that a display can
  // tell cheaply whether anything needs drawing.
  std::uint64_t version() const { return version_; }
  // How often rows 1 to 24 have scrolled.
  std::uint64_t scroll_count() const { return scrolls_; }

  // Observers are told in the order they were added; there are none by
  // default. One stays on the list until it is removed, and one may be
  // removed while the screen tells it something (a printer that fails at a
  // line end stops its echo there).
  void add_observer(ScreenObserver* observer);
  void remove_observer(ScreenObserver* observer);

 private:
  // Rows 1 to 24 are kept as a ring, so that a scroll moves no cells: row r
  // is stored at place (r - 1 + top_) mod 24 of cells_; row 25 stays last.
  int index(int row, int column) const {
    int place = row - 1;
    if (row <= scroll_rows) {
      place += top_;
      if (place >= scroll_rows) place -= scroll_rows;
    }
    return place * columns + (column - 1);
  }
  void advance_row();  // down one row, scrolling rows 1-24 on row 24
  void scroll_up();
  void mark_changed() { ++version_; }
  void tell_glyph(std::uint8_t glyph);
  void tell_text(int column, std::string_view glyphs);
  void tell_line_end(bool output_line);
  void tell_cleared();

  std::array<Cell, rows * columns> cells_{};
  int top_ = 0;  // the place of row 1
  int row_ = 1;
  int column_ = 1;
  bool pending_ = false;
  Attribute attribute_ = normal_colours;
  std::uint64_t version_ = 0;
  std::uint64_t scrolls_ = 0;
  // A copy of a screen has no observers of its own; an assigned screen keeps
  // those it had.
  struct Observers {
    std::vector<ScreenObserver*> list;  // null where one was removed while telling
    bool any = false;                   // one at least on the list
    int telling = 0;                    // depth of the telling under way
    Observers() = default;
    Observers(const Observers&) {}
    Observers& operator=(const Observers&) { return *this; }
  } observers_;
};

}  // namespace console
