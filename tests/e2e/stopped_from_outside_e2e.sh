#!/usr/bin/env bash
# A program stopped by a signal it cannot catch or does not handle itself
# (SIGTTOU, SIGTTIN, SIGSTOP), as a job of an interactive bash: the shell
# gets the terminal in its own modes; after fg the program takes the
# terminal again in its own modes and draws its screen anew over what the
# shell wrote, and its keys are keys again. Continued in the background (a
# SIGCONT from elsewhere, or bg), it draws nothing and stops again until
# fg.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber

FIRST_QUESTION=${SIX_NUMBER_PROMPTS[0]}

# stop_by SIGNAL: the job stops by SIGNAL sent from outside; the shell has
# the terminal, at its prompt, in the modes a shell expects.
stop_by() {
  kill "-$1" "$JOB_PID"
  wait_for_state "$JOB_PID" T
  wait_for_prompt
  expect_sane_modes "$(pane_modes)"
}

# continued_in_background HOW: the job goes on in the background (HOW is
# "bg", or "CONT" from outside); it stops again, as the shell reports at
# once (set -b), and draws nothing meanwhile.
continued_in_background() {
  shell_line clear
  wait_for_prompt
  if [ "$1" = bg ]; then shell_line bg; else kill -CONT "$JOB_PID"; fi
  wait_for "Stopped"
  wait_for_state "$JOB_PID" T
  # (The report came after the prompt: a new one.)
  send_keys Enter
  wait_for_prompt
  expect_not_shown "$FIRST_QUESTION"
  expect_sane_modes "$(pane_modes)"
}

# brought_back: fg; the screen is the program's as it was, every row, and
# the terminal in its modes.
brought_back() {
  shell_line fg
  wait_until "$E2E_TIMEOUT" "the screen is not drawn anew after fg" screen_is "$SCREEN"
  wait_for_program_modes
  [ "$(terminal_group)" = "$JOB_PID" ] || fail "the terminal is not the program's after fg"
}
screen_is() { [ "$(pane)" = "$1" ]; }

step "TAMBER as a job of an interactive bash, at its first question"
printf '1,2,3,4,5,6\r\n' >"$WORK/DATA"
job_shell_start
run_job "$BUILD_DIR/tamber"
tamber_to_parameters
wait_for_program_modes
SCREEN=$(pane)

for signal in TTOU TTIN STOP; do
  step "stopped by SIG$signal, then fg"
  stop_by "$signal"
  brought_back
done

step "stopped by SIGSTOP, continued from outside in the background, then fg"
stop_by STOP
continued_in_background CONT
brought_back

step "stopped by SIGTTOU, bg, then fg"
stop_by TTOU
continued_in_background bg
brought_back

step "the keys are the program's again: digits taken once, Enter ends the entry"
type_text "49"
wait_for "${FIRST_QUESTION}? 49"
expect_not_shown "${FIRST_QUESTION}? 4949"
send_keys Enter
wait_for "${SIX_NUMBER_PROMPTS[1]}? "

step "Ctrl-C ends it with *Break*, and the shell has the terminal as before"
send_keys C-c
wait_for_prompt
shell_line 'echo EXIT=$?'
wait_for "EXIT=130"
expect_sane_modes "$(pane_modes)"
