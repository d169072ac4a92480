#!/usr/bin/env bash
# Esc then 0 is F10 on the real terminal, typed as two keys or sent at once
# (Alt-0), for terminals that keep F10 for their own menu; Esc alone still
# clears a number entry, and a 0 typed well after it is a digit.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

start_generation() {
  wait_for_spralin_entry ""
  spralin_generation 49 6
}

end_in_box() {
  wait_for "$WIDE_BOX_TEXT"
  wait_for "$WIDE_BOX_BOTTOM"
  end_with_n
  tm kill-session -t "$E2E_SESSION"
}

# Every run starts at once, each in a session of its own, so that their
# opening tunes play side by side.
for session in separate together entry; do e2e_start -s "$session" -- "$BUILD_DIR/spralin"; done

step "Esc, then 0 once the Esc is read, opens the box during generation"
use_session separate
start_generation
send_keys Escape
wait_for_keys_read
send_keys 0
end_in_box

step "Alt-0, the two bytes at once, opens it too"
use_session together
start_generation
send_keys M-0
end_in_box

step "Esc alone clears a number entry"
use_session entry
wait_for_spralin_entry ""
type_text 12
wait_for_spralin_entry " 12"
send_keys Escape
wait_for_spralin_entry ""

step "a 0 typed after the Escape's second is a digit"
# The entry waits with a time-out while an Esc may begin F10, and without
# one once its second is over.
still_running "Esc in an entry"
type_text 0
wait_for_spralin_entry " 0"

step "Esc followed at once by another key: the entry cleared, the key typed"
send_keys Escape 5
wait_for_spralin_entry " 5"

step "Esc then 0 in an entry is F10: held until the entry is taken"
send_keys Escape 0
still_running "Esc then 0 in an entry"
wait_for_spralin_entry " 5"
expect_not_shown "$WIDE_BOX_TEXT"
send_keys BSpace
type_text 49
send_keys Enter
end_in_box
