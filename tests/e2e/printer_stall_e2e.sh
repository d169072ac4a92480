#!/usr/bin/env bash
# Printer echo with an lp that does not read: SPRALIN prints until a
# megabyte of echo waits for lp, then waits itself, says so on row 25, and
# still answers: F10 opens the run-again box over the combinations as they
# stood (the note gone), Ctrl-P switches echo off and the combinations go
# on, "n" ends the program after the wait it gives lp at the end, and
# standard error then tells how much of the echo lp never got. A SIGTERM
# during the wait ends the program, the terminal restored, with the same
# report. A job that lp rejects is told on standard error after the
# terminal is restored.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

PROMPT1=$SPRALIN_PROMPT1
PROMPT2=$SPRALIN_PROMPT2
UNDELIVERED='^spralin: printer: [0-9]+ bytes of the echo were not delivered to lp$'
WAIT_NOTE=" WAITING FOR THE PRINTER (Ctrl-P: ECHO OFF)"


# lp that never reads its input; its process ids are kept to end it after.
stand_in_lp stalled

# Echo on at the first question, then the combinations stream.
start_echoed_generation() {
  wait_for "$PROMPT1"
  send_keys C-p
  wait_for_file "$WORK/lp.pids" "no print job started"
  answer 49
  wait_for "$PROMPT2"
  answer 6
  wait_for "Press any key to proceed..."
  send_keys x
}

# Until the program says on row 25 that it waits for lp, the screen full of
# combinations; STILL_ROWS keeps rows 1 to 20 as they stand then.
wait_for_printer_wait() {
  wait_for_row 25 "$WAIT_NOTE"
  local now
  now=$(pane)
  [ "$(number_rows <<<"$now" | wc -l)" -ge 20 ] || fail "the screen is not full of combinations"
  STILL_ROWS=$(sed -n '1,20p' <<<"$now")
}

step "a stalled lp: the generation stops once a megabyte waits, and row 25 tells of the wait"
e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
start_echoed_generation
wait_for_printer_wait

step "Ctrl-P during the wait: the note goes and the combinations go on"
before=$(screen_rows)
send_keys C-p
wait_for_row 25 ""
wait_until "$E2E_TIMEOUT" "the generation did not go on" screen_moved_from "$before"

step "Ctrl-P again: a new job on the stalled lp, and the wait again"
send_keys C-p
second_job_started() { [ "$(living_lps)" -ge 2 ]; }
wait_until "$E2E_TIMEOUT" "no second print job started" second_job_started
wait_for_printer_wait

step "F10 opens the box during the wait, over the combinations as they stood, and the note goes"
send_keys F10
wait_for "$WIDE_BOX_TEXT"
wait_for_row 25 ""
[ "$(pane | sed -n '1,20p')" = "$STILL_ROWS" ] ||
  fail "the combinations moved between the note of the wait and the box"

step "the run-again box over a stalled lp's backlog waits without waking"
expect_no_wakeups "the box wakes up while lp is stalled"

step "n ends the program after the end's wait for lp"
send_keys n
expect_exit 0
history=$(pane_history)
# After the last screen, right above the shell's marker.
grep -B1 -x "EXIT=0" <<<"$history" | head -n 1 | grep -E -q "$UNDELIVERED" ||
  fail "no report of the undelivered echo right above the marker"
grep -F -q "$WIDE_BOX_TEXT" <<<"$history" || fail "the last screen is not shown"
tm kill-session -t e2e
end_stand_in_lps

step "SIGTERM during the wait ends the program"
e2e_start -m -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
start_echoed_generation
wait_for_printer_wait
pid=$(program_pid)
kill -TERM "$pid"
expect_end 143
grep -B1 -x "EXIT=143" <<<"$(pane_history)" | head -n 1 | grep -E -q "$UNDELIVERED" ||
  fail "no report of the undelivered echo after SIGTERM"
tm kill-session -t e2e
end_stand_in_lps

step "a job that lp rejects once echo is off is told on row 25 at once, and again after the end"
stand_in_lp rejecting
e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
wait_for "$PROMPT1"
send_keys C-p
answer 49
wait_for "$PROMPT2"
send_keys C-p
wait_for_row 25 " The print job failed: lp: The printer or class does not exist."
answer 6
wait_for "Press any key to proceed..."
send_keys x
send_keys F10
wait_for "$WIDE_BOX_TEXT"
end_with_n
grep -B1 -x "EXIT=0" <<<"$(pane_history)" | head -n 1 |
  grep -x -q -F "spralin: printer: lp: The printer or class does not exist." ||
  fail "the rejected job is not told right above the marker"
tm kill-session -t e2e
