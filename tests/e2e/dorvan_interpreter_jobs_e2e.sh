#!/usr/bin/env bash
# DORVAN as a job of an interactive bash, with its command interpreter
# (SHELL=/bin/bash, line editing on) as a job under it:
# - the interpreter stops itself (suspend): DORVAN stops too and the user's
#   shell has the terminal; after bg DORVAN stops again; after fg the
#   interpreter has the terminal and reads lines again;
# - DORVAN is stopped (SIGTSTP) while the interpreter waits at its prompt,
#   or while it runs a job of its own: they stop with it, the user's shell
#   has the terminal, and after fg the interpreter, or its job, has it
#   again, until exit;
# - an interpreter without job control (in DORVAN's process group) stops
#   with DORVAN at Ctrl-Z and goes on after fg;
# and after exit the run goes on with the data3 the interpreter wrote.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program dorvan
need_command bash

INNER="INNER> "
PLEASE=" PLEASE CREATE/UPDATE data3 ! WHEN DONE, TYPE exit TO RETURN TO PROGRAM..."
EXPLANATION="WHAT IS THE TOTAL NUMBER OF PAST DRAWINGS YOU WANT TO USE ?"

# The interpreter is the process of DORVAN's named bash.
interpreter_pid() { pgrep -P "$JOB_PID" -x bash; }
interpreter_started() { interpreter_pid >/dev/null; }
# The interpreter has started a job named NAME.
interpreter_runs() { pgrep -P "$INTERPRETER" -x "$1" >/dev/null; }
# The interpreter reads lines: TEXT typed there is run, its output the
# row ANSWER.
expect_interpreter_runs() {
  shell_line "echo $1"
  wait_until "$E2E_TIMEOUT" "the interpreter did not run \"echo $1\"" row_shown "$1"
}
row_shown() { pane | grep -q -x -F -- "$1"; }
# The user's shell has the terminal, and runs a line.
expect_shell_runs() {
  wait_for_prompt
  expect_sane_modes "$(pane_modes)"
  shell_line "echo outer-$1"
  wait_until "$E2E_TIMEOUT" "the user's shell did not run a line" row_shown "outer-$1"
  wait_for_prompt
}
# Both stopped: DORVAN and the interpreter.
expect_stopped() {
  wait_for_state "$JOB_PID" T
  wait_for_state "$INTERPRETER" T
}
# After fg: the interpreter's group has the terminal, and it runs.
expect_back_in_the_interpreter() {
  wait_until "$E2E_TIMEOUT" "the interpreter does not have the terminal" terminal_is "$INTERPRETER"
  wait_for_state "$INTERPRETER" S
  wait_for_state "$JOB_PID" S
  expect_interpreter_runs "inner-$1"
}

job_shell_start
printf "PS1='%s'\n" "$INNER" >"$WORK/home/.bashrc"

step "DORVAN's interpreter is bash with job control, at its prompt"
run_job env SHELL=/bin/bash "$BUILD_DIR/dorvan"
wait_for "$DORVAN_DATA_QUESTION"
press_until n shows "$PLEASE"
wait_until "$E2E_TIMEOUT" "no interpreter" interpreter_started
INTERPRETER=$(interpreter_pid)
expect_interpreter_runs inner-1

step "a job of the interpreter, Ctrl-Z, then suspend: DORVAN stops, the user's shell has the terminal"
shell_line "sleep 100"
wait_until "$E2E_TIMEOUT" "the interpreter's job did not start" interpreter_runs sleep
SLEEP=$(pgrep -P "$INTERPRETER" -x sleep)
send_keys C-z
wait_for_state "$SLEEP" T
wait_until "$E2E_TIMEOUT" "the interpreter does not have the terminal" terminal_is "$INTERPRETER"
shell_line 'kill %1; suspend'
expect_stopped
expect_shell_runs 1

step "bg: DORVAN stops again, the interpreter stays stopped"
shell_line clear
wait_for_prompt
shell_line bg
wait_for "Stopped"
expect_stopped
send_keys Enter
expect_shell_runs 2

step "fg: the interpreter has the terminal again"
shell_line fg
expect_back_in_the_interpreter 2

step "SIGTSTP for DORVAN at the interpreter's prompt: both stop, then fg"
kill -TSTP "$JOB_PID"
expect_stopped
expect_shell_runs 3
shell_line fg
expect_back_in_the_interpreter 3

step "SIGTSTP for DORVAN while the interpreter runs a job: all stop, then fg gives the job the terminal"
shell_line "sleep 100"
wait_until "$E2E_TIMEOUT" "the interpreter's job did not start" interpreter_runs sleep
SLEEP=$(pgrep -P "$INTERPRETER" -x sleep)
kill -TSTP "$JOB_PID"
expect_stopped
wait_for_state "$SLEEP" T
expect_shell_runs 4
shell_line fg
wait_until "$E2E_TIMEOUT" "the interpreter's job does not have the terminal" terminal_is "$SLEEP"
wait_for_state "$SLEEP" S
send_keys C-c
expect_back_in_the_interpreter 4

step "exit: DORVAN goes on with the data3 written in the interpreter"
shell_line "printf '3,3,3\\r\\n1,2,3\\r\\n' > data3; exit"
wait_for "$EXPLANATION"
wait_for_program_modes
dorvan_answer_questions 2 0 0 0 0 0 0 0
wait_for " READY !"
wait_for "$NARROW_BOX_BOTTOM"
expect_row 19 " 9  9  9  ( 998 )"
send_keys n
wait_for_prompt
shell_line 'echo EXIT=$?'
wait_for "EXIT=0"
expect_sane_modes "$(pane_modes)"

step "an interpreter without job control stops with DORVAN at Ctrl-Z"
cat >"$WORK/stand-in-shell" <<'EOF'
#!/bin/sh
echo "STAND-IN SHELL: running"
i=0
while [ ! -e release ] && [ "$i" -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
echo "STAND-IN SHELL: exit"
EOF
chmod +x "$WORK/stand-in-shell"
shell_line clear
run_job env "SHELL=$WORK/stand-in-shell" "$BUILD_DIR/dorvan"
wait_for "$DORVAN_DATA_QUESTION"
press_until n shows "STAND-IN SHELL: running"
INTERPRETER=$(pgrep -P "$JOB_PID" -f stand-in-shell)
send_keys C-z
expect_stopped
expect_shell_runs 5
shell_line fg
wait_for_state "$INTERPRETER" S
wait_for_state "$JOB_PID" S
touch "$WORK/release"
wait_for "$EXPLANATION"
wait_for_last_row " (Try 400-500) ?"
send_keys C-c
wait_for_prompt
shell_line 'echo EXIT=$?'
wait_for "EXIT=130"
expect_sane_modes "$(pane_modes)"
