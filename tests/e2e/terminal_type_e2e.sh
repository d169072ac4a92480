#!/usr/bin/env bash
# A terminal that cannot be driven full screen (a type the terminal database
# lacks, "dumb", no TERM at all) gets plain mode, with one line on standard
# error that says so: the questions and the combinations as lines, each
# answer shown once (as the terminal echoes it), SIGINT ending it. Where
# standard input and output are no terminal the programs run in plain mode
# whatever TERM says, without that line. A terminal that cannot be set up
# because the open files are used up says so and ends with status 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin dorvan

ADVICE="(for the full screen run with TERM=xterm-256color, or the type of your terminal)"
COMBINATION_ROW='^( +[0-9]+){6} *$'

# plain_in_terminal MESSAGE: the pane starts with MESSAGE, then SPRALIN's
# help text as lines; the answers, each shown once, lead to combinations;
# SIGINT (what Ctrl-C sends there; sent to the program alone, so that the
# shell of the pane stays) ends it with 130, and the terminal is as the
# shell left it.
plain_in_terminal() {
  wait_for "$SPRALIN_PROMPT1"
  [ "$(pane | grep -v '^$' | head -n 1)" = "$1" ] || fail "the first row is not the note: $(pane_row 1)"
  shows "THIS PROGRAM ACCOMODATES ANY LOTTO FORMAT" || fail "no help text"
  if pane | grep -q -E '[║═╔╗╚╝]'; then fail "box glyphs in plain mode"; fi
  answer 49
  wait_for "$SPRALIN_PROMPT2"
  [ "$(pane | grep -c -F -x -- "    $SPRALIN_PROMPT1 49")" = 1 ] ||
    fail "the first answer is not shown once after its question: $(pane | grep -F -- '49')"
  if pane | grep -q -x '49'; then fail "the answer written again on a line of its own"; fi
  answer 6
  wait_for "Press any key to proceed..."
  send_keys Enter
  wait_until "$E2E_TIMEOUT" "no combinations" rows_like "$COMBINATION_ROW" 5
  kill -INT "$(program_pid)"
  expect_exit 130
  expect_sane_modes "$(pane_modes)"
  tm kill-session -t e2e
}

step "TERM=dumb cannot place the cursor: plain mode"
e2e_start -x 200 -t dumb -- "$BUILD_DIR/spralin"
plain_in_terminal "spralin: the terminal type TERM=dumb cannot place the cursor: plain mode $ADVICE"

step "a terminal type without a terminfo entry: plain mode"
e2e_start -x 200 -t xterm-foo -- "$BUILD_DIR/spralin"
plain_in_terminal "spralin: the terminal type TERM=xterm-foo is not known here (no terminfo entry): plain mode (for the full screen run with TERM=xterm-256color or install its terminfo)"

step "no TERM: plain mode"
e2e_start -x 200 -- env -u TERM "$BUILD_DIR/spralin"
plain_in_terminal "spralin: TERM is not set: plain mode $ADVICE"

step "the open files used up: the cause named, status 1"
e2e_start -x 200 -t xterm-256color -- sh -c 'ulimit -n 6 && exec "$0"' "$BUILD_DIR/dorvan"
expect_exit 1
[ "$(pane | grep -v '^$' | head -n 1)" = "dorvan: the terminal cannot be set up: Too many open files" ] ||
  fail "not the cause: $(pane | grep -v '^$' | head -n 1)"
expect_sane_modes "$(pane_modes)"
tm kill-session -t e2e

# A preloaded library that holds descriptors of its own (libfaketime) leaves
# none for the terminal database itself: that is no unknown terminal type.
step "the open files used up before the terminal database is read: the cause named, status 1"
clock_stopped_at '2026-12-22 12:34:56'
e2e_start -x 200 -t xterm-256color -- sh -c 'ulimit -n 5 && exec "$@"' sh "${CLOCK_STOPPED[@]}" "$BUILD_DIR/dorvan"
expect_exit 1
# (libfaketime may say first that it has no semaphore.)
[ "$(pane | grep -v -e '^$' -e '^libfaketime' | head -n 1)" = "dorvan: the terminal cannot be set up: Too many open files" ] ||
  fail "not the cause: $(pane | grep -v '^$' | head -n 2)"
tm kill-session -t e2e

step "data3 that cannot be opened for want of descriptors: the cause on standard error after the report"
printf '1,2,3\r\n4,5,6\r\n' >"$WORK/data3"
status=0
printf 'y\n2\n0\n0\n0\n0\n0\n0\n0\nn\n' |
  (cd "$WORK" && ulimit -n 6 && exec "$BUILD_DIR/dorvan") >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
[ "$status" = 1 ] || fail "status $status: $(cat "$WORK/err.txt")"
grep -q -E '^Path/File access error in module DORVAN   at address 2C10:0130$' "$WORK/err.txt" ||
  fail "no report: $(cat "$WORK/err.txt")"
[ "$(tail -n 1 "$WORK/err.txt")" = "dorvan: data3: Too many open files" ] ||
  fail "no cause after the report: $(cat "$WORK/err.txt")"
rm -f "$WORK/data3"

step "not a terminal: the plain path whatever TERM says, without a note"
for term in xterm-foo dumb ""; do
  status=0
  printf '49\r6\r' | TERM=$term "$BUILD_DIR/spralin" >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
  [ "$status" != 1 ] || fail "TERM=$term: refused without a terminal"
  grep -q "TERM" "$WORK/err.txt" && fail "TERM=$term: a note without a terminal: $(cat "$WORK/err.txt")"
  grep -q "TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS" "$WORK/out.txt" ||
    fail "TERM=$term: the last screen is not written out"
done
