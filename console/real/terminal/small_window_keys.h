#pragma once
// What becomes of the keys that come while the terminal is too small to
// show the screen. Nothing may be answered blind, so most keys are dropped
// unseen; F10 and Ctrl-C are held instead (one of each, in the order they
// came) and come once the screen can be shown again. Resizes and hangups
// always pass.

#include <optional>
#include <vector>

#include "console/platform.h"

namespace console {

class SmallWindowKeys {
 public:
  // The event to pass on now, or nothing (dropped, or held).
  std::optional<KeyEvent> take(const KeyEvent& event, bool can_show);
  // The next held key, once the screen can be shown.
  std::optional<KeyEvent> release(bool can_show);

 private:
  std::vector<KeyEvent> held_;
};

}  // namespace console
