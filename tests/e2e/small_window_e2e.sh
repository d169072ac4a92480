#!/usr/bin/env bash
# TAMBER in a terminal made too small while it waits: the note on row 25
# comes back with the screen, however long the window was small; F10 and
# Ctrl-C pressed meanwhile act once the screen shows again (the run-again
# box, "*Break*"), other keys are dropped.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber

FIRST_QUESTION=${SIX_NUMBER_PROMPTS[0]}
NOTE_START=" SYSTEM COMPLETE: "
printf '1,2,3,4,5,6\r\n' >"$WORK/DATA"

# Row 25 begins with the note.
note_shown() { [[ "$(pane_row 25)" == "$NOTE_START"* ]]; }

step "a complete system of 12 numbers and its note"
e2e_start -- "$BUILD_DIR/tamber"
tamber_to_parameters
answer_six_number_questions 12 0 0 0 0 0
wait_for "(Just press a key to go further...)"
send_keys x
wait_for "OF ALL DRAWS"
note_shown || fail "row 25 is \"$(pane_row 25)\""

step "too small for longer than a note may stand over it; F10 and a key meanwhile"
tm resize-window -t e2e -x 60 -y 20
wait_for "$ENLARGE"
send_keys F10
send_keys n
# The program waits without a time-out once it has taken the keys and the
# note's time over the small screen is up.
still_running "keys while too small"
expect_not_shown "RUN THE PROGRAM"
expect_not_shown "SYSTEM COMPLETE"

step "enlarged: the screen, the note and the box of the held F10"
tm resize-window -t e2e -x 80 -y 25
wait_for_gone "$ENLARGE"
wait_until "$E2E_TIMEOUT" "the note is not back on row 25" note_shown
wait_for "$NARROW_BOX_TEXT2"
expect_row_part 21 45 "$NARROW_BOX_TEXT1"
expect_row_part 22 45 "$NARROW_BOX_TEXT2"
still_running "the box"

step "\"y\", then Ctrl-C at a question while too small: held until enlarged"
send_keys y
wait_for "$FIRST_QUESTION? "
expect_row 25 ""
expect_break_held 70 25
