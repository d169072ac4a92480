#!/usr/bin/env bash
# DORVAN in a real terminal (TERM=xterm-256color): a whole run over a small
# data3 to " READY !" and the narrow box, a restart, the date header with
# the clock frozen, and a terminal too small for the screen.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program dorvan
clock_stopped_at '2026-12-22 12:34:56'

FIRST_QUESTION="WHAT IS THE TOTAL NUMBER OF PAST DRAWINGS YOU WANT TO USE ?"

dorvan() {
  e2e_start -t xterm-256color "$@" -- "${CLOCK_STOPPED[@]}" "$BUILD_DIR/dorvan"
}

expect_help_screen() {
  expect_row 1 "$FRAME_TOP"
  expect_row 23 "$FRAME_BOTTOM"
  expect_row_part 2 5 " THE PROGRAM NEEDS A DATA FILE WITH PAST DRAWINGS IN ORDER"
  expect_row_part 5 5 "     1) edlin data3"
  expect_row_part 11 5 "     4) e (EXITS edlin AND SAVES THE DATA ON DISK)"
  expect_row_part 14 5 "     DRAWING, USING edlin AGAIN. "
  expect_row_part 16 5 "      IF YOU WANT A PRINTOUT, TURN THE PRINTER ON, THEN PRESS  "
  expect_row_part 18 5 "     THE KEY COMBINATION AGAIN TO TURN OFF PRINTER ECHO."
  expect_row_part 20 5 "$DORVAN_DATA_QUESTION"
}

expect_explanatory_screen() {
  expect_row 1 ""
  expect_row 2 ""
  expect_row 3 "     THE PROGRAM LETS YOU WORK WITH A FLEXIBLE NUMBER OF PAST DRAWINGS,"
  expect_row 5 "COMBINATIONS TO BE PLAYED straight AND ELIMINATES FRONT & BACK PAIRS"
  expect_row 9 " DIGITS IN ANY POSITION FROM RECENT 30 OR SO DRAWINGS."
  expect_row 10 ""
  expect_row 11 "$FIRST_QUESTION"
}

expect_narrow_box() {
  expect_row_part 20 45 "$NARROW_BOX_TOP"
  expect_row_part 21 45 "$NARROW_BOX_TEXT1"
  expect_row_part 22 45 "$NARROW_BOX_TEXT2"
  expect_row_part 23 45 "$NARROW_BOX_BOTTOM"
  expect_row 24 ""
}

# The run in the small terminal starts at once with the first, in a session
# of its own, so that their opening tunes play side by side (it asks for
# no file).
e2e_start -s small -x 60 -y 20 -t xterm-256color -- "$BUILD_DIR/dorvan"

# ---------------------------------------------------------------- a whole run
step "help screen and the data-file question"
printf '1,2,3\r\n4,5,6\r\n7,8,9\r\n' >"$WORK/data3"
dorvan
wait_for "$DORVAN_DATA_QUESTION"
expect_help_screen

step "y: the explanatory screen and the first question"
send_keys y
wait_for "$FIRST_QUESTION"
wait_for_row 12 " (Try 400-500) ?"
expect_explanatory_screen

step "the eight answers: 997 combinations, READY and the box"
dorvan_answer_questions 3 0 0 0 0 0 0 0
wait_for " READY !"
wait_for "$NARROW_BOX_BOTTOM"
expect_narrow_box
expect_row 19 " 9  9  9  ( 997 )"
expect_row_part 20 1 "                                            ╔"
expect_row_part 21 1 " READY !                                    ║"
# The rows above are the last combinations, numbered one after the other:
# 979 to 997 are 981 to 999 less the three drawings of the file.
expected=""
counter=979
for d3 in 1 2 3 4 5 6 7 8 9; do expected+=" 9  8  $d3  ( $((counter++)) )"$'\n'; done
for d3 in 0 1 2 3 4 5 6 7 8 9; do expected+=" 9  9  $d3  ( $((counter++)) )"$'\n'; done
[ "$(pane | sed -n '1,19p')" = "${expected%$'\n'}" ] || fail "rows 1 to 19 are not the combinations 979 to 997"

step "n ends the program, the last screen stays"
pane | sed -n '1,23p' >"$WORK/last_screen.txt"
end_with_n
history=$(pane_history)
box_line=$(grep -n -F "$NARROW_BOX_BOTTOM" <<<"$history" | tail -n 1 | cut -d: -f1)
[ -n "$box_line" ] || fail "the box is gone after the end"
sed -n "$((box_line - 22)),${box_line}p" <<<"$history" | cmp -s - "$WORK/last_screen.txt" ||
  fail "the screen after the end is not the last screen"
marker_line=$(grep -n -x 'EXIT=0' <<<"$history" | tail -n 1 | cut -d: -f1)
[ "$marker_line" -gt "$box_line" ] || fail "the shell marker is not below the last screen"
tm kill-session -t e2e

# ---------------------------------------------------------------- restarts, date header
step "a run that keeps only 000, then y"
printf '1,2,3\n4,5,6\n7,8,9\n' >"$WORK/data3"
dorvan
wait_for "$DORVAN_DATA_QUESTION"
send_keys y
wait_for_row 12 " (Try 400-500) ?"
# Every digit of the three drawings eliminated: only 000 is left.
dorvan_answer_questions 3 0 0 0 0 3 0 0
wait_for "$NARROW_BOX_BOTTOM"
expect_row 2 " 0  0  0  ( 1 )"
expect_row 3 ""
expect_row 4 " READY !"
expect_narrow_box
send_keys y
wait_for_row 12 " (Try 400-500) ?"
expect_explanatory_screen

step "the date header (clock frozen), and a file too short for the answer"
# Four drawings asked of a file of three: the load stops after the header.
dorvan_answer_questions 4 0 0 0 0 0 0 0
wait_for "Hit any key to return to system"
expect_row 1 ""
expect_row 2 " TODAY, 12-22-2026"
report=$(pane)
grep -q -E '^Input past end of file in module DORVAN   at address [0-9A-F]{4}:[0-9A-F]{4}$' <<<"$report" ||
  fail "no fatal report for the short file"
# The report discards the keys typed during its brief pause.
status=$(press_until_exit Space)
[ "$status" != 0 ] || fail "the fatal report ended the program with status 0"
expect_sane_modes "$(pane_modes)"
tm kill-session -t e2e

# ---------------------------------------------------------------- small terminal
step "a 60 x 20 terminal shows a request instead of the screen"
use_session small
wait_for "Please enlarge the terminal to at least 80 x 24"
expect_row 3 "(it is 60 x 20 now)"
# Still so once the tune has sounded and the program waits at its question.
expect_no_wakeups "DORVAN does not come to wait at its question"
expect_row 1 "Please enlarge the terminal to at least 80 x 24"
expect_not_shown "IS data3 CREATED"

step "enlarged to 80 x 25, the screen is drawn"
tm resize-window -t small -x 80 -y 25
wait_for "$DORVAN_DATA_QUESTION"
expect_not_shown "Please enlarge"
expect_help_screen

step "shrunk while asking, enlarged again"
tm resize-window -t small -x 70 -y 25
wait_for "Please enlarge the terminal to at least 80 x 24"
tm resize-window -t small -x 80 -y 25
wait_for "$DORVAN_DATA_QUESTION"
expect_help_screen
send_keys y
wait_for_row 12 " (Try 400-500) ?"
expect_explanatory_screen
