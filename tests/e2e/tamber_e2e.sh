#!/usr/bin/env bash
# TAMBER in a real terminal with the wall clock frozen: the help screens, a
# wrong key at the data-file question, the parameter screen, a complete
# system of 12 numbers with its note on row 25, F10 and the restart, a run
# with eliminations from a DATA file, and "n" in the box. At a key pause, a
# question, the note and in the box the program makes no wake-ups.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber
clock_stopped_at '2026-12-22 12:34:56'

DATA_QUESTION=$TAMBER_DATA_QUESTION
FIRST_QUESTION=${SIX_NUMBER_PROMPTS[0]}
COMBINATION_ROW='^( +[0-9]+){6} +\( [0-9]+ \)$'

# The 30 drawings of the fixture, most recent first; the first holds
# 1 2 3 4 5 6, so a number block of 1 keeps them out of every line.
printf '1,2,3,4,5,6\r\n' >"$WORK/DATA"
for i in $(seq 2 30); do
  printf '%d,%d,%d,%d,%d,%d\r\n' $((i % 40 + 7)) $((i % 37 + 8)) $((i % 29 + 9)) 30 40 49 >>"$WORK/DATA"
done

# answer_parameters A1 ... A6: the six answers, then the key pause after them.
answer_parameters() {
  answer_six_number_questions "$@"
  wait_for "(Just press a key to go further...)"
}

step "opening and first help screen"
e2e_start -- "${CLOCK_STOPPED[@]}" "$BUILD_DIR/tamber"
wait_for "TAMBER.EXE HAS 2 SPECIAL CAPABILITIES:"
wait_for "(Press a key to continue...)"
expect_row 1 "$FRAME_TOP"
expect_row_part 4 10 "TAMBER.EXE HAS 2 SPECIAL CAPABILITIES:"
expect_row_part 22 10 "        (Press a key to continue...)"
expect_no_wakeups "the key pause wakes up"

step "second help screen; a wrong key asks again"
send_keys x
wait_for "$DATA_QUESTION"
expect_row_part 4 10 "THE PROGRAM NEEDS A FEW HOURS TO GENERATE ALL THE COMBINATIONS"
expect_row_part 20 15 "$DATA_QUESTION"
send_keys q
still_running "a wrong key at the data-file question"
expect_row_part 20 15 "$DATA_QUESTION"
expect_row 23 "$FRAME_BOTTOM"

step "parameter screen: a system of 12 numbers"
press_until y shows "$FIRST_QUESTION?"
expect_no_wakeups "the question wakes up"
answer_parameters 12 0 0 0 0 0
expect_row_part 2 7 "PLEASE TURN YOUR PRINTER ON AND PRESS SIMULTANEOUSLY <Ctrl><Prnt Scrn>"
expect_row_part 4 10 "${FIRST_QUESTION}? 12"
send_keys x

step "the whole system, then its note with the share"
wait_for " SYSTEM COMPLETE: 10 LINES, 4 OF 6 GUARANTEED FOR "
expect_row 2 " TODAY, 12-22-2026"
expected=(
  " 2  5  7  8  9  11  ( 1 )" " 1  3  6  7  8  11  ( 2 )" " 2  4  6  7  9  12  ( 3 )"
  " 1  3  4  6  10  12  ( 4 )" " 1  4  8  9  11  12  ( 5 )" " 1  5  7  8  10  12  ( 6 )"
  " 2  4  6  8  10  11  ( 7 )" " 3  4  5  9  10  11  ( 8 )" " 2  3  5  6  8  12  ( 9 )"
  " 1  2  3  7  9  10  ( 10 )"
)
for i in "${!expected[@]}"; do expect_row $((i + 4)) "${expected[$i]}"; done
expect_row 14 ""
note=$(pane_row 25)
[[ "$note" =~ ^\ SYSTEM\ COMPLETE:\ 10\ LINES,\ 4\ OF\ 6\ GUARANTEED\ FOR\ [0-9]+\.[0-9]{3}%\ OF\ ALL\ DRAWS$ ]] ||
  fail "row 25 is \"$note\""

step "nothing more is drawn: the program sleeps, without wake-ups"
expect_no_wakeups "the note wakes up"

step "F10 and Yes: the parameter screen again, without the note"
send_keys F10
wait_for "$NARROW_BOX_TEXT2"
expect_no_wakeups "the run-again box wakes up"
send_keys y
wait_for "$FIRST_QUESTION?"
expect_not_shown "SYSTEM COMPLETE"

step "a run with eliminations from DATA"
answer_parameters 49 30 1 5 10 10
send_keys x
wait_for_lines "$COMBINATION_ROW" 12
send_keys F10
wait_for "$NARROW_BOX_TEXT2"
pane | grep -E "$COMBINATION_ROW" | sed -E 's/ +\( [0-9]+ \)$//' | number_rows >"$WORK/lines.txt"
expect_combinations 49 6 "$WORK/lines.txt"
if grep -E -q '(^| )(1|2|3|4|5|6)( |$)' "$WORK/lines.txt"; then fail "a line holds a number of the latest drawing"; fi
# The running numbers follow each other (the scenario tests show the
# restart at 1; here the first lines have long scrolled away).
pane | grep -E "$COMBINATION_ROW" | sed -E 's/.*\( ([0-9]+) \)$/\1/' |
  awk 'NR > 1 && $1 != previous + 1 { bad = 1 } { previous = $1 } END { exit bad }' ||
  fail "the running numbers are not consecutive"

step "\"n\" ends the program"
end_with_n
