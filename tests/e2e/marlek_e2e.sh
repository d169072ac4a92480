#!/usr/bin/env bash
# MARLEK in a real terminal with the clock frozen: help screen, data
# question, the seven answers, the first lines of the run (taken from the
# printer echo, as the screen scrolls too fast to read them), F10 and the
# wide box that scrolls two rows, a restart into a run that can print
# nothing (its note on row 25, the processor idle, no wake-ups), and "n"
# at the end.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program marlek
clock_stopped_at '2026-12-22 12:34:56'

printf '1,2,3,4,5,6\r\n10,20,30,40,41,42\r\n7,8,9,11,12,13\r\n' >"$WORK/DATA"
stand_in_lp copying

LINE_ROW='^( +[0-9]+ ){6} \( [0-9]+ \)$'
NOTE=" NO FURTHER COMBINATION CAN BE GENERATED WITH THESE ANSWERS. F10: RUN AGAIN"  # the pane drops the trailing blank
# The first lines for 49 numbers, mandatory 7, the three drawings above and
# the random source seeded from 12:34:56.00 (computed with the plain
# version of the rules, reference/marlek.h).
FIRST_LINES=" 5  7  30  31  37  46  ( 1 )
 7  13  16  21  22  43  ( 2 )
 2  4  7  10  16  43  ( 3 )
 5  7  15  24  45  47  ( 4 )
 6  7  17  27  36  48  ( 5 )"

# seven_answers A1 ... A6: the six answers, up to the seventh question.
seven_answers() {
  answer_six_number_questions "$@"
  wait_for "ENTER THE MANDATORY NUMBER : ? "
}

step "help screen and the data question"
e2e_start -e "PATH=$WORK/bin:$PATH" -- "${CLOCK_STOPPED[@]}" "$BUILD_DIR/marlek"
wait_for "IS data READY TO USE (Yes/No) ? "
expect_row 1 "$FRAME_TOP"
expect_row_part 4 5 "Marlek.exe IS THE KIND OF PROGRAM THAT LETS YOU SET A"
expect_row_part 16 5 "MAKE SURE THAT branska.exe AND data ARE IN THE SAME DIRECTORY."
expect_row_part 19 10 "IS data READY TO USE (Yes/No) ?"
send_keys y

step "the seven answers, printer echo from the last one on"
seven_answers 49 3 0 0 0 0
expect_row_part 2 7 "PLEASE TURN YOUR PRINTER ON AND PRESS SIMULTANEOUSLY <Ctrl><Prnt Scrn>"
send_keys C-p
wait_for_file "$WORK/job.*" "no print job started"
answer 7
wait_for "(Just press a key to go further...)"
send_keys x

step "the first lines of the run"
wait_for_lines "$LINE_ROW" 18
wait_until "$E2E_TIMEOUT" "the printer got fewer than 5 lines" printer_has_lines 5 "$LINE_ROW"
# The job holds the date header as well.
grep -q -F " TODAY, 12-22-2026" "$WORK"/job.* || fail "no date header in the printer echo"
first=$(grep -m 5 -h -E "$LINE_ROW" "$WORK"/job.*)
[ "$first" = "$FIRST_LINES" ] || fail "first lines: $first"

step "F10 opens the wide box, two rows scrolled"
send_keys F10
wait_for "$WIDE_BOX_BOTTOM"
expect_row_part 21 10 "$WIDE_BOX_TOP"
expect_row_part 22 10 "$WIDE_BOX_TEXT"
expect_row_part 23 10 "$WIDE_BOX_BOTTOM"
expect_row 24 ""
# Rows 1 to 20 are consecutive lines, all holding 7.
pane | sed -n '1,20p' >"$WORK/under_box.txt"
[ "$(grep -c -E "$LINE_ROW" "$WORK/under_box.txt")" -eq 20 ] || fail "rows 1 to 20 are not all lines"
grep -v -E '^ 7 | 7 ' "$WORK/under_box.txt" && fail "a line without the mandatory number"
awk '{ n = $(NF - 1); if (NR > 1 && n != last + 1) exit 1; last = n }' "$WORK/under_box.txt" ||
  fail "running numbers are not consecutive"

step "a wrong key draws the box again two rows lower"
send_keys q
box_top_on_row_19() { [ "$(pane_row 19 | cut -c10-)" = "$WIDE_BOX_TOP" ]; }
wait_until "$E2E_TIMEOUT" "the box was not drawn again" box_top_on_row_19
expect_row_part 21 10 "$WIDE_BOX_TOP"
expect_row_part 23 10 "$WIDE_BOX_BOTTOM"

step "\"y\": a run that can print nothing shows its note and idles"
send_keys y
seven_answers 49 3 0 0 0 0
answer 0
wait_for "(Just press a key to go further...)"
send_keys x
wait_for "$NOTE"
expect_row 2 " TODAY, 12-22-2026"
expect_row 4 ""
expect_no_wakeups "the waiting program wakes up"

step "F10 still opens the box; \"y\" clears the note"
send_keys F10
wait_for "$WIDE_BOX_BOTTOM"
expect_row_part 21 10 "$WIDE_BOX_TOP"
send_keys y
wait_for "${SIX_NUMBER_PROMPTS[0]}? "
expect_row 25 ""

step "six numbers: the endless sixth draw is recognised"
seven_answers 6 0 0 0 0 0
answer 3
wait_for "(Just press a key to go further...)"
send_keys x
wait_for "$NOTE"
pane | sed -n '4,20p' | grep -E "$LINE_ROW" | grep -v -F " 1  2  3  4  5  6  (" && fail "a line of six numbers that is not 1 to 6"
send_keys F10
wait_for "$WIDE_BOX_BOTTOM"
end_with_n
