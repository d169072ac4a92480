#!/usr/bin/env bash
# The lasting note of the real terminal: on row 25 of a 25-row terminal it
# stays until cleared or replaced, also across renders; over row 24 of a
# 24-row terminal it shows for a few seconds; it never enters the last
# screen written out at the end. Driven by a small probe of the build
# (tests/e2e/terminal_probe.cpp) on the real terminal of the console.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
PROBE="$BUILD_DIR/terminal_probe"
[ -x "$PROBE" ] || { echo "$E2E_NAME: $PROBE is not built" >&2; exit 1; }

step "25 rows: the note on row 25 stays"
e2e_start -- "$PROBE"
wait_for "PROBE SCREEN"
type_text n
wait_for_row 25 "LASTING NOTE"
expect_row 24 "ROW 24"
type_text p
wait_for_row 2 "MORE"
sleep 9  # longer than a short note lasts
expect_row 25 "LASTING NOTE"
expect_row 24 "ROW 24"

step "a short note stands over it for its time, then the lasting note is back"
type_text s
wait_for_row 25 "SHORT NOTE"
wait_for_row 25 "LASTING NOTE" 15

step "an empty message clears a lasting note at once"
type_text n
wait_for_row 25 "LASTING NOTE"
type_text c
wait_for_row 25 "" 2
type_text n
wait_for_row 25 "LASTING NOTE"

step "the last screen written out has no note"
type_text q
expect_exit 0
pane_history | grep -q "^MORE" || fail "the last screen is not written out"
if pane_history | grep -q "NOTE"; then fail "the note entered the last screen"; fi
tm kill-session -t e2e

step "24 rows: over row 24 for a few seconds only"
e2e_start -y 24 -- "$PROBE"
wait_for "PROBE SCREEN"
type_text n
wait_for_row 24 "LASTING NOTE"
sleep 1
expect_row 24 "LASTING NOTE"
wait_for_row 24 "ROW 24" 10
type_text q
expect_exit 0
if pane_history | grep -q "NOTE"; then fail "the note entered the last screen"; fi
