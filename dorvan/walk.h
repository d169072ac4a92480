#pragma once
// DORVAN's walk through the thousand straight combinations 000 to 999, first
// digit outermost, in ascending order. The digit-only tests sit at the first
// and second digit levels and drop a whole d1 or (d1, d2) group at once; at
// the third digit level a front-pair or first double-column match drops the
// rest of the (d1, d2) group. The printed set is exactly the combinations
// that pass the digit filters.

#include "dorvan/digit_filters.h"

namespace dorvan {

// Calls `print(d1, d2, d3)` for every combination that passes, in ascending
// order, and `step()` at the start of every pass of each of the three loops.
// Whatever either throws (the console's Restart from a step boundary)
// abandons the walk and propagates unchanged.
template <typename Print, typename Step>
void generate(const DigitFilters& filters, Print&& print, Step&& step) {
  for (int d1 = 0; d1 <= 9; ++d1) {
    step();
    if (filters.rejects_first_digit(d1)) continue;
    for (int d2 = 0; d2 <= 9; ++d2) {
      step();
      if (filters.rejects_second_digit(d2)) continue;
      for (int d3 = 0; d3 <= 9; ++d3) {
        step();
        const Verdict verdict = filters.judge_third_digit(d1, d2, d3);
        if (verdict == Verdict::accept) {
          print(d1, d2, d3);
        } else if (verdict == Verdict::reject_group) {
          break;
        }
      }
    }
  }
}

}  // namespace dorvan
