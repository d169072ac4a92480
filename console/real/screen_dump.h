#pragma once
// The screen model as plain text for the terminal after the program has
// ended, so that the user still sees the last screen above the prompt.

#include <string>

#include "console/screen.h"

namespace console {

struct DumpStyle {
  bool utf8 = true;            // Unicode forms of the glyphs, else ASCII stand-ins
  std::string reverse_on;      // control strings around reverse-video cells
  std::string reverse_off;     // (empty: no reverse video)
  std::string line_end = "\n";
};

// Rows 1 to 24, each without its trailing normal blanks; blank rows at the
// end are left out, except those above the cursor row, so that what comes
// next appears where the cursor was.
std::string screen_as_text(const Screen& screen, const DumpStyle& style);

}  // namespace console
