#!/usr/bin/env bash
# TAMBER when memory runs short, for real, under a limit on the memory of
# the process (ulimit -v): a 1,000-number system whose index cannot grow
# ends through the fatal error report "Out of memory", in a terminal (with
# its key wait, the terminal restored afterwards) and through pipes, never
# with an escaped std::bad_alloc; a 200-number system whose lines fit but
# whose count of the share does not says so on its note and ends normally.
# And games of fewer than six numbers with past drawings and every block
# in use: the note at once, status 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber
EXAMPLES="$(cd "$(dirname "$0")/../../examples" && pwd)"
cp "$EXAMPLES/DATA" "$WORK/"  # 300 drawings
cd "$WORK"

REPORT="Out of memory in module TAMBER   at address 1A20:0410"
# Room for the program and the start of a 1,000-number system, not for
# its index of groups of four once it has some hundred thousand lines.
SYSTEM_LIMIT_KIB=100000
# Room for a whole 200-number system (some 20 MB), not for the count of
# its share (some 50 MB once the system's index is released).
COUNT_LIMIT_KIB=55000
# The limit counts address space, and the C library reserves 64 MiB of it
# for the allocations of each further thread that allocates (those of the
# share's count): with one arena for all threads the limit measures what
# the program allocates.
export GLIBC_TUNABLES=glibc.malloc.arena_max=1
# The count of the share runs at the idle scheduling class: on a machine
# whose processors are all busy it gets almost none of them (a third of a
# second of work took two minutes beside four busy loops on two), so the
# waits for its end only end a hung check.
COUNT_TIMEOUT=$((30 * E2E_TIMEOUT))

# plain_run LIMIT_KIB ANSWERS...: TAMBER in plain mode under the limit, the
# answers one a line after the two help screens; output in run.out and
# run.err, the status in $status.
plain_run() {
  local limit=$1
  shift
  { printf '\ny\n'; printf '%s\n' "$@"; printf '\n'; } >answers.txt
  (ulimit -v "$limit" && exec timeout "$COUNT_TIMEOUT" "$BUILD_DIR/tamber" <answers.txt >run.out 2>run.err) &&
    status=0 || status=$?
}

no_escape() {
  if grep -q -E 'std::|bad_alloc|max_size' run.out run.err; then fail "an escaped exception: $(cat run.err)"; fi
}

# terminal_run LIMIT_KIB GAME: TAMBER in a terminal under the limit, a
# system of GAME numbers without past drawings, up to the key after the
# answers.
terminal_run() {
  e2e_start -e "GLIBC_TUNABLES=$GLIBC_TUNABLES" -- sh -c "ulimit -v $1 && exec \"\$0\"" "$BUILD_DIR/tamber"
  tamber_to_parameters
  answer_six_number_questions "$2" 0 0 0 0 0
  wait_for "(Just press a key to go further...)"
  send_keys x
}

step "plain mode: a 1,000-number system runs out of memory"
plain_run "$SYSTEM_LIMIT_KIB" 1000 0 0 0 0 0
[ "$status" = 1 ] || fail "status $status, expected 1: $(tail -n 2 run.err)"
cat run.out run.err | grep -q -F "$REPORT" || fail "no report: $(tail -n 2 run.out) $(cat run.err)"
no_escape

step "plain mode: the count of a 200-number system finds no memory"
plain_run "$COUNT_LIMIT_KIB" 200 0 0 0 0 0
[ "$status" = 0 ] || fail "status $status, expected 0: $(tail -n 2 run.out) $(cat run.err)"
grep -q -E '^ SYSTEM COMPLETE: [0-9]+ LINES, DRAWS COVERED NOT COUNTED \((OUT OF MEMORY|NO THREAD)\) $' run.err ||
  fail "no note that the share was not counted: $(cat run.err)"
grep -q -x 'tamber: the input has ended' run.err || fail "not ended by the end of the input: $(cat run.err)"
no_escape

step "plain mode: games of fewer than six numbers, with drawings and blocks"
for game in -2 -49 -32768 0 5; do
  plain_run 4000000 "$game" 300 2 10 40 100
  [ "$status" = 0 ] || fail "game $game: status $status: $(cat run.err)"
  # The note of a game without six numbers (whatever its words), no line.
  grep -v -x 'tamber: the input has ended' run.err | grep -q -E '^ .+ $' || fail "game $game: no note: $(cat run.err)"
  if grep -q -E '\( 1 \)$' run.out; then fail "game $game: a line was printed"; fi
  no_escape
done

step "in a terminal: the report, its key wait, the terminal restored"
terminal_run "$SYSTEM_LIMIT_KIB" 1000
wait_for "$REPORT" "$COUNT_TIMEOUT"
wait_for "Hit any key to return to system"
press_until x exited
expect_exit 1
expect_sane_modes "$(pane_modes)"
expect_not_shown "std::"
tm kill-session -t e2e

step "in a terminal: the note of a share that cannot be counted, then F10"
terminal_run "$COUNT_LIMIT_KIB" 200
wait_for "DRAWS COVERED NOT COUNTED (" "$COUNT_TIMEOUT"
pane_row 25 | grep -q -E '^ SYSTEM COMPLETE: [0-9]+ LINES, DRAWS COVERED NOT COUNTED \((OUT OF MEMORY|NO THREAD)\)' ||
  fail "row 25 is \"$(pane_row 25)\""
send_keys F10
wait_for "SET OF NUMBERS (Yes/No) ?"
end_with_n
