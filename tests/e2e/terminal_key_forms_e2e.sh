#!/usr/bin/env bash
# The editing keys and F10 in the forms terminals send, whatever the
# terminal's description says: tmux sends Home as ESC [ 1 ~, which the
# description of xterm-256color gives as ESC O H. Under three terminal
# types, Home, End, Delete, Left and Right edit SPRALIN's first answer in
# each of their common forms, a sequence that is no key of these types no
# text into it, and F10 opens the box; TAMBER's first question takes the
# keys of the report that showed "? [1~9" there.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin tamber

# The forms of each key: a tmux key name (what tmux itself sends) or the
# bytes of a sequence in hexadecimal.
HOME_FORMS=(Home "1b 5b 31 7e" "1b 5b 48" "1b 4f 48" "1b 5b 37 7e")
END_FORMS=(End "1b 5b 34 7e" "1b 5b 46" "1b 4f 46" "1b 5b 38 7e")
DELETE_FORMS=(DC "1b 5b 33 7e")
LEFT_FORMS=(Left "1b 5b 44" "1b 4f 44")
RIGHT_FORMS=(Right "1b 5b 43" "1b 4f 43")
# Ctrl-Home, Shift-F10, an unknown key, the start of a paste, a keypad key
# of the application mode, rxvt's Ctrl-Home.
OTHER_FORMS=("1b 5b 31 3b 35 48" "1b 5b 32 31 3b 32 7e" "1b 5b 39 39 7e" "1b 5b 32 30 30 7e" "1b 4f 78" "1b 5b 37 5e")
F10_FORMS=(F10 "1b 5b 32 31 7e")

press() {
  if [[ $1 =~ ^[0-9a-f]{2}( [0-9a-f]{2})*$ ]]; then
    # shellcheck disable=SC2086 # the bytes, one word each
    send_keys -H $1
  else
    send_keys "$1"
  fi
}

# key_edits FORM KEY TEXT: with the entry " 123", FORM and then the tmux
# key KEY make it TEXT; Backspace and End then give " 123" back.
key_edits() {
  press "$1"
  send_keys "$2"
  wait_for_spralin_entry "$3"
  send_keys BSpace End
  wait_for_spralin_entry " 123"
}

for term in xterm-256color screen tmux-256color; do
  step "$term: Home, End, Delete, Left and Right in each of their forms"
  e2e_start -t "$term" -- "$BUILD_DIR/spralin"
  wait_for_spralin_entry ""
  type_text 123
  wait_for_spralin_entry " 123"
  for form in "${HOME_FORMS[@]}"; do key_edits "$form" 9 " 9123"; done
  for form in "${END_FORMS[@]}"; do
    send_keys Home
    key_edits "$form" 4 " 1234"
  done
  for form in "${DELETE_FORMS[@]}"; do
    send_keys Home
    press "$form"
    send_keys 9
    wait_for_spralin_entry " 923"
    send_keys BSpace 1 End
    wait_for_spralin_entry " 123"
  done
  for form in "${LEFT_FORMS[@]}"; do key_edits "$form" 5 " 1253"; done
  for form in "${RIGHT_FORMS[@]}"; do
    send_keys Home
    key_edits "$form" 5 " 1523"
  done

  step "$term: other keys' sequences type nothing"
  for form in "${OTHER_FORMS[@]}"; do key_edits "$form" 7 " 1237"; done

  step "$term: F10 in each of its forms"
  send_keys BSpace BSpace BSpace
  wait_for_spralin_entry ""
  spralin_generation 49 6
  for form in "${F10_FORMS[@]}"; do
    press "$form"
    wait_for "$WIDE_BOX_TEXT"
    wait_for "$WIDE_BOX_BOTTOM"
    send_keys y
    wait_for_row 11 "    $SPRALIN_PROMPT1"
    spralin_generation 49 6
  done
  open_wide_box
  end_with_n
  tm kill-session -t e2e
done

step "TAMBER under xterm-256color: 123, Home, 9, End, Backspace, Enter is 912"
# TAMBER's first answer, row 4 from column 10 inside the frame, is TEXT.
tamber_entry_shows() {
  local expected="${SIX_NUMBER_PROMPTS[0]}? $1"
  [ "$(row_part 4 10 $((${#expected} + 2)))" = "$expected  " ]
}
wait_for_tamber_entry() {
  wait_until "$E2E_TIMEOUT" "the entry does not show \"$1\"" tamber_entry_shows "$1"
}
e2e_start -t xterm-256color -- "$BUILD_DIR/tamber"
tamber_to_parameters
type_text 123
wait_for_tamber_entry 123
send_keys Home
type_text 9
wait_for_tamber_entry 9123
send_keys End BSpace
wait_for_tamber_entry 912
send_keys Enter
wait_for "${SIX_NUMBER_PROMPTS[1]}? "
expect_row_part 4 10 "${SIX_NUMBER_PROMPTS[0]}? 912  "
expect_not_shown "Redo from start"
