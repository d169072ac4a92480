#!/usr/bin/env bash
# NO_COLOR set and not empty: the screen keeps the terminal's own colours,
# and what is reverse (TAMBER's data-file question, the row-25 notes) shows
# in reverse video; unset or empty, the screen is light grey on black as
# always. Plain mode prints the same either way.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber dorvan

EXAMPLES="$(cd "$(dirname "$0")/../../examples" && pwd)"
# Colours set by a control sequence (the default colours, 39 and 49, are
# not), and reverse video, in what capture-pane -e writes for a row.
COLOUR_SET=$'\e\\[([0-9;]*;)?(3[0-8]|4[0-8])[;m]'
REVERSE=$'\e\\[([0-9;]*;)?7[;m]'

# row_sequences ROW: row ROW of the pane with its control sequences.
row_sequences() { tm capture-pane -p -e -t "$E2E_TARGET" | sed -n "${1}p"; }

CASES=("unset:colours" "empty:colours" "1:reverse" "no:reverse")
# Each case in a session of its own, all started at once, so that their
# opening tunes play side by side.
for i in "${!CASES[@]}"; do
  value=${CASES[$i]%%:*}
  if [ "$value" = unset ]; then
    e2e_start -s "case$i" -t xterm-256color -- env -u NO_COLOR "$BUILD_DIR/tamber"
  else
    [ "$value" = empty ] && value=""
    e2e_start -s "case$i" -t xterm-256color -e "NO_COLOR=$value" -- "$BUILD_DIR/tamber"
  fi
done

for i in "${!CASES[@]}"; do
  value=${CASES[$i]%%:*}
  looks=${CASES[$i]#*:}
  step "NO_COLOR $value: the data-file question in $looks"
  use_session "case$i"
  wait_for "(Press a key to continue...)"
  press_until x shows "$TAMBER_DATA_QUESTION"
  question=$(row_sequences 20)
  if [ "$looks" = colours ]; then
    grep -E -q "$COLOUR_SET" <<<"$question" || fail "no colours on row 20: $(cat -v <<<"$question")"
  else
    grep -E -q "$REVERSE" <<<"$question" || fail "no reverse video on row 20: $(cat -v <<<"$question")"
    for row in 1 4 20; do
      shown=$(row_sequences "$row")
      ! grep -E -q "$COLOUR_SET" <<<"$shown" || fail "colours on row $row: $(cat -v <<<"$shown")"
    done
  fi
  send_keys n
  expect_exit 0
  tm kill-session -t "case$i"
done

step "plain mode: the same output with NO_COLOR"
cd "$WORK"
cp "$EXAMPLES/data3" data3
"$BUILD_DIR/dorvan" <"$EXAMPLES/dorvan.answers" >colours.txt 2>&1 || fail "DORVAN did not run"
NO_COLOR=1 "$BUILD_DIR/dorvan" <"$EXAMPLES/dorvan.answers" >no_colours.txt 2>&1 || fail "DORVAN did not run with NO_COLOR"
cmp -s colours.txt no_colours.txt || fail "plain mode differs with NO_COLOR: $(diff colours.txt no_colours.txt | head -5)"
