#pragma once
// Running a program's body on a console: every way out ends here.

#include <functional>
#include <string>

#include "console/console.h"
#include "console/platform.h"

namespace console {

// Runs the body; ProgramEnd gives its status, FatalError the fatal error
// report. The display is always finished (terminal restored), whatever ends
// the body; exceptions other than these two pass on after that.
int run_program(Platform& platform, const std::string& name,
                const std::function<void(Console&)>& body);

}  // namespace console
