#pragma once
// tamber/: the program TAMBER, six-number lotto systems and combinations
// with eliminations by the past drawings in DATA. Its flow (this header),
// its engine (the generator, the eliminations, the store of the system and
// its index, the proof that nothing more can come, the count of the share
// covered) and main().

#include "console/console.h"

namespace tamber {

void run(console::Console& console);

}  // namespace tamber
