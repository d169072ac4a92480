#!/usr/bin/env bash
# Plain mode, where standard input or output is no terminal: a whole DORVAN
# run from a file of answers prints the same combinations as the same run
# in a terminal; SPRALIN, TAMBER and MARLEK through head; the end of the
# input; a closed pipe; signals.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin dorvan
EXAMPLES="$(cd "$(dirname "$0")/../../examples" && pwd)"
COMBINATION='^( +[0-9]+)+  \( [0-9]+ \)$'
cp "$EXAMPLES/data3" "$EXAMPLES/DATA" "$WORK/"
cd "$WORK"

# ---------------------------------------------------------------- DORVAN
step "DORVAN from a file of answers"
timeout 20 "$BUILD_DIR/dorvan" <"$EXAMPLES/dorvan.answers" >plain.txt 2>plain.err ||
  fail "status $? from the plain run"
grep -E "$COMBINATION" plain.txt >plain_lines.txt
[ -s plain_lines.txt ] || fail "no combinations in plain mode"
grep -q -x ' READY !' plain.txt || fail "no READY in plain mode"
grep -q -F '? 300' plain.txt || fail "the answers are not shown after their prompts"
if grep -q $'\e' plain.txt; then fail "escape sequences in plain output"; fi
[ ! -s plain.err ] || fail "unexpected standard error: $(cat plain.err)"

step "the same run in a terminal"
e2e_start -t xterm-256color -- "$BUILD_DIR/dorvan"
wait_for "IS data3 CREATED AND UPDATED"
send_keys y
wait_for "WHAT IS THE TOTAL NUMBER OF PAST DRAWINGS"
for answer in 300 80 5 35 10 1 150 150; do
  type_text "$answer"
  send_keys Enter
done
wait_for "READY !"
pane | sed 's/ *$//' | grep -E "$COMBINATION" >terminal_lines.txt
cmp -s plain_lines.txt terminal_lines.txt ||
  fail "the combinations differ: $(diff plain_lines.txt terminal_lines.txt | head -5)"
send_keys n
wait_for "EXIT=0"

# ---------------------------------------------------------------- SPRALIN
step "SPRALIN through head: the count and combinations at once"
timeout 10 bash -c "\"$BUILD_DIR/spralin\" <\"$EXAMPLES/spralin.answers\" | head -n 16 >head.txt; echo \${PIPESTATUS[0]} >status.txt" ||
  fail "the pipe did not end"
grep -q -F ' TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS :  13983816' head.txt || fail "no count"
[ "$(grep -c -E '^( +[0-9]+){6} *$' head.txt)" -ge 4 ] || fail "too few combinations: $(cat head.txt)"
[ "$(cat status.txt)" = 141 ] || fail "a closed pipe gave status $(cat status.txt)"

step "the end of the input"
printf '49\n' | timeout 10 "$BUILD_DIR/spralin" >ended.txt 2>ended.err
status=$?
[ "$status" = 0 ] || fail "the end of the input gave status $status"
grep -q -x 'spralin: the input has ended' ended.err || fail "no note on standard error: $(cat ended.err)"
grep -q -F '? 49' ended.txt || fail "the first answer is missing"

step "SIGTERM and SIGINT"
for signal in TERM INT; do
  { printf '49\n6\n\n'; sleep 5; } | "$BUILD_DIR/spralin" >/dev/null &
  program=$!  # the last of the pipeline: spralin itself
  sleep 0.5
  kill -"$signal" "$program"
  wait "$program" && status=0 || status=$?
  expected=$([ "$signal" = TERM ] && echo 143 || echo 130)
  [ "$status" = "$expected" ] || fail "SIG$signal gave status $status"
done

# ---------------------------------------------------------------- TAMBER and MARLEK
for program in tamber marlek; do
  [ -x "$BUILD_DIR/$program" ] || continue
  step "$program through head"
  timeout 20 bash -c "\"$BUILD_DIR/$program\" <\"$EXAMPLES/$program.answers\" 2>/dev/null | grep -E '$COMBINATION' | head -n 3 >$program.txt" ||
    fail "the pipe did not end"
  [ "$(wc -l <"$program.txt")" = 3 ] || fail "no lines from $program: $(cat "$program.txt")"
  grep -q -E '\( 1 \)$' "$program.txt" || fail "the first line is not numbered 1"
done
