#!/usr/bin/env bash
# Runs whose lines depend on draws from states whose product with the game
# size lies just below a whole number, the real programs through pipes with
# the wall clock frozen: TAMBER's complete 49-number system at 17:00:07 and
# line 366 of a 1,000-number MARLEK run at 10:00:00. A draw whose product is
# rounded to single precision gives other lines there.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber marlek
cd "$WORK"
: >DATA

step "TAMBER: the complete 49-number system at 17:00:07"
printf '\ny\n49\n0\n0\n0\n0\n0\n\n' >tamber.answers
clock_stopped_at '2026-12-22 17:00:07'
timeout 60 "${CLOCK_STOPPED[@]}" "$BUILD_DIR/tamber" <tamber.answers >tamber.txt 2>tamber.err ||
  fail "status $? from TAMBER"
# Plain mode gives the note on standard error.
grep -q -E '^ SYSTEM COMPLETE: 5757 LINES, 4 OF 6 GUARANTEED FOR [0-9.]+% OF ALL DRAWS *$' tamber.err ||
  fail "no note of 5757 lines: $(cat tamber.err)"
[ "$(grep -c -E '^( +[0-9]+){6}  \( [0-9]+ \)$' tamber.txt)" = 5757 ] || fail "not 5757 lines"
grep -q -x -F ' 6  14  20  35  36  40  ( 5757 )' tamber.txt || fail "another last line: $(grep -F '( 5757 )' tamber.txt)"

step "MARLEK: line 366 of a 1,000-number run at 10:00:00, mandatory number 500"
printf '\ny\n1000\n0\n0\n0\n0\n0\n500\n\n' >marlek.answers
clock_stopped_at '2026-12-22 10:00:00'
line=$(timeout 20 "${CLOCK_STOPPED[@]}" "$BUILD_DIR/marlek" <marlek.answers 2>/dev/null |
  grep -m 1 -F '( 366 )' || true)
[ "$line" = " 260  438  500  579  593  986  ( 366 )" ] || fail "line 366 is \"$line\""
