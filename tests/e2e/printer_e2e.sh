#!/usr/bin/env bash
# Printer echo in a real terminal: Ctrl-P (the Ctrl-PrtSc of the PC) during
# SPRALIN's questions starts a job on a stand-in lp that copies what it gets
# to a file; everything printed from then on goes there, the answers, the
# count screen and the combinations, and Ctrl-P again ends the job. With the
# clock frozen the combinations in the file are exactly the first ones of
# the run, from the random source's start state.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin
clock_stopped_at '2026-12-22 12:34:56'

stand_in_lp copying

step "Ctrl-P at the first question starts a print job"
e2e_start -e "PATH=$WORK/bin:$PATH" -- "${CLOCK_STOPPED[@]}" "$BUILD_DIR/spralin"
wait_for "$SPRALIN_PROMPT1 "
send_keys C-p
wait_for_file "$WORK/job.*" "no print job started"
# Ctrl-P is no key: the entry is still empty.
expect_shown "$SPRALIN_PROMPT1  "

step "answers, count screen and combinations go to the printer"
answer 49
wait_for "$SPRALIN_PROMPT2 "
answer 6
wait_for "Press any key to proceed..."
send_keys x
wait_until "$E2E_TIMEOUT" "the printer got fewer than 200 lines" printer_has_lines 200

step "Ctrl-P again ends the job"
send_keys C-p
wait_for_file "$WORK/jobs.done" "the print job was not closed"
[ "$(ls "$WORK"/job.* | wc -l)" -eq 1 ] || fail "more than one print job"
job=$(ls "$WORK"/job.*)
size=$(wc -c <"$job")
# The combinations go on on the screen, no longer to the printer.
before=$(screen_rows)
wait_until "$E2E_TIMEOUT" "the generation stopped" screen_moved_from "$before"
[ "$(wc -c <"$job")" -eq "$size" ] || fail "the printer still gets text after Ctrl-P"
send_keys F10
wait_for "$WIDE_BOX_TEXT"
end_with_n

step "what the printer got"
# The text from the moment echo came on: the first answer, the second
# question, the count screen and the combinations. Only printed text and
# line ends are echoed, so the cursor moves of the screens leave no trace.
head -n 12 "$job" | sed 's/ *$//' >"$WORK/printed_head.txt"
cat >"$WORK/expected_head.txt" <<EOF
49
HOW MANY NUMBERS IN A COMBINATION WOULD YOU LIKE ...
$SPRALIN_PROMPT2 6

$FRAME_TOP
 TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS :  13983816
║║
$FRAME_BOTTOM


          Press any key to proceed...

EOF
diff "$WORK/expected_head.txt" "$WORK/printed_head.txt" >&2 || fail "the printed text differs (diff above)"
# Then the combinations, exactly the first ones of the run.
sed -n '13,212p' "$job" | number_rows >"$WORK/printed_combinations.txt"
spralin_reference 45296 49 6 200 >"$WORK/reference.txt"
diff "$WORK/reference.txt" "$WORK/printed_combinations.txt" >&2 ||
  fail "the first 200 combinations are not those of the frozen clock (diff above)"
tm kill-session -t e2e

# ---------------------------------------------------------------- a whole DORVAN run on paper
# The date header scrolls off the screen at once in a long run; on paper it
# stands above the combinations.
step "DORVAN: Ctrl-P at the data-file question, a whole run to READY"
rm -f "$WORK"/job.* "$WORK/jobs.done"
printf '1,2,3\r\n4,5,6\r\n7,8,9\r\n' >"$WORK/data3"
e2e_start -t xterm-256color -e "PATH=$WORK/bin:$PATH" -- "${CLOCK_STOPPED[@]}" "$BUILD_DIR/dorvan"
wait_for "$DORVAN_DATA_QUESTION"
send_keys C-p
wait_for_file "$WORK/job.*" "no print job started"
# Ctrl-P is no answer: the question still waits.
expect_shown "$DORVAN_DATA_QUESTION"
send_keys y
dorvan_answer_questions 3 0 0 0 0 0 0 0
wait_for "$NARROW_BOX_BOTTOM"
send_keys C-p
wait_for_file "$WORK/jobs.done" "the print job was not closed"
end_with_n

step "DORVAN on paper: date header, 997 combinations, READY"
job=$(ls "$WORK"/job.*)
sed 's/ *$//' "$job" >"$WORK/dorvan_printed.txt"
header=$(grep -n -x ' TODAY, 12-22-2026' "$WORK/dorvan_printed.txt" | cut -d: -f1)
[ -n "$header" ] || fail "no date header on paper"
{
  echo " TODAY, 12-22-2026"
  echo
  counter=0
  for d1 in 0 1 2 3 4 5 6 7 8 9; do
    for d2 in 0 1 2 3 4 5 6 7 8 9; do
      for d3 in 0 1 2 3 4 5 6 7 8 9; do
        case "$d1$d2$d3" in 123 | 456 | 789) continue ;; esac
        counter=$((counter + 1))
        echo " $d1  $d2  $d3  ( $counter )"
      done
    done
  done
  echo
  echo " READY !"
} >"$WORK/dorvan_expected.txt"
sed -n "${header},$((header + 1000))p" "$WORK/dorvan_printed.txt" >"$WORK/dorvan_run.txt"
diff "$WORK/dorvan_expected.txt" "$WORK/dorvan_run.txt" >&2 || fail "the run on paper differs (diff above)"
# The narrow box follows, its rows as printed.
sed -n "$((header + 1001)),\$p" "$WORK/dorvan_printed.txt" | grep -q -x -F "$NARROW_BOX_BOTTOM" ||
  fail "the run-again box is not on paper"
