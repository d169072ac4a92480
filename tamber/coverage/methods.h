#pragma once
// The exact ways of counting covered draws that count_coverage chooses
// from, open to tests and benchmarks. Each takes the lines of a system as
// prepared by prepare_lines: six different numbers within 1..game_size in
// ascending order. The same line twice is allowed.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/parallel_chunks.h"
#include "six_number/binomial.h"
#include "tamber/coverage/coverage.h"

namespace tamber::coverage {

using Count = unsigned __int128;

// Draws of six from game_size numbers sharing four or more with one line:
// C(6,4) C(n-6,2) + C(6,5) (n-6) + 1.
Count draws_near_one_line(int game_size);

// The lines with their numbers ascending, in their order, leaving out those
// that are no set of six numbers of the game (a number twice, or one
// outside 1..game_size): such a line is not part of a system of this game.
// Asks keep_going() between blocks of lines_per_question lines and gives
// up, returning nothing (or false), once it says no.
inline constexpr std::size_t lines_per_question = std::size_t{1} << 15;
std::optional<std::vector<Combination>> prepare_lines(int game_size, std::span<const Combination> lines,
                                                      const std::function<bool()>& keep_going);
std::vector<Combination> prepare_lines(int game_size, std::span<const Combination> lines);
// The same on the lines themselves, which keep their order (those not yet
// prepared when it gives up stay as they were, after the prepared ones).
bool prepare_lines_in_place(int game_size, std::vector<Combination>& lines, const std::function<bool()>& keep_going);

// Walks all draws by their first five numbers, with one 64-bit mask per
// group of three: the numbers that complete it to a group of four held by a
// line. About C(game_size, 5) steps. Only for game sizes up to 64: returns
// nothing for larger ones.
std::optional<Count> count_by_prefixes(int game_size, std::span<const Combination> lines,
                                       const std::function<bool()>& keep_going, const base::Workers& workers);

// Adds up, line by line, the draws near the line that no earlier line is
// near as well, found among the earlier lines that share two numbers with
// it. Cost grows with the lines and how often their pairs repeat, not with
// the game; any game size.
std::optional<Count> count_by_lines(int game_size, std::span<const Combination> lines,
                                    const std::function<bool()>& keep_going, const base::Workers& workers);

// Rough times of the two in nanoseconds on one core, to choose between
// them and the number of threads.
double prefix_work(int game_size);
double line_work(int game_size, std::size_t lines);

}  // namespace tamber::coverage
