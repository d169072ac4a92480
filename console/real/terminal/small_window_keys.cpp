/*
 * Sorts events as they arrive in take and gives the held ones back one per release call, oldest
 * first, so emptying the queue takes repeated calls until nothing is returned.
 */
#include "console/real/terminal/small_window_keys.h"

#include <algorithm>

namespace console {

using Kind = KeyEvent::Kind;

std::optional<KeyEvent> SmallWindowKeys::take(const KeyEvent& event, bool can_show) {
  if (can_show) return event;
  switch (event.kind) {
    case Kind::resize:
    case Kind::hangup: return event;
    case Kind::f10:
    case Kind::ctrl_break:
      // An event equal to a held one is dropped, so a repeated key cannot make held_ grow.
      if (std::find(held_.begin(), held_.end(), event) == held_.end()) held_.push_back(event);
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<KeyEvent> SmallWindowKeys::release(bool can_show) {
  if (!can_show || held_.empty()) return std::nullopt;
  const KeyEvent first = held_.front();
  held_.erase(held_.begin());
  return first;
}

}  // namespace console
