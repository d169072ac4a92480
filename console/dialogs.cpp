/*
 * Draws the shared screens and turns the run-again answer into control flow. enable_run_again
 * gives the console a handler that opens run_again_box; that box ends the program or throws
 * Restart, which run_with_restarts catches to call the restart point again. A Restart thrown
 * outside run_with_restarts finds no handler here.
 */
#include "console/dialogs.h"

#include <string>

#include "console/layout.h"

namespace console {

namespace {

// One text row of a box: the left wall, the text in reverse video from the
// next column, the right wall; the line is ended when asked.
void box_text_row(Console& console, int row, int left, int right, std::string_view text, bool end_line) {
  print_at(console, row, left, std::string(1, glyph_vertical));
  console.locate(row, left + 1);
  console.set_colours(0, 7);
  console.print(text);
  // The right wall has its own column, so a text of another length than the box's inner width
  // cannot shift it.
  console.locate(row, right);
  console.set_colours(7, 0);
  console.print(std::string(1, glyph_vertical));
  if (end_line) console.end_line();
}

void draw_narrow_box(Console& console) {
  console.locate(22, 45);
  console.print_line(box_edge(glyph_top_left, 30, glyph_top_right));
  box_text_row(console, 23, 45, 76, " RUN THE PROGRAM FOR ANOTHER  ", false);
  box_text_row(console, 24, 45, 76, "  SET OF NUMBERS (Yes/No) ?   ", true);
  // The line end on row 24 has scrolled the box up one row, so the bottom edge goes to row 24
  // again, right under the text.
  console.locate(24, 45);
  console.print_line(box_edge(glyph_bottom_left, 30, glyph_bottom_right));
}

void draw_wide_box(Console& console, int row1, int row2, int row3) {
  console.locate(row1, 10);
  console.print_line(box_edge(glyph_top_left, 60, glyph_top_right));
  box_text_row(console, row2, 10, 71, "       RUN THE PROGRAM FOR ANOTHER SET OF NUMBERS (Yes/No) ?", true);
  console.locate(row3, 10);
  console.print_line(box_edge(glyph_bottom_left, 60, glyph_bottom_right));
}

void draw_box(Console& console, BoxLayout layout) {
  switch (layout) {
    case BoxLayout::narrow: draw_narrow_box(console); break;
    case BoxLayout::wide_scrolling: draw_wide_box(console, 23, 24, 24); break;
    case BoxLayout::wide_fixed: draw_wide_box(console, 21, 22, 23); break;
  }
}

}  // namespace

std::string box_edge(char left, int inner, char right) {
  std::string line(1, left);
  // `inner` must not be negative: the cast would turn it into a huge count and append would throw.
  line.append(static_cast<std::size_t>(inner), glyph_horizontal);
  line += right;
  return line;
}

void draw_title_frame(Console& console) {
  console.locate(1, 1);
  console.print_line(box_edge(glyph_top_left, 78, glyph_top_right));
  const std::string side(1, glyph_vertical);
  for (int i = 0; i < 21; ++i) {
    console.print(side);
    // No line end follows the right wall: the loop relies on a glyph in column 80 carrying the
    // cursor to the next row.
    console.locate_column(80);
    console.print(side);
  }
  console.print_line(box_edge(glyph_bottom_left, 78, glyph_bottom_right));
}

void start_sequence(Console& console, RunAgain enable_first) {
  enable_run_again(console, enable_first);
  start_sequence(console);
}

void start_sequence(Console& console) {
  console.clear_screen();
  console.play(std::string(first_music) + std::string(second_music));
  draw_title_frame(console);
}

void enable_run_again(Console& console, RunAgain box) {
  // The box is captured by value because the handler outlives this call; the console is captured
  // by reference and must outlive the handler.
  console.enable_f10([&console, box] { run_again_box(console, box); });
}

void run_again_box(Console& console, RunAgain box) {
  // Also when a program opens the box itself, F10 is no answer here.
  const Console::F10Suspension suspension(console);
  draw_box(console, box.layout);
  const bool again = yes_no_prompt(console, second_music, [&] { draw_box(console, box.layout); });
  // The code below counts on end() not returning; otherwise No would go on to the restart like
  // Yes.
  if (!again) console.end();
  // An F10 pressed while the box waited opens it again once the restart
  // point has drawn its screen and enabled the event, not before.
  console.keep_f10_suspended();
  if (box.clear_on_yes) console.clear_screen();
  // Unwinds whatever the program was doing when the box opened, running destructors on the way.
  throw Restart{};
}

bool yes_no_prompt(Console& console, std::string_view music, const std::function<void()>& redraw) {
  for (;;) {
    // Repeated in every round, so that a key typed during the music does not count as the next
    // answer.
    console.discard_keys();
    const KeyEvent key = console.read_key();
    if (key.kind == KeyEvent::Kind::character) {
      if (key.code == 'n' || key.code == 'N') return false;
      if (key.code == 'y' || key.code == 'Y') return true;
    }
    // Keys that are not characters, such as the arrows, also count as wrong and land here.
    console.play(music);
    redraw();
  }
}

bool yes_no_question_at(Console& console, int row, int column, std::string_view question, std::string_view music) {
  const auto ask = [&] { print_line_at(console, row, column, question); };
  ask();
  return yes_no_prompt(console, music, ask);
}

void key_pause(Console& console) {
  console.discard_keys();
  console.read_key();
}

void key_pause_key_first(Console& console) {
  // A key typed ahead ends this pause at once, unlike in key_pause, which drops such keys first.
  console.read_key();
  console.discard_keys();
}

void date_header(Console& console, bool second_empty_line) {
  console.clear_screen();
  console.end_line();
  console.print(" TODAY, ");
  console.print_line(console.date());
  if (second_empty_line) console.end_line();
}

void run_with_restarts(const std::function<void()>& opening, const std::function<void()>& from_restart_point) {
  try {
    opening();
    from_restart_point();
    return;
  } catch (const Restart&) {
  }
  // The opening is not repeated. Looping outside the catch block lets each Restart be fully
  // handled before the next run; other exceptions pass through to the caller.
  for (;;) {
    try {
      from_restart_point();
      return;
    } catch (const Restart&) {
    }
  }
}

}  // namespace console
