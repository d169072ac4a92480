#!/usr/bin/env bash
# Print jobs that an lp never finishes do not pile up: Ctrl-P pressed 200
# times at a question (100 jobs asked for) with an lp that neither reads nor
# ends leaves only a few lp processes and threads (counted from /proc), the
# jobs beyond them refused with a note; at the end the program gives lp its
# wait, then ends the jobs still running and says so on standard error,
# leaving no lp process behind. An lp that fails at once while a
# question waits is told then, and reaped, also when the program was
# started with SIGCHLD ignored (which would have the system reap lp unseen).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

PROMPT1=$SPRALIN_PROMPT1
# At most this many lp processes and threads of the program may stay.
MOST_JOBS=5
MOST_THREADS=8

stand_in_lp stalled

step "200 times Ctrl-P at the first question"
e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
wait_for "$PROMPT1"
pid=$(program_pid)
keys=()
for _ in $(seq 200); do keys+=(C-p); done
send_keys "${keys[@]}"
wait_for_file "$WORK/lp.pids" "no print job started"
# Until the last of them is taken: the keys are taken in order, and the
# first digit of the answer, typed after them, shows once they all are.
type_text 4
wait_for "$PROMPT1 4"

step "only a few lp processes and threads stay"
jobs=$(living_lps)
threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status")
echo "lp processes: $jobs, threads: $threads"
[ "$jobs" -le "$MOST_JOBS" ] || fail "$jobs lp processes after 100 jobs"
[ "$threads" -le "$MOST_THREADS" ] || fail "$threads threads after 100 jobs"
wait_for " Printer echo is off: lp is still busy with"
# The question is still there and takes its answer.
expect_shown "$PROMPT1"

step "at the end the jobs still running are ended and told"
answer 9
wait_for "$SPRALIN_PROMPT2"
answer 6
wait_for "Press any key to proceed..."
send_keys x
wait_for_lines '^( +[0-9]+){6} *$' 20
open_wide_box
send_keys n
expect_exit 0
grep -E -q "^spralin: printer: [0-9]+ print jobs? that lp had not finished (was|were) ended$" <<<"$(pane_history)" ||
  fail "no report of the ended jobs"
# The ended lp processes are gone (one left behind would live on for a minute).
wait_until "$E2E_TIMEOUT" "lp processes left after the end" no_living_lps
tm kill-session -t e2e

step "an lp that fails at once is told while the question waits, and reaped"
rm -f "$WORK/lp.pids"
stand_in_lp failing
e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
wait_for "$PROMPT1"
send_keys C-p
wait_for_row 25 " Printer echo is off: lp: The printer or class does not exist."
jobs=$(living_lps)
[ "$jobs" = 0 ] || fail "the failed lp was not reaped"
expect_shown "$PROMPT1"
tm kill-session -t e2e

step "the same when the program is started with SIGCHLD ignored, and it waits idle"
rm -f "$WORK/lp.pids"
e2e_start -e "PATH=$WORK/bin:$PATH" -- bash -c "trap '' CHLD; exec \"\$0\"" "$BUILD_DIR/spralin"
wait_for "$PROMPT1"
send_keys C-p
wait_for_row 25 " Printer echo is off: lp: The printer or class does not exist."
expect_no_wakeups "the program is busy at the question after the failed lp"
expect_shown "$PROMPT1"
