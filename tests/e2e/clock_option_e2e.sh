#!/usr/bin/env bash
# --clock and --date, the real programs through pipes: the first run of
# TAMBER, MARLEK and SPRALIN at --clock=10:00:00 --date=2026-12-22 prints
# what the same run prints with the wall clock stopped at 2026-12-22
# 10:00:00 (libfaketime): TAMBER's whole 49-number system with its date
# header and its note, MARLEK's first 300 lines, SPRALIN's first line
# (SPRALIN seeds anew for every line, from the clock as it runs on); with
# the wall clock stopped at another time of day the set clock stands too,
# and SPRALIN's first thousand lines are those of 10:00:00 (and of
# 00:00:01.14, whose hundredths change the seed). DORVAN's date
# header takes --date. An invalid value is a usage error, status 2.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber marlek spralin dorvan
EXAMPLES="$(cd "$(dirname "$0")/../../examples" && pwd)"
cp "$EXAMPLES/DATA" "$EXAMPLES/data3" "$EXAMPLES/marlek.answers" "$EXAMPLES/dorvan.answers" "$WORK/"
cd "$WORK"
SET=(--clock=10:00:00 --date=2026-12-22)
clock_stopped_at '2026-12-22 10:00:00'
STOPPED=("${CLOCK_STOPPED[@]}")

step "TAMBER: the 49-number system at --clock=10:00:00 and at a stopped 10:00:00"
printf '\ny\n49\n0\n0\n0\n0\n0\n\n' >tamber.answers
timeout 60 "${STOPPED[@]}" "$BUILD_DIR/tamber" <tamber.answers >tamber.stopped 2>tamber.stopped.err ||
  fail "status $? from TAMBER at the stopped clock"
timeout 60 "$BUILD_DIR/tamber" "${SET[@]}" <tamber.answers >tamber.set 2>tamber.set.err ||
  fail "status $? from TAMBER at --clock"
grep -q -x -F ' TODAY, 12-22-2026' tamber.set || fail "no date header of 12-22-2026: $(grep TODAY tamber.set)"
lines=$(grep -c -E '^( +[0-9]+){6}  \( [0-9]+ \)$' tamber.set || true)
[ "$lines" -gt 5000 ] || fail "a system of $lines lines"
cmp -s tamber.stopped tamber.set || fail "the systems differ: $(diff tamber.stopped tamber.set | head -n 5)"
cmp -s tamber.stopped.err tamber.set.err || fail "the notes differ: $(cat tamber.stopped.err tamber.set.err)"

step "MARLEK: the first 300 lines of the example answers"
{ timeout 20 "${STOPPED[@]}" "$BUILD_DIR/marlek" <marlek.answers 2>/dev/null || true; } | head -n 300 >marlek.stopped
{ timeout 20 "$BUILD_DIR/marlek" "${SET[@]}" <marlek.answers 2>/dev/null || true; } | head -n 300 >marlek.set
[ "$(grep -c -E '^( +[0-9]+){6}  \( [0-9]+ \)$' marlek.set || true)" -gt 200 ] || fail "too few MARLEK lines"
cmp -s marlek.stopped marlek.set || fail "MARLEK's lines differ: $(diff marlek.stopped marlek.set | head -n 5)"

# spralin_lines COUNT ENV_AND_OPTIONS...: the first COUNT combinations of a
# 6/49 SPRALIN run, as number rows.
spralin_lines() {
  local count=$1
  shift
  { printf '49\n6\n\n' | timeout 20 "$@" 2>/dev/null || true; } | head -n $((count + 20)) >spralin.out
  awk -v count="$count" 'found && taken < count { print; taken++ } /Press any key/ { found = 1 }' spralin.out |
    number_rows
}

step "SPRALIN: the first line at --clock=10:00:00 and at a stopped 10:00:00"
spralin_reference 36000 49 6 1000 >spralin.reference
spralin_lines 1 "${STOPPED[@]}" "$BUILD_DIR/spralin" >spralin.stopped
spralin_lines 1 "$BUILD_DIR/spralin" --clock=10:00:00 >spralin.set
[ "$(cat spralin.stopped)" = "$(head -n 1 spralin.reference)" ] || fail "the stopped clock's first line: $(cat spralin.stopped)"
cmp -s spralin.stopped spralin.set || fail "SPRALIN's first lines differ: $(cat spralin.stopped spralin.set)"

step "SPRALIN: a thousand lines at --clock=10:00:00 with the wall clock stopped at 23:59:59"
clock_stopped_at '2026-12-31 23:59:59'
spralin_lines 1000 "${CLOCK_STOPPED[@]}" "$BUILD_DIR/spralin" --clock=10:00:00 >spralin.set
cmp -s spralin.reference spralin.set || fail "the lines differ: $(diff spralin.reference spralin.set | head -n 5)"

step "SPRALIN: hundredths that reach the seed, at --clock=00:00:01.14 with the wall clock stopped"
# So soon after midnight a hundredth changes the seed (at 10:00:00 it takes
# a thirty-second of a second to).
spralin_reference 1.14 49 6 1000 >spralin.reference
spralin_lines 1000 "${CLOCK_STOPPED[@]}" "$BUILD_DIR/spralin" --clock=00:00:01.14 >spralin.set
cmp -s spralin.reference spralin.set || fail "the lines differ: $(diff spralin.reference spralin.set | head -n 5)"

step "DORVAN: the date header of --date"
timeout 20 "$BUILD_DIR/dorvan" --date=2028-02-29 <dorvan.answers >dorvan.txt 2>/dev/null || fail "status $? from DORVAN"
grep -q -x -F ' TODAY, 02-29-2028' dorvan.txt || fail "no date header of 02-29-2028: $(grep TODAY dorvan.txt)"

step "invalid values: status 2 and one line of usage"
for case in "tamber --clock=24:00:00" "marlek --clock=10:00:00.5" "spralin --clock=9:5:3" \
  "tamber --date=2027-02-29" "dorvan --clock=10:00:00" "spralin --date=2027-01-02" "marlek --clock"; do
  read -r program option <<<"$case"
  status=0
  "$BUILD_DIR/$program" "$option" </dev/null >usage.out 2>usage.err || status=$?
  [ "$status" = 2 ] || fail "$case ended with $status"
  [ ! -s usage.out ] && [ "$(wc -l <usage.err)" = 1 ] && grep -q "^usage: $program " usage.err ||
    fail "$case: $(cat usage.out usage.err)"
done
