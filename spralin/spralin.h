#pragma once
// spralin/: the program SPRALIN, random combinations for any lotto format.
// Its flow (this header), its engine (the count of combinations and the
// selection sampling) and main().

#include "console/console.h"

namespace spralin {

void run(console::Console& console);

}  // namespace spralin
