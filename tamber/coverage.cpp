/*
 * Counts exactly how many draws share at least four numbers with some line of a system, and turns
 * the count into a percentage. The lines are first sorted and filtered, then the cheaper of two
 * counting methods is chosen by its estimated work. BackgroundCoverage runs the same count on a
 * worker thread; the result may be read only after the ready flag is seen, and the destructor
 * stops and joins the worker.
 */
#include "tamber/coverage.h"

#include <algorithm>
#include <exception>

#include "console/worker_thread.h"
#include "tamber/coverage_chunks.h"
#include "tamber/coverage_methods.h"

namespace tamber {

namespace coverage {

Count binomial(long long n, int k) {
  if (k < 0 || n < k) return 0;
  // C(n, i + 1) = C(n, i) (n - i) / (i + 1), exact at every step.
  Count c = 1;
  // Multiplying before dividing keeps the division exact: C(7, 2) goes 7, then 7 * 6 / 2 = 21,
  // where 7 / 2 first would lose the half.
  for (int i = 0; i < k; ++i) c = c * static_cast<Count>(n - i) / static_cast<Count>(i + 1);
  return c;
}

// Draws with four, five or six numbers of one given line: C(6, 4) = 15 choices with two outside
// numbers, 6 choices with one, and the line itself. For 49 numbers that is 13,545 + 258 + 1 =
// 13,804.
Count draws_near_one_line(int game_size) {
  if (game_size < 6) return 0;
  return 15 * binomial(game_size - 6, 2) + 6 * static_cast<Count>(game_size - 6) + 1;
}

std::vector<Line> prepare_lines(int game_size, std::span<const Line> lines) {
  std::vector<Line> kept;
  kept.reserve(lines.size());
  for (Line line : lines) {
    // Sorting the copy lets the two ends stand for the range test and brings equal numbers side by
    // side. Repeated lines all stay in the result.
    std::sort(line.begin(), line.end());
    const bool in_game = line[0] >= 1 && line[5] <= game_size;
    const bool distinct = std::adjacent_find(line.begin(), line.end()) == line.end();
    if (in_game && distinct) kept.push_back(line);
  }
  return kept;
}

}  // namespace coverage

std::optional<CoverageCount> count_coverage(int game_size, std::span<const Line> lines,
                                            const std::function<bool()>& keep_going) {
  using namespace coverage;
  if (game_size < 6) return CoverageCount{};
  CoverageCount count;
  count.total = binomial(game_size, 6);
  const std::vector<Line> system = prepare_lines(game_size, lines);
  // Even with nothing to count, keep_going() is asked once, so a stop is still honoured.
  if (system.empty()) return keep_going() ? std::optional(count) : std::nullopt;

  const double by_lines = line_work(game_size, system.size());
  // The size test comes first, so prefix_work is never asked about more than 64 numbers. Equal
  // estimates go to the prefixes.
  const bool prefixes = game_size <= 64 && prefix_work(game_size) <= by_lines;
  const double work = prefixes ? prefix_work(game_size) : by_lines;
  const auto covered = prefixes ? count_by_prefixes(game_size, system, keep_going, threads_for(work))
                                : count_by_lines(game_size, system, keep_going, threads_for(work));
  if (!covered) return std::nullopt;
  count.covered = *covered;
  return count;
}

// 1 of 49 gives 100000 / 49 = 2040 thousandths, printed as "2.040"; the zeros below pad the part
// to three digits.
std::string share_text(const CoverageCount& count) {
  if (count.total == 0) return {};
  // Thousandths of a per cent, rounded down.
  const unsigned __int128 milli = std::min(count.covered, count.total) * 100000 / count.total;
  const auto whole = static_cast<unsigned long long>(milli / 1000);
  const auto part = static_cast<unsigned>(milli % 1000);
  std::string text = std::to_string(whole) + ".";
  if (part < 100) text += '0';
  if (part < 10) text += '0';
  return text + std::to_string(part);
}

BackgroundCoverage::BackgroundCoverage(int game_size, std::vector<Line> lines) : lines_(std::move(lines)) {
  thread_ = console::start_worker([this, game_size] {
    try {
      const auto count = count_coverage(game_size, lines_, [this] { return !stop_.load(); });
      if (count) {
        // The result is written before the flag is released, so a reader that sees ready() true
        // also sees the whole count.
        result_ = *count;
        ready_.store(true, std::memory_order_release);
      }
    } catch (const std::exception&) {
      // Out of memory for the count's tables: the count never becomes
      // ready, and the program goes on without it.
    }
  });
}

BackgroundCoverage::~BackgroundCoverage() {
  // The worker uses the members of this object, so it must have ended before they are destroyed.
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

}  // namespace tamber
