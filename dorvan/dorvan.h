#pragma once
// DORVAN: the three-digit daily lottery filter.

#include "console/console.h"

namespace dorvan {

void run(console::Console& console);

}  // namespace dorvan
