#pragma once
// The texts of the note on row 25 once a run can print no more.

#include <cstdint>
#include <string>

namespace tamber {

// " SYSTEM COMPLETE: 5755 LINES, COUNTING THE DRAWS COVERED... "
std::string counting_note(std::int64_t lines);
// " SYSTEM COMPLETE: 5755 LINES, 4 OF 6 GUARANTEED FOR 99.975% OF ALL DRAWS "
std::string share_note(std::int64_t lines, const std::string& share);
// The share could not be counted, and why (in capitals, a few words):
// " SYSTEM COMPLETE: 5755 LINES, DRAWS COVERED NOT COUNTED (OUT OF MEMORY) "
std::string uncounted_note(std::int64_t lines, const std::string& why);
// A game of fewer than six numbers (or none at all, 0 or fewer): no line
// can ever be made.
std::string too_few_numbers_note(int game_size);

}  // namespace tamber
