#pragma once
// SPRALIN: random combinations for any lotto format.

#include "console/console.h"

namespace spralin {

void run(console::Console& console);

}  // namespace spralin
