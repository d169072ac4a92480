#!/usr/bin/env bash
# DORVAN's command interpreter: "n" at the data-file question hands the
# terminal to $SHELL (here a stand-in that writes data3), and the run goes on
# with the file it wrote; a termination signal while it runs reaches it (and
# an interactive bash passes it on to its job), then ends DORVAN; a $SHELL
# that cannot be started ends the program through the fatal error report,
# after a line that says why. In plain mode the real /bin/sh and bash, fed
# from a file or a pipe of answers, run their commands and leave DORVAN the
# answers after "exit"; answers typed at a terminal go to the interpreter
# as the terminal it is.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program dorvan

PLEASE=" PLEASE CREATE/UPDATE data3 ! WHEN DONE, TYPE exit TO RETURN TO PROGRAM..."

# The stand-in interpreter: notes the terminal modes it got, waits until the
# test lets it go (the file "release"), writes data3 and exits.
cat >"$WORK/stand-in-shell" <<'EOF'
#!/bin/sh
stty -a > shell-modes.txt
echo "STAND-IN SHELL: running"
i=0
while [ ! -e release ] && [ "$i" -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
printf '3,3,3\r\n1,2,3\r\n' > data3
echo "STAND-IN SHELL: exit"
exit 0
EOF
chmod +x "$WORK/stand-in-shell"

# ---------------------------------------------------------------- the interpreter writes data3
step "n at the data-file question starts the interpreter below the message"
[ ! -e "$WORK/data3" ] || fail "data3 exists before the run"
e2e_start -t xterm-256color -e "SHELL=$WORK/stand-in-shell" -- "$BUILD_DIR/dorvan"
wait_for "$DORVAN_DATA_QUESTION"
send_keys n
wait_for "STAND-IN SHELL: running"
# While it runs, the message stays in view above what it prints.
shown=$(pane)
message_line=$(grep -n -x -F "$PLEASE" <<<"$shown" | head -n 1 | cut -d: -f1)
shell_line=$(grep -n -F "STAND-IN SHELL: " <<<"$shown" | head -n 1 | cut -d: -f1)
[ -n "$message_line" ] || fail "the message is not in view while the interpreter runs"
[ "$shell_line" -gt "$message_line" ] || fail "the interpreter's output is not below the message"
# The interpreter gets the terminal in its ordinary modes.
expect_sane_modes "$(cat "$WORK/shell-modes.txt")"
expect_no_wakeups "DORVAN wakes up while the interpreter runs"

step "after the interpreter the explanatory screen comes back"
touch "$WORK/release"
wait_for "WHAT IS THE TOTAL NUMBER OF PAST DRAWINGS YOU WANT TO USE ?"
wait_for_last_row " (Try 400-500) ?"
[ -s "$WORK/data3" ] || fail "the stand-in did not write data3"
expect_row 3 "     THE PROGRAM LETS YOU WORK WITH A FLEXIBLE NUMBER OF PAST DRAWINGS,"
expect_not_shown "STAND-IN SHELL"
expect_not_shown "$PLEASE"

step "the run uses the file the interpreter wrote"
# Two drawings, straight repeats only: 333 and 123 are left out.
dorvan_answer_questions 2 0 0 0 0 0 0 0
wait_for " READY !"
wait_for "$NARROW_BOX_BOTTOM"
expect_row 19 " 9  9  9  ( 998 )"
expect_row_part 21 1 " READY !"
end_with_n
tm kill-session -t e2e

# ---------------------------------------------------------------- a termination signal
# A stand-in that notes the hangup it gets.
cat >"$WORK/hangup-shell" <<'EOF'
#!/bin/sh
trap 'echo hangup > got-hangup; exit 0' HUP
echo "STAND-IN SHELL: waiting"
i=0
while [ "$i" -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
exit 0
EOF
chmod +x "$WORK/hangup-shell"

step "SIGTERM while the interpreter runs reaches it, then DORVAN ends with 143"
e2e_start -t xterm-256color -e "SHELL=$WORK/hangup-shell" -- "$BUILD_DIR/dorvan"
wait_for "$DORVAN_DATA_QUESTION"
send_keys n
wait_for "STAND-IN SHELL: waiting"
kill -TERM "$(program_pid)"
expect_exit 143
[ -e "$WORK/got-hangup" ] || fail "the interpreter was not told"
expect_sane_modes "$(pane_modes)"
tm kill-session -t e2e

# An interactive shell with job control leads a process group of its own and
# runs its jobs in further groups: the hangup reaches it there, and it hangs
# up its foreground job.
if [ -x /bin/bash ]; then
  step "SIGTERM with an interactive bash: bash and its job get the hangup"
  rm -f "$WORK/got-hangup"
  printf '#!/bin/sh\nexec /bin/bash --norc --noprofile -i\n' >"$WORK/bash-shell"
  chmod +x "$WORK/bash-shell"
  cat >"$WORK/job" <<'EOF'
#!/bin/sh
trap 'echo hangup > got-hangup; exit 0' HUP
: > job-ready
i=0
while [ "$i" -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
EOF
  chmod +x "$WORK/job"
  e2e_start -t xterm-256color -e "SHELL=$WORK/bash-shell" -e "HOME=$WORK" -- "$BUILD_DIR/dorvan"
  wait_for "$DORVAN_DATA_QUESTION"
  send_keys n
  wait_for "$PLEASE"
  type_text "./job"
  send_keys Enter
  wait_for_file "$WORK/job-ready" "the job did not start"
  kill -TERM "$(program_pid)"
  expect_exit 143
  wait_for_file "$WORK/got-hangup" "the job was not hung up"
  expect_sane_modes "$(pane_modes)"
  tm kill-session -t e2e
fi

# ---------------------------------------------------------------- plain mode
# The interpreter's commands write data3, and the answers after exit are
# DORVAN's: two drawings, straight repeats only, as above. A shell that
# read ahead would take them as commands, and DORVAN would end at the end
# of its input with no combination.
{
  echo n
  printf '%s\n' "printf '3,3,3\\r\\n1,2,3\\r\\n' > data3" 'echo "INTERPRETER: $0"' exit
  printf '%s\n' 2 0 0 0 0 0 0 0 n
} >"$WORK/plain.answers"
for shell in /bin/sh /bin/bash; do
  [ -x "$shell" ] || continue
  for source in file pipe; do
    step "plain mode, SHELL=$shell, the answers from a $source"
    rm -f "$WORK/data3"
    if [ "$source" = file ]; then
      (cd "$WORK" && SHELL=$shell timeout 20 "$BUILD_DIR/dorvan" <plain.answers >plain.txt 2>plain.err) &&
        status=0 || status=$?
    else
      (cd "$WORK" && cat plain.answers | SHELL=$shell timeout 20 "$BUILD_DIR/dorvan" >plain.txt 2>plain.err) &&
        status=0 || status=$?
    fi
    [ "$status" = 0 ] || fail "status $status: $(cat "$WORK/plain.err")"
    [ -s "$WORK/data3" ] || fail "the interpreter did not write data3"
    grep -q -x -F "INTERPRETER: ${shell##*/}" "$WORK/plain.txt" || fail "no output of the interpreter"
    grep -q -x -F " 9  9  9  ( 998 )" "$WORK/plain.txt" ||
      fail "no combination from the answers after exit: $(tail -n 5 "$WORK/plain.txt")"
    grep -q -x -F " READY !" "$WORK/plain.txt" || fail "no READY"
  done
done

step "plain mode with answers typed at the terminal: the interpreter gets the terminal"
rm -f "$WORK/plain.txt"
e2e_start -t xterm-256color -e SHELL=/bin/sh -- sh -c "exec \"\$0\" >plain.txt" "$BUILD_DIR/dorvan"
wait_for "IS data3 CREATED AND UPDATED (Y/N) ?"
type_text n
send_keys Enter
wait_until "$E2E_TIMEOUT" "no message before the interpreter" grep -q -F "$PLEASE" "$WORK/plain.txt"
type_text "tty >tty.txt; exit"
send_keys Enter
wait_until "$E2E_TIMEOUT" "the interpreter did not run the typed line" test -s "$WORK/tty.txt"
[ "$(cat "$WORK/tty.txt")" = "$(pane_tty)" ] || fail "the interpreter read from $(cat "$WORK/tty.txt")"
wait_until "$E2E_TIMEOUT" "no question after the interpreter" \
  grep -q -F "WHAT IS THE TOTAL NUMBER OF PAST DRAWINGS YOU WANT TO USE ?" "$WORK/plain.txt"
kill -TERM "$(program_pid)"
# (The marker follows the question on its row.)
wait_for "EXIT=143"
tm kill-session -t e2e

# ---------------------------------------------------------------- no interpreter
step "an interpreter that cannot be started: why, then the fatal error report"
rm -f "$WORK/data3"
e2e_start -t xterm-256color -e "SHELL=/nonexistent/sh" -- "$BUILD_DIR/dorvan"
wait_for "$DORVAN_DATA_QUESTION"
send_keys n
wait_for "Hit any key to return to system"
expect_row 2 "$PLEASE"
expect_row 3 "Cannot start the command interpreter /nonexistent/sh: No such file or directory"
pane_row 4 | grep -q -E '^Illegal function call in module DORVAN   at address [0-9A-F]{4}:[0-9A-F]{4}$' ||
  fail "no \"Illegal function call\" report below the reason"
# The report discards what was typed during its brief pause.
status=$(press_until_exit Space)
[ "$status" != 0 ] || fail "the fatal report ended the program with status 0"
expect_sane_modes "$(pane_modes)"
