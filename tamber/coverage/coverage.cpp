/*
 * Counts how many of a game's draws have four or more numbers in common with a line of a system,
 * and writes that share as text. The lines are first sorted and the invalid ones dropped, in a
 * copy or in the caller's own vector; then the counting method with the lower estimated time runs.
 * When keep_going says no, the count ends with nothing, which differs from a count of zero.
 */
#include "tamber/coverage/coverage.h"

#include <algorithm>

#include "base/parallel_chunks.h"
#include "tamber/coverage/methods.h"

namespace tamber {

namespace coverage {

// The terms are the draws sharing exactly four, five and six numbers: for a game of 49, 15 * 903 +
// 6 * 43 + 1 = 13804.
Count draws_near_one_line(int game_size) {
  if (game_size < 6) return 0;
  return 15 * six_number::binomial(game_size - 6, 2) + 6 * static_cast<Count>(game_size - 6) + 1;
}

namespace {

// Sorted ascending; true when the line is six different numbers of the game.
bool prepare_line(int game_size, Combination& line) {
  std::sort(line.begin(), line.end());
  // Once sorted, the two ends bound all six numbers, and equal numbers stand side by side for
  // adjacent_find.
  const bool in_game = line[0] >= 1 && line[5] <= game_size;
  return in_game && std::adjacent_find(line.begin(), line.end()) == line.end();
}

}  // namespace

std::optional<std::vector<Combination>> prepare_lines(int game_size, std::span<const Combination> lines,
                                                      const std::function<bool()>& keep_going) {
  std::vector<Combination> kept(lines.begin(), lines.end());
  if (!prepare_lines_in_place(game_size, kept, keep_going)) return std::nullopt;
  return kept;
}

std::vector<Combination> prepare_lines(int game_size, std::span<const Combination> lines) {
  // This callback never says no, so there is always a value to dereference.
  return *prepare_lines(game_size, lines, [] { return true; });
}

bool prepare_lines_in_place(int game_size, std::vector<Combination>& lines, const std::function<bool()>& keep_going) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % lines_per_question == 0 && !keep_going()) {
      // Slots kept to i - 1 hold leftovers of lines already moved or dropped. With 32768 lines
      // read and 3 dropped, slots 32765 to 32767 go, and the unread lines follow the prepared ones
      // directly.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.begin() + static_cast<std::ptrdiff_t>(i));
      return false;
    }
    // kept never exceeds i, so no unread line is overwritten.
    if (prepare_line(game_size, lines[i])) lines[kept++] = lines[i];
  }
  lines.resize(kept);
  return true;
}

}  // namespace coverage

namespace {

// The count of lines prepared by prepare_lines.
std::optional<CoverageCount> count_prepared(int game_size, std::span<const Combination> system,
                                            const std::function<bool()>& keep_going, const base::WorkerStarter& start) {
  using namespace coverage;
  CoverageCount count;
  count.total = six_number::binomial(game_size, 6);
  // Preparing an empty list asks keep_going nothing, so it is asked here.
  if (system.empty()) return keep_going() ? std::optional(count) : std::nullopt;

  const double by_lines = line_work(game_size, system.size());
  // The size test must stay: count_by_prefixes returns nothing above 64 numbers, which would pass
  // for giving up.
  const bool prefixes = game_size <= 64 && prefix_work(game_size) <= by_lines;
  const double work = prefixes ? prefix_work(game_size) : by_lines;
  const base::Workers workers(base::threads_for(work), start);
  const auto covered = prefixes ? count_by_prefixes(game_size, system, keep_going, workers)
                                : count_by_lines(game_size, system, keep_going, workers);
  if (!covered) return std::nullopt;
  count.covered = *covered;
  return count;
}

}  // namespace

std::optional<CoverageCount> count_coverage(int game_size, std::span<const Combination> lines,
                                            const std::function<bool()>& keep_going, const base::WorkerStarter& start) {
  if (game_size < 6) return CoverageCount{};
  const auto prepared = coverage::prepare_lines(game_size, lines, keep_going);
  if (!prepared) return std::nullopt;
  return count_prepared(game_size, *prepared, keep_going, start);
}

std::optional<CoverageCount> count_coverage_in_place(int game_size, std::vector<Combination>& lines,
                                                     const std::function<bool()>& keep_going,
                                                     const base::WorkerStarter& start) {
  if (game_size < 6) return CoverageCount{};
  if (!coverage::prepare_lines_in_place(game_size, lines, keep_going)) return std::nullopt;
  return count_prepared(game_size, lines, keep_going, start);
}

std::string share_text(const CoverageCount& count) {
  if (count.total == 0) return {};
  // Thousandths of a per cent, rounded down.
  const unsigned __int128 milli = std::min(count.covered, count.total) * 100000 / count.total;
  // One draw covered of 20000 gives milli = 5, so whole is 0, part is 5, and two zeros of padding
  // make "0.005".
  const auto whole = static_cast<unsigned long long>(milli / 1000);
  const auto part = static_cast<unsigned>(milli % 1000);
  std::string text = std::to_string(whole) + ".";
  if (part < 100) text += '0';
  if (part < 10) text += '0';
  return text + std::to_string(part);
}

}  // namespace tamber
