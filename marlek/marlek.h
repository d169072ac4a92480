#pragma once
// MARLEK: six-number combinations that all hold the user's mandatory number.

#include "console/console.h"

namespace marlek {

void run(console::Console& console);

}  // namespace marlek
