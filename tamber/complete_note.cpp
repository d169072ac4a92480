/*
 * Builds the notes for a run that can print no more, each padded with a space at both ends.
 */
#include "tamber/complete_note.h"

namespace tamber {

namespace {

// 1 gives "1 LINE", while 0 and 2 give "0 LINES" and "2 LINES".
std::string lines_text(std::int64_t lines) { return std::to_string(lines) + (lines == 1 ? " LINE" : " LINES"); }

}  // namespace

std::string counting_note(std::int64_t lines) {
  return " SYSTEM COMPLETE: " + lines_text(lines) + ", COUNTING THE DRAWS COVERED... ";
}

std::string share_note(std::int64_t lines, const std::string& share) {
  return " SYSTEM COMPLETE: " + lines_text(lines) + ", 4 OF 6 GUARANTEED FOR " + share + "% OF ALL DRAWS ";
}

std::string uncounted_note(std::int64_t lines, const std::string& why) {
  return " SYSTEM COMPLETE: " + lines_text(lines) + ", DRAWS COVERED NOT COUNTED (" + why + ") ";
}

// The size is not checked, so callers must pass one below six: 5 gives "HAS NO SIX DIFFERENT
// NUMBERS", 0 gives "HAS NO NUMBERS".
std::string too_few_numbers_note(int game_size) {
  const char* what = game_size > 0 ? " HAS NO SIX DIFFERENT NUMBERS " : " HAS NO NUMBERS ";
  return " SYSTEM COMPLETE: 0 LINES, A GAME OF " + std::to_string(game_size) + what;
}

}  // namespace tamber
