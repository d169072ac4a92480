#pragma once
// TAMBER: six-number lotto systems and combinations with eliminations by the
// past drawings in DATA.

#include "console/console.h"

namespace tamber {

void run(console::Console& console);

}  // namespace tamber
