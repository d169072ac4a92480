#!/usr/bin/env bash
# The lasting note of the real terminal: on row 25 of a 25-row terminal it
# stays until cleared or replaced, also across renders and past the time of
# a short note shown after it; over row 24 of a 24-row terminal it shows for
# a few seconds; it never enters the last screen written out at the end.
# Driven by a small probe of the build (tests/e2e/terminal_probe.cpp) on
# the real terminal of the console, three of them side by side, so that
# the notes' times run at once.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
PROBE="$BUILD_DIR/terminal_probe"
[ -x "$PROBE" ] || { echo "$E2E_NAME: $PROBE is not built" >&2; exit 1; }

step "24 rows: a lasting note over row 24"
e2e_start -s over -y 24 -- "$PROBE"
wait_for "PROBE SCREEN"
type_text n
wait_for_row 24 "LASTING NOTE"

step "25 rows: the note on row 25 stays across renders"
e2e_start -- "$PROBE"
wait_for "PROBE SCREEN"
type_text n
wait_for_row 25 "LASTING NOTE"
expect_row 24 "ROW 24"
type_text p
wait_for_row 2 "MORE"
expect_row 25 "LASTING NOTE"

step "a short note stands over a lasting one for its time, then the lasting note is back"
e2e_start -s short -- "$PROBE"
wait_for "PROBE SCREEN"
type_text n
wait_for_row 25 "LASTING NOTE"
type_text s
wait_for_row 25 "SHORT NOTE"
# Its time, eight seconds, runs as it would for a user.
wait_for_row 25 "LASTING NOTE" $((E2E_TIMEOUT + 8))

step "the first lasting note has outlived that short note, shown after it"
use_session e2e
expect_row 25 "LASTING NOTE"
type_text p
wait_for_row 2 "MORE MORE"
expect_row 25 "LASTING NOTE"
expect_row 24 "ROW 24"

step "an empty message clears a lasting note at once"
type_text c
wait_for_row 25 ""
type_text n
wait_for_row 25 "LASTING NOTE"

step "the last screen written out has no note"
type_text q
expect_exit 0
pane_history | grep -q "^MORE" || fail "the last screen is not written out"
if pane_history | grep -q "NOTE"; then fail "the note entered the last screen"; fi

step "24 rows: the note over row 24 has gone by itself, and not into the last screen"
use_session over
wait_for_row 24 "ROW 24"
type_text q
expect_exit 0
if pane_history | grep -q "NOTE"; then fail "the note entered the last screen"; fi
