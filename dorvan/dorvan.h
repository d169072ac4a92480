#pragma once
// dorvan/: the program DORVAN, the three-digit daily lottery filter. Its
// flow (this header), its engine (the digit filters and the walk through
// the combinations) and main().

#include "console/console.h"

namespace dorvan {

void run(console::Console& console);

}  // namespace dorvan
