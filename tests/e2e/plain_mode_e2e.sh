#!/usr/bin/env bash
# Plain mode, where standard input or output is no terminal: a whole DORVAN
# run from a file of answers prints the same combinations as the same run
# in a terminal, without box sides; DORVAN's interpreter takes exactly the
# rest of the answers; SPRALIN, TAMBER and MARLEK through head, SPRALIN's
# empty combinations too; the end of the input, after a pause and from a
# closed standard input; questions written while their answers are
# awaited, also to the terminal the answers are typed at; the fatal error
# report, write errors and cut lines on standard error; a closed pipe and
# a closed standard output; signals, and signals ignored at the start.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin dorvan
EXAMPLES="$(cd "$(dirname "$0")/../../examples" && pwd)"
COMBINATION='^( +[0-9]+)+  \( [0-9]+ \)$'
# Every program of the suite that this build has.
source "$(dirname "$0")/../../tools/programs.sh"
PROGRAMS=()
for program in $(suite_programs); do
  [ -x "$BUILD_DIR/$program" ] && PROGRAMS+=("$program")
done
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

step "the run-again box has no sides in the transcript"
grep -q -F 'RUN THE PROGRAM FOR ANOTHER' plain.txt || fail "no box text"
if grep -q -E '[║═╔╗╚╝]' plain.txt; then fail "box glyphs in plain output: $(grep -E '[║═╔╗╚╝]' plain.txt | head -3)"; fi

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
tm kill-session -t e2e

step "DORVAN's n: the interpreter takes exactly the rest of the answers"
# A stand-in interpreter that reads its commands from the same input, one a
# line, until exit, and notes each one.
cat >stand-in-shell <<'EOF'
#!/bin/bash
while IFS= read -r command; do
  [ "$command" = exit ] && exit 0
  printf '%s\n' "$command" >>shell.log
  eval "$command"
done
EOF
chmod +x stand-in-shell
{ echo n; echo 'echo made >made.txt'; echo 'echo "INTERPRETER OUTPUT"'; echo exit; tail -n +2 "$EXAMPLES/dorvan.answers"; } >shell.answers
for source in file pipe; do
  rm -f shell.log made.txt
  if [ "$source" = file ]; then
    SHELL="$WORK/stand-in-shell" timeout 20 "$BUILD_DIR/dorvan" <shell.answers >shell.txt 2>shell.err ||
      fail "status $? from a file of answers with n"
  else
    cat shell.answers | SHELL="$WORK/stand-in-shell" timeout 20 "$BUILD_DIR/dorvan" >shell.txt 2>shell.err ||
      fail "status $? from a pipe of answers with n"
  fi
  printf '%s\n' 'echo made >made.txt' 'echo "INTERPRETER OUTPUT"' | cmp -s - shell.log ||
    fail "from a $source the interpreter ran: $(cat shell.log 2>/dev/null)"
  [ -e made.txt ] || fail "the interpreter's command had no effect"
  grep -q -x -F 'INTERPRETER OUTPUT' shell.txt || fail "no output of the interpreter"
  if grep -q -F 'Redo from start' shell.txt; then fail "answers read again from a $source"; fi
  grep -E "$COMBINATION" shell.txt | cmp -s - plain_lines.txt ||
    fail "from a $source the run after the interpreter differs: $(grep -E "$COMBINATION" shell.txt | head -3)"
done

step "DORVAN's fatal error report goes to standard error"
mkdir -p nodata
(cd nodata && timeout 20 "$BUILD_DIR/dorvan" <"$EXAMPLES/dorvan.answers" >fatal.txt 2>fatal.err) && status=0 || status=$?
[ "$status" = 1 ] || fail "a missing data3 gave status $status"
grep -q -x -F 'File not found in module DORVAN   at address 2C10:0110' nodata/fatal.err ||
  fail "no report on standard error: $(cat nodata/fatal.err)"
if grep -q -F 'File not found' nodata/fatal.txt; then fail "the report is in the output"; fi

# ---------------------------------------------------------------- SPRALIN
step "SPRALIN through head: the count and combinations at once"
timeout "$E2E_TIMEOUT" bash -c "\"$BUILD_DIR/spralin\" <\"$EXAMPLES/spralin.answers\" | head -n 16 >head.txt; echo \${PIPESTATUS[0]} >status.txt" ||
  fail "the pipe did not end"
grep -q -F ' TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS :  13983816' head.txt || fail "no count"
[ "$(grep -c -E '^( +[0-9]+){6} *$' head.txt)" -ge 4 ] || fail "too few combinations: $(cat head.txt)"
[ "$(cat status.txt)" = 141 ] || fail "a closed pipe gave status $(cat status.txt)"

step "SPRALIN with no numbers through head: empty lines"
for answers in '49\n0\n\n' '0\n6\n\n'; do
  timeout "$E2E_TIMEOUT" bash -c "printf '$answers' | \"$BUILD_DIR/spralin\" | head -n 30 >empty.txt; echo \${PIPESTATUS[1]} >status.txt" ||
    fail "the pipe did not end for $answers"
  [ "$(cat status.txt)" = 141 ] || fail "a closed pipe gave status $(cat status.txt)"
  [ "$(sed -n '/Press any key to proceed/,$p' empty.txt | tail -n +2 | grep -c -x '')" -ge 15 ] ||
    fail "no empty lines after the count: $(cat empty.txt)"
done

step "the end of the input"
printf '49\n' | timeout "$E2E_TIMEOUT" "$BUILD_DIR/spralin" >ended.txt 2>ended.err && status=0 || status=$?
[ "$status" = 0 ] || fail "the end of the input gave status $status"
grep -q -x 'spralin: the input has ended' ended.err || fail "no note on standard error: $(cat ended.err)"
grep -q -F '? 49' ended.txt || fail "the first answer is missing"

step "a question is written while its answer is awaited, and the end of the input then ends the run"
rm -f pause.fifo
mkfifo pause.fifo
"$BUILD_DIR/spralin" <pause.fifo >ended.txt 2>ended.err &
program=$!
exec 3>pause.fifo
printf '49\n' >&3
# The second question is written (after the first answer) and the program
# waits for its answer.
SECOND_QUESTION="    $SPRALIN_PROMPT2 "
second_question_awaited() { [ "$(tail -c ${#SECOND_QUESTION} ended.txt)" = "$SECOND_QUESTION" ] && waits_without_time_out "$1"; }
wait_for_rest "the second question is not written while spralin waits for its answer" second_question_awaited "$program"
exec 3>&-
wait "$program" && status=0 || status=$?
[ "$status" = 0 ] || fail "a pipe closed after a pause gave status $status"
grep -q -x 'spralin: the input has ended' ended.err || fail "no note on standard error: $(cat ended.err)"

step "a closed standard input is an empty one"
for program in "${PROGRAMS[@]}"; do
  timeout "$E2E_TIMEOUT" "$BUILD_DIR/$program" <&- >closed.txt 2>closed.err && status=0 || status=$?
  [ "$status" = 0 ] || fail "$program with standard input closed gave status $status"
  grep -q -x "$program: the input has ended" closed.err || fail "$program: no note: $(cat closed.err)"
done
timeout "$E2E_TIMEOUT" "$BUILD_DIR/spralin" <&- 2>&- >closed.txt && status=0 || status=$?
[ "$status" = 0 ] || fail "spralin with standard input and error closed gave status $status"

step "a closed standard output: a write error at the first write, status 1"
for program in "${PROGRAMS[@]}"; do
  for option in --version --help ""; do
    # shellcheck disable=SC2086
    timeout "$E2E_TIMEOUT" "$BUILD_DIR/$program" $option <"$EXAMPLES/spralin.answers" >&- 2>closed.err && status=0 || status=$?
    [ "$status" = 1 ] || fail "$program $option with standard output closed gave status $status"
    [ "$(cat closed.err)" = "$program: write error: Bad file descriptor" ] || fail "$program $option: $(cat closed.err)"
  done
done

step "an answer too long for an entry is cut with a note"
printf '%0300d\n6\n' 0 | timeout "$E2E_TIMEOUT" "$BUILD_DIR/spralin" >long.txt 2>long.err || true
grep -q -x 'spralin: an input line of more than 255 characters was cut to 255' long.err ||
  fail "no note of the cut: $(cat long.err)"

step "write errors: status 1 and the error named"
timeout "$E2E_TIMEOUT" "$BUILD_DIR/spralin" <"$EXAMPLES/spralin.answers" >/dev/full 2>full.err && status=0 || status=$?
[ "$status" = 1 ] || fail "a full device gave status $status"
grep -q -x 'spralin: write error: No space left on device' full.err || fail "no report: $(cat full.err)"
for program in "${PROGRAMS[@]}"; do
  for option in --help --version; do
    "$BUILD_DIR/$program" "$option" >/dev/full 2>full.err && status=0 || status=$?
    [ "$status" = 1 ] || fail "$program $option to a full device gave status $status"
    grep -q -x "$program: write error: No space left on device" full.err || fail "$program $option: $(cat full.err)"
  done
done

step "answers typed at a terminal, the output to a file: the questions show there"
# (At most some 100 MB of combinations, should the check stop before it
# ends the program.)
e2e_start -- sh -c 'ulimit -f 200000 && exec "$0" >combos.txt' "$BUILD_DIR/spralin"
wait_for "HOW MANY NUMBERS HAS YOUR LOTTO GAME...."
wait_for_last_row "    $SPRALIN_PROMPT1"
answer 49
wait_for_last_row "    $SPRALIN_PROMPT2"
answer 6
wait_for "Press any key to proceed..."
expect_shown " TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS :  13983816"
send_keys Enter
# (The file grows as fast as SPRALIN can write: only its start is read, or
# on a busy machine the count could chase its end for ever.)
in_file() { [ "$(head -n 100 combos.txt | grep -c -E '^( +[0-9]+){6} *$')" -ge 5 ]; }
wait_until "$E2E_TIMEOUT" "no combinations in the file" in_file
kill -TERM "$(program_pid)"
expect_exit 143
if pane | grep -q -E '^( +[0-9]+){6} *$'; then fail "combinations on the terminal"; fi
grep -q -F "    $SPRALIN_PROMPT1 49" combos.txt || fail "the file lacks the dialog"

step "SIGTERM and SIGINT"
# While the combinations come, the answers' input still open. A background
# job of this script starts with SIGINT ignored: it is given the default.
for signal in TERM INT; do
  rm -f signal.fifo
  mkfifo signal.fifo
  env --default-signal=INT "$BUILD_DIR/spralin" <signal.fifo >signal.txt &
  program=$!
  exec 3>signal.fifo
  printf '49\n6\n\n' >&3
  wait_until "$E2E_TIMEOUT" "no combinations before SIG$signal" grep -q -E '^( +[0-9]+){6} *$' signal.txt
  kill -"$signal" "$program"
  wait "$program" && status=0 || status=$?
  exec 3>&-
  expected=$([ "$signal" = TERM ] && echo 143 || echo 130)
  [ "$status" = "$expected" ] || fail "SIG$signal gave status $status"
done

step "signals ignored at the start stay ignored, in the interpreter too"
# The program waits for its first answer when the signal comes: handled, it
# would end with 128 + the signal; ignored, the answers that follow run it
# to the end of its input.
for signal in HUP INT QUIT TERM; do
  rm -f ignored.fifo
  mkfifo ignored.fifo
  (trap '' "$signal" && exec "$BUILD_DIR/spralin" <ignored.fifo >ignored.txt 2>ignored.err) &
  program=$!
  exec 3>ignored.fifo
  wait_until "$E2E_TIMEOUT" "no first question before SIG$signal" grep -q -F "$SPRALIN_PROMPT1" ignored.txt
  kill -"$signal" "$program"
  printf '49\n' >&3
  exec 3>&-
  wait "$program" && status=0 || status=$?
  [ "$status" = 0 ] || fail "SIG$signal ignored at the start gave status $status"
  grep -q -x 'spralin: the input has ended' ignored.err || fail "SIG$signal: $(cat ignored.err)"
done
# SIGHUP is signal 1: the lowest bit of the interpreter's ignored set.
cat >report-shell <<'SCRIPT'
#!/bin/sh
sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status >>ignored-signals
SCRIPT
chmod +x report-shell
rm -f ignored-signals
for trap in "trap '' HUP" ":"; do
  { echo n; tail -n +2 "$EXAMPLES/dorvan.answers"; } |
    SHELL="$WORK/report-shell" timeout 20 sh -c "$trap; exec \"\$0\"" "$BUILD_DIR/dorvan" >/dev/null 2>&1 ||
    fail "status $? from DORVAN with $trap"
done
[ "$(wc -l <ignored-signals)" = 2 ] || fail "the interpreter did not run twice: $(cat ignored-signals)"
[ $((0x$(sed -n 1p ignored-signals) & 1)) = 1 ] || fail "SIGHUP not ignored in the interpreter: $(cat ignored-signals)"
[ $((0x$(sed -n 2p ignored-signals) & 1)) = 0 ] || fail "SIGHUP ignored in the interpreter without nohup"

# ---------------------------------------------------------------- TAMBER and MARLEK
for program in tamber marlek; do
  [ -x "$BUILD_DIR/$program" ] || continue
  step "$program through head"
  timeout 20 bash -c "\"$BUILD_DIR/$program\" <\"$EXAMPLES/$program.answers\" 2>/dev/null | grep -E '$COMBINATION' | head -n 3 >$program.txt" ||
    fail "the pipe did not end"
  [ "$(wc -l <"$program.txt")" = 3 ] || fail "no lines from $program: $(cat "$program.txt")"
  grep -q -E '\( 1 \)$' "$program.txt" || fail "the first line is not numbered 1"
done
