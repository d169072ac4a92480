#!/usr/bin/env bash
# SPRALIN in a real terminal: the restart through the run-again box, a
# Ctrl-C held during generation until the next line entry or tune, and a
# SIGTERM during generation, each leaving a usable terminal behind.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

QUESTION1="    HOW MANY NUMBERS HAS YOUR LOTTO GAME...."
PROMPT1="    $SPRALIN_PROMPT1"
QUESTION2="    HOW MANY NUMBERS IN A COMBINATION WOULD YOU LIKE ..."
PROMPT2="    $SPRALIN_PROMPT2"

# The runs of the later steps start at once with the first, in sessions of
# their own, so that their opening tunes play side by side.
e2e_start -s held -- "$BUILD_DIR/spralin"
SIGNAL_CASES=(TERM:143 HUP:129 SEGV:139)
for case in "${SIGNAL_CASES[@]}"; do e2e_start -s "${case%%:*}" -m -- "$BUILD_DIR/spralin"; done

# ---------------------------------------------------------------- restart
step "restart: F10 and y leave only the two questions"
e2e_start -- "$BUILD_DIR/spralin"
spralin_generation 49 6
open_wide_box
send_keys y
wait_for_row 11 "$PROMPT1"
expected=$(printf '\n\n\n\n\n\n\n\n\n%s\n%s\n\n\n\n\n\n\n\n\n\n\n\n\n\n' "$QUESTION1" "$PROMPT1")
[ "$(pane)" = "$expected" ] || fail "the screen after the restart is not the first question alone"

step "restart: the second question and a new format"
answer 10
wait_for_row 14 "$PROMPT2"
expect_row 10 "$QUESTION1"
expect_row 11 "$PROMPT1 10"
expect_row 12 ""
expect_row 13 "$QUESTION2"
answer 5
wait_for " TOTAL COMBINATIONS OF  10  TAKEN  5  AT A TIME IS :  252"
send_keys x
wait_for_lines '^( +[0-9]+){5} *$' 20

step "a wrong key in the box draws it again; y restarts"
open_wide_box
pane | sed -n '1,20p' >"$WORK/before_wrong_key.txt"
send_keys z
# The box stays where it is and nothing scrolls; the second tune plays, and
# then the box waits again.
still_running "a wrong key in the box"
expect_row_part 21 10 "$WIDE_BOX_TOP"
expect_row_part 22 10 "$WIDE_BOX_TEXT"
expect_row_part 23 10 "$WIDE_BOX_BOTTOM"
pane | sed -n '1,20p' | cmp -s - "$WORK/before_wrong_key.txt" || fail "a wrong key moved the screen"
# Keys typed while the tune plays are discarded when the prompt asks again,
# and the box looks the same before and after: type y until it is taken.
first_question_asked() { [[ "$(pane_row 11)" == "$PROMPT1"* ]]; }
press_until y first_question_asked
# A y that came after the one taken would stand in the entry: Esc clears it.
send_keys Escape
wait_for_row 11 "$PROMPT1"

step "Ctrl-C during generation is held until the next question"
spralin_generation 49 6
send_keys C-c
# The combinations keep coming: the break waits for a line entry.
wait_until "$E2E_TIMEOUT" "the generation stopped at Ctrl-C" screen_moved_from "$(screen_rows)"
expect_not_shown "*Break*"
open_wide_box
send_keys y
wait_for "*Break*"
status=$(wait_for_exit)
[ "$status" != 0 ] || fail "Ctrl-Break ended the program with status 0"
history=$(pane_history)
grep -q -F "$QUESTION1" <<<"$history" || fail "the first question is not on the last screen"
# The prompt with its "? " first, as for a break typed at the question,
# then "*Break*" on the row below, the marker below it.
grep -A1 -x -F "$PROMPT1" <<<"$history" | tail -n 1 | grep -q -x -F '*Break*' ||
  fail "\"*Break*\" does not follow the prompt of the first question"
grep -A1 -x -F '*Break*' <<<"$history" | tail -n 1 | grep -q -x "EXIT=$status" ||
  fail "the shell marker does not follow \"*Break*\""
expect_sane_modes "$(pane_modes)"
tm kill-session -t e2e

step "Ctrl-C held through the box ends at its wrong-key tune"
use_session held
spralin_generation 49 6
send_keys C-c
open_wide_box
send_keys z
wait_for "*Break*"
status=$(wait_for_exit)
[ "$status" != 0 ] || fail "Ctrl-Break ended the program with status 0"
# The box leaves the cursor at row 24, column 1, where the interrupted line
# may stand: "*Break*" takes a row of its own, right below the box or below
# that line, which stays whole.
grep -A2 -F "$WIDE_BOX_BOTTOM" <<<"$(pane_history)" | tail -n +2 | grep -q -x -F '*Break*' ||
  fail "\"*Break*\" does not follow the box on a row of its own"
tm kill-session -t held

# ---------------------------------------------------------------- signals
# A termination signal ends the program through its normal way out; a crash
# signal through the crash handler. Either way the terminal modes come back
# and the last screen stays above the shell's next line.
for case in "${SIGNAL_CASES[@]}"; do
  signal=${case%%:*}
  expected=${case##*:}
  step "SIG$signal during generation restores the terminal"
  use_session "$signal"
  spralin_generation 49 6
  pid=$(program_pid)
  kill "-$signal" "$pid"
  expect_end "$expected"
  # The last screen stays: combinations right above the marker (the shell
  # may report a crash on a line of its own in between).
  above=$(grep -B3 -x "EXIT=$expected" <<<"$(pane_history)" | head -n 3 | number_rows | wc -l)
  [ "$above" -ge 2 ] || fail "the last screen is not above the shell marker after SIG$signal"
  tm kill-session -t "$signal"
done
