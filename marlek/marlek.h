#pragma once
// marlek/: the program MARLEK, six-number combinations that all hold the
// user's mandatory number. Its flow (this header), its engine (the answers,
// the generator, the eliminations) and main().

#include "console/console.h"

namespace marlek {

void run(console::Console& console);

}  // namespace marlek
