#include "console/console.h"

namespace console {

// ---------------------------------------------------------------- line entry

// One line typed after the "? ", up to Enter, and its line end, taken as
// the keyboard's answers take a line; the printer gets it once, as entered.
std::string Console::read_line() {
  // A pending cursor (the prompt ended in column 80) is resolved now; an
  // empty line then needs no line end of its own. This line end is not
  // echoed: the printer gets one after the line.
  const bool started_pending = screen_.pending();
  if (started_pending) {
    const PrinterEcho::Muted quiet(echo_);
    screen_.line_end();
  }
  return answers().line(*this, started_pending);
}

// One number entry as a single step: the F10 event acts only once it is
// complete, bad entries and their "Redo from start" included.
void Console::read_entry(const std::function<EntryVerdict(std::string_view)>& accept) {
  for (;;) {
    say("? ", false);
    // A break held from before shows after the prompt, as one typed here.
    check_break();
    const EntryVerdict verdict = accept(read_line());
    if (verdict == EntryVerdict::ok) break;
    if (verdict == EntryVerdict::overflow) say("Overflow", true);
    say("Redo from start", true);
  }
  check_f10();
}

std::int16_t Console::read_integer() {
  std::int16_t value = 0;
  read_entry([&](std::string_view line) {
    const IntegerEntry entry = parse_integer_entry(line);
    value = entry.value;
    return entry.verdict;
  });
  return value;
}

float Console::read_single() {
  float value = 0;
  read_entry([&](std::string_view line) {
    const SingleEntry entry = parse_single_entry(line);
    value = entry.value;
    return entry.verdict;
  });
  return value;
}

}  // namespace console
