#pragma once
// The screens and dialogs all programs share: start sequence, title frame,
// yes/no key prompt, key pauses, the run-again box and the restart, the date
// header.

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

inline constexpr std::string_view first_music = "T180 O2 P2 P8 L8 GGG L2 E-";
inline constexpr std::string_view second_music = "P24 P8 L8 FFF L2 D";

enum class BoxLayout {
  narrow,          // two text rows from row 22, column 45; scrolls two rows
  wide_scrolling,  // rows 23, 24, 24 from column 10; scrolls two rows
  wide_fixed,      // rows 21, 22, 23 from column 10; nothing scrolls
};

struct RunAgain {
  BoxLayout layout = BoxLayout::narrow;
  // The restart point of some programs does not clear the screen; the box
  // clears it on Yes for them.
  bool clear_on_yes = false;
};

// Clear, play the opening tune, draw the title frame.
void start_sequence(Console& console);
// The same with the run-again box enabled first.
void start_sequence(Console& console, RunAgain enable_first);
void draw_title_frame(Console& console);
// A box edge: the left corner, `inner` horizontal glyphs, the right corner.
std::string box_edge(char left, int inner, char right);
// Names the run-again box as the F10 handler and enables the event.
void enable_run_again(Console& console, RunAgain box);
// The run-again box itself: No ends the program, Yes throws Restart.
void run_again_box(Console& console, RunAgain box);

// Yes/no key prompt after the caller's question: true for y/Y, false for
// n/N; a wrong key plays the music and calls redraw, then asks again.
bool yes_no_prompt(Console& console, std::string_view music, const std::function<void()>& redraw);

// The question at its place (the line ended), then the yes/no key prompt;
// a wrong key plays the music and asks the question again at its place.
bool yes_no_question_at(Console& console, int row, int column, std::string_view question, std::string_view music);

// Key pause: discard pending keys, then wait for any key.
void key_pause(Console& console);
// The opposite order: wait for a key, then discard the keys still pending.
void key_pause_key_first(Console& console);

// Clear, an empty row 1, " TODAY, " and the date; optionally one more line.
void date_header(Console& console, bool second_empty_line);

// Runs the opening (start sequence, help screens, data-file question) and
// then the restart point; a Restart anywhere, the opening included, goes on
// at the restart point.
void run_with_restarts(const std::function<void()>& opening, const std::function<void()>& from_restart_point);

}  // namespace console
