#!/usr/bin/env bash
# TAMBER in a terminal made too small while it waits: the note on row 25
# comes back with the screen, however long the window was small; F10 and
# Ctrl-C pressed meanwhile act once the screen shows again (the run-again
# box, "*Break*"), other keys are dropped.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber

ENLARGE="Please enlarge the terminal to at least 80 x 24"
FIRST_QUESTION="HOW MANY NUMBERS HAS YOUR LOTTO GAME: "
NOTE_START=" SYSTEM COMPLETE: "
printf '1,2,3,4,5,6\r\n' >"$WORK/DATA"

still_running() {
  sleep 0.5
  if pane_history | grep -q '^EXIT='; then fail "the program ended on $1"; fi
}

# The key waits after a tune discard what came before: press the key until
# the text shows.
press_until() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) i
  while :; do
    send_keys "$2"
    for i in $(seq 10); do
      pane | grep -F -q -- "$1" && return 0
      sleep "$E2E_POLL"
    done
    [ "$SECONDS" -lt "$deadline" ] || fail "no \"$1\" after pressing $2"
  done
}

step "a complete system of 12 numbers and its note"
e2e_start -- "$BUILD_DIR/tamber"
press_until "(Yes/No) ? " x
press_until "$FIRST_QUESTION? " y
for a in 12 0 0 0 0 0; do
  answer "$a"
  sleep 0.2
done
wait_for "(Just press a key to go further...)"
send_keys x
wait_for "OF ALL DRAWS"
[[ "$(pane_row 25)" == "$NOTE_START"* ]] || fail "row 25 is \"$(pane_row 25)\""

step "too small for longer than a note may stand over it; F10 and a key meanwhile"
tm resize-window -t e2e -x 60 -y 20
wait_for "$ENLARGE"
send_keys F10
send_keys n
sleep 5
still_running "keys while too small"
expect_not_shown "RUN THE PROGRAM"
expect_not_shown "SYSTEM COMPLETE"

step "enlarged: the screen, the note and the box of the held F10"
tm resize-window -t e2e -x 80 -y 25
wait_for_gone "$ENLARGE"
deadline=$((SECONDS + E2E_TIMEOUT))
until [[ "$(pane_row 25)" == "$NOTE_START"* ]]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the note is not back on row 25"
  sleep "$E2E_POLL"
done
wait_for "$NARROW_BOX_TEXT2"
expect_row_part 21 45 "$NARROW_BOX_TEXT1"
expect_row_part 22 45 "$NARROW_BOX_TEXT2"
still_running "the box"

step "\"y\", then Ctrl-C at a question while too small: held until enlarged"
send_keys y
wait_for "$FIRST_QUESTION? "
expect_row 25 ""
tm resize-window -t e2e -x 70 -y 25
wait_for "$ENLARGE"
send_keys C-c
still_running "Ctrl-C while too small"
tm resize-window -t e2e -x 80 -y 25
status=$(wait_for_exit)
[ "$status" = 130 ] || fail "exit status $status after Ctrl-C, expected 130"
pane_history | grep -q -F "*Break*" || fail "no *Break* shown"
expect_sane_modes "$(stty -a -F "$(pane_tty)")"
