#!/usr/bin/env bash
# Ctrl-Z suspends a program as SIGTSTP does, in a shell with job control:
# at a key wait and in the middle of a number entry the job stops, the
# terminal is the shell's again, and after fg the screen is drawn anew and
# the program goes on where it was (the digits typed before still there).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber

FIRST_QUESTION=${SIX_NUMBER_PROMPTS[0]}
PROMPT='SHELL> '

# stop_and_continue: Ctrl-Z, the shell reports the stopped job with the
# terminal in the modes a shell expects and the program's screen gone; then
# fg.
stop_and_continue() {
  send_keys C-z
  wait_for "Stopped"
  wait_for_last_row "${PROMPT% }"
  expect_sane_modes "$(pane_modes)"
  type_text "clear; fg"
  send_keys Enter
}

step "an interactive shell runs TAMBER"
printf '1,2,3,4,5,6\r\n' >"$WORK/DATA"
tm_new_session -s e2e -x 80 -y 25 \
  "cd $(printf '%q' "$WORK") && env PS1='$PROMPT' LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc --noprofile --noediting -i"
tm set-option -t e2e status off >/dev/null
wait_for_last_row "${PROMPT% }"
type_text "$(printf '%q' "$BUILD_DIR/tamber")"
send_keys Enter
wait_for "(Press a key to continue...)"

step "Ctrl-Z at a key wait; after fg the help screen again, and its key"
stop_and_continue
wait_for "TAMBER.EXE HAS 2 SPECIAL CAPABILITIES:"
wait_for_row 1 "$FRAME_TOP"
press_until x shows "$TAMBER_DATA_QUESTION"

step "Ctrl-Z in the middle of an entry; after fg the entry goes on"
press_until y shows "${FIRST_QUESTION}? "
type_text "49"
wait_for "${FIRST_QUESTION}? 49"
stop_and_continue
wait_for "${FIRST_QUESTION}? 49"
send_keys Enter
wait_for "${SIX_NUMBER_PROMPTS[1]}? "

step "Ctrl-C ends it as usual"
send_keys C-c
wait_for_last_row "${PROMPT% }"
type_text 'echo EXIT=$?'
send_keys Enter
wait_for "EXIT=130"
expect_sane_modes "$(pane_modes)"
