#pragma once
// tamber/coverage/: the count of the share of all draws a system covers,
// the ways of counting it (this header chooses) and the count on a thread
// of its own.
//
// How much of the game a system covers: of all draws of six numbers from 1
// to game_size, how many have at least four numbers in one line of the
// system. Counted exactly.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/worker_thread.h"
#include "six_number/combination.h"

namespace tamber {

using six_number::Combination;

struct CoverageCount {
  unsigned __int128 covered = 0;  // draws with at least four numbers in one line
  unsigned __int128 total = 0;    // all draws of six: C(game_size, 6), 0 below six numbers
};

// Exact. Calls keep_going() now and then (every few milliseconds of work at
// the most) and gives up, returning nothing, once it returns false. Lines
// that are no six different numbers of the game are left out; the same
// line twice counts once. Exact for game sizes up to a million (answers
// stop at 32767). Beyond 64 numbers the time grows with the lines, not
// with the game. It may use several threads, started by `start`, all of
// them ended before it returns; an exception thrown by keep_going() (a
// restart, say) passes through once they have ended.
std::optional<CoverageCount> count_coverage(int game_size, std::span<const Combination> lines,
                                            const std::function<bool()>& keep_going,
                                            const base::WorkerStarter& start = base::start_worker);

// The same on lines the count may change: each sorted in place and those
// that are no six different numbers of the game removed, so that no copy
// of a large system is made.
std::optional<CoverageCount> count_coverage_in_place(int game_size, std::vector<Combination>& lines,
                                                     const std::function<bool()>& keep_going,
                                                     const base::WorkerStarter& start = base::start_worker);

// covered / total in per cent to three decimals, rounded down, so that
// "100.000" means every draw: "99.975". Empty when there is no draw at all.
std::string share_text(const CoverageCount& count);

}  // namespace tamber
