#!/usr/bin/env bash
# SPRALIN in a real terminal: the whole road from the opening to "n" in the
# run-again box, and, with the wall clock frozen, the exact combinations.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin
clock_stopped_at '2026-12-22 12:34:56'

QUESTION1="HOW MANY NUMBERS HAS YOUR LOTTO GAME...."
PROMPT1=$SPRALIN_PROMPT1
QUESTION2="HOW MANY NUMBERS IN A COMBINATION WOULD YOU LIKE ..."
PROMPT2=$SPRALIN_PROMPT2
COMBINATION_ROW='^( +[0-9]+){6} *$'

expect_wide_box() {
  expect_row_part 21 10 "$WIDE_BOX_TOP"
  expect_row_part 22 10 "$WIDE_BOX_TEXT"
  expect_row_part 23 10 "$WIDE_BOX_BOTTOM"
}

# expect_reference_under_box GAME SIZE: with the wide box open, rows 1 to 20
# are 20 consecutive combinations of the frozen clock's first 256 + 24.
expect_reference_under_box() {
  spralin_reference "$SECONDS_FROZEN" "$1" "$2" 280 >"$WORK/reference_$1_$2.txt"
  pane | sed -n '1,20p' | number_rows >"$WORK/shown_$1_$2.txt"
  [ "$(wc -l <"$WORK/shown_$1_$2.txt")" -eq 20 ] || fail "rows 1 to 20 are not all combinations"
  expect_window "$WORK/reference_$1_$2.txt" "$WORK/shown_$1_$2.txt"
}

# ---------------------------------------------------------------- one whole run
step "opening: title frame and help text after the tune"
e2e_start -- "$BUILD_DIR/spralin"
wait_for "THIS PROGRAM ACCOMODATES ANY LOTTO FORMAT, SUCH AS:"
wait_for "$PROMPT1"
expect_row 1 "$FRAME_TOP"
expect_row 23 "$FRAME_BOTTOM"
expect_row_part 2 1 "║"
expect_row_part 2 80 "║"
expect_row_part 22 80 "║"
expect_row_part 4 5 "THIS PROGRAM ACCOMODATES ANY LOTTO FORMAT, SUCH AS:"
expect_row_part 5 5 "4/35, 5/40, 6/40, 6/44, 6/48, 6/49, 7/80, 10/70, 10/80, ETC., ETC."
expect_row_part 6 5 "THE COMBINATIONS GENERATED ARE PURELY RANDOM."
expect_row_part 7 5 "PRESSING FUNCTION KEY <F10> LETS YOU RUN THE PROGRAM AGAIN "
expect_row_part 8 5 "AND SWITCH TO DIFFERENT LOTTO FORMATS."
expect_row_part 10 5 "$QUESTION1"
expect_row_part 11 5 "$PROMPT1"

step "the two answers"
answer 49
wait_for "$PROMPT1 49"
wait_for "$PROMPT2"
expect_row_part 13 5 "$QUESTION2"
expect_row_part 14 5 "$PROMPT2"
answer 6

step "count screen"
wait_for " TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS :  13983816"
expect_row 1 ""
expect_row 2 "$FRAME_TOP"
expect_row 3 "║    TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS :  13983816             ║"
expect_row 4 "$FRAME_BOTTOM"
expect_row 7 "          Press any key to proceed..."

step "a key starts the combinations"
send_keys x
# The screen moves now; its rows are checked once the box holds it still.
wait_for_lines "$COMBINATION_ROW" 20

step "F10 opens the wide box on rows 21 to 23"
open_wide_box
expect_wide_box
pane | sed -n '1,20p' | number_rows >"$WORK/under_box.txt"
[ "$(wc -l <"$WORK/under_box.txt")" -eq 20 ] || fail "rows 1 to 20 are not all combinations"
expect_combinations 49 6 "$WORK/under_box.txt"
# Nothing moves while the box waits.
expect_no_wakeups "the box wakes up"
pane | sed -n '1,20p' | number_rows | cmp -s - "$WORK/under_box.txt" || fail "the screen changed under the box"
pane >"$WORK/last_screen.txt"

step "\"n\" ends the program, the last screen stays"
end_with_n
# The last screen as it was, then the shell's marker below it.
history=$(pane_history)
marker_line=$(grep -n '^EXIT=0$' <<<"$history" | tail -n 1 | cut -d: -f1)
box_line=$(grep -n -F "$WIDE_BOX_BOTTOM" <<<"$history" | tail -n 1 | cut -d: -f1)
[ -n "$box_line" ] || fail "the run-again box is gone after the end"
[ "$marker_line" -gt "$box_line" ] || fail "the shell marker is not below the last screen"
sed -n "$((box_line - 22)),${box_line}p" <<<"$history" >"$WORK/after_exit.txt"
sed -n '1,23p' "$WORK/last_screen.txt" | cmp -s - "$WORK/after_exit.txt" ||
  fail "the screen after the end differs from the last screen: $(diff "$WORK/last_screen.txt" "$WORK/after_exit.txt" || true)"
tm kill-session -t e2e

# ---------------------------------------------------------------- exact combinations
# With the clock standing at 12:34:56.00 every combination re-seeds from the
# same value, and only the low 8 bits of the state carry from one to the
# next. For 49 (and 35) numbers per pass those 8 bits step through all 256
# values, so the output repeats every 256 combinations: whatever the screen
# shows must be consecutive combinations of the first 256 + 24 computed
# from the start state 327680. Two formats in one run, the second after a
# restart (which keeps the random state).
SECONDS_FROZEN=45296
step "frozen clock: 6 of 49"
e2e_start -- "${CLOCK_STOPPED[@]}" "$BUILD_DIR/spralin"
spralin_generation 49 6
open_wide_box
expect_reference_under_box 49 6

step "frozen clock: 7 of 35 after a restart"
send_keys y
wait_for "$PROMPT1"
answer 35
wait_for "$PROMPT2"
answer 7
wait_for " TOTAL COMBINATIONS OF  35  TAKEN  7  AT A TIME IS :  6724520"
send_keys x
wait_for_lines '^( +[0-9]+){7} *$' 20
open_wide_box
expect_reference_under_box 35 7
end_with_n
