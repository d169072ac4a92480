#!/usr/bin/env bash
# Keys on the real terminal that are no characters of the locale (a Latin-1
# key, an 8-bit meta key) are wrong keys, never a lost terminal, in a UTF-8
# and in the C locale; and while the terminal is too small to show the
# screen, keys are dropped unseen, except F10 and Ctrl-C, which act once it
# is large enough again.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

QUESTION2="HOW MANY NUMBERS IN A COMBINATION WOULD YOU LIKE ..."
PROMPT1=$SPRALIN_PROMPT1
BOX_TEXT="RUN THE PROGRAM FOR ANOTHER SET OF NUMBERS (Yes/No) ?"

# Every run starts at once, each in a session of its own, so that their
# opening tunes play side by side.
e2e_start -s utf8 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -- "$BUILD_DIR/spralin"
e2e_start -s c -e LANG=C -e LC_ALL=C -- "$BUILD_DIR/spralin"
e2e_start -s small -- "$BUILD_DIR/spralin"
# In a session of its own the program gets no SIGHUP when the terminal
# goes: the terminal's hang-up alone must end it.
e2e_start -s hangup -- setsid "$BUILD_DIR/spralin"

for case in C.UTF-8:utf8 C:c; do
  locale=${case%%:*}
  step "$locale: bytes that are no character answer the box as wrong keys"
  use_session "${case#*:}"
  spralin_generation 49 6
  send_keys F10
  wait_for "$BOX_TEXT"
  # A Latin-1 e acute, an 8-bit meta "a", a broken UTF-8 sequence, a
  # stray byte: each a key of its own, far more than three of them.
  for bytes in e9 e1 "c3 28" ff e9 e9; do
    send_keys -H $bytes
    wait_for_keys_read
  done
  still_running "bytes that are no character"
  expect_shown "$BOX_TEXT"
  end_with_n
  tm kill-session -t "$E2E_SESSION"
done

step "too small: keys typed meanwhile are dropped, F10 is held"
use_session small
wait_for "$PROMPT1"
tm resize-window -t small -x 79 -y 24
wait_for "$ENLARGE"
send_keys F10
answer 49
send_keys C-p
answer 6
still_running "keys while too small"
tm resize-window -t small -x 80 -y 25
wait_for "$PROMPT1"
expect_row_part 11 5 "$PROMPT1    "
expect_not_shown "$QUESTION2"
expect_not_shown "$BOX_TEXT"
expect_not_shown "Printer"

step "the question takes its answer once it is shown, then the held F10 acts"
answer 49
wait_for "$BOX_TEXT"
expect_row_part 11 5 "$PROMPT1 49"
expect_not_shown "$QUESTION2"
send_keys y
wait_for_gone "$BOX_TEXT"
wait_for "$PROMPT1"
answer 49
wait_for "$QUESTION2"

step "too small again: Ctrl-C is held until the screen shows"
expect_break_held 60 24
tm kill-session -t small

step "a real hang-up still ends the program, without a signal too"
use_session hangup
wait_for "$PROMPT1"
pid=$(program_pid)
tm kill-session -t hangup
gone() { ! kill -0 "$pid" 2>/dev/null; }
# A program that outlives the check is ended.
e2e_on_exit 'gone || kill "$pid"'
wait_until "$E2E_TIMEOUT" "the program outlived its terminal" gone
