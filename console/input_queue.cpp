/*
 * Queues typed keys oldest first, within a bound that a line entry raises.
 */
#include "console/input_queue.h"

namespace console {

void InputQueue::add_key(const KeyEvent& key) {
  // Once a line entry ends, surplus keys stay queued, but new ones are dropped until fewer than 64
  // remain.
  if (keys_.size() < (entering_line_ ? entry_type_ahead_limit : type_ahead_limit)) {
    keys_.push_back(key);
  } else if (entering_line_) {
    refused_ = true;
  }
}

KeyEvent InputQueue::take_key() {
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

bool InputQueue::take_refusal() {
  const bool refused = refused_;
  refused_ = false;
  return refused;
}

}  // namespace console
