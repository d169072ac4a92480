#!/usr/bin/env bash
# The last screen written out at the end and the one the crash handler
# writes look alike and like the screen as it was drawn: the same glyphs
# (Unicode forms, or the terminal's line characters in the C locale) and
# the same reverse video. DORVAN's narrow box over its help screen is the
# same screen every time.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program dorvan

BOX_TEXT="SET OF NUMBERS (Yes/No) ?"

# The box's bottom edge, the last row it draws, stands on row 23 from column
# 45 (its glyphs differ between the locales).
box_drawn() {
  local row
  row=$(pane_row 23)
  [ "${#row}" -eq 76 ]
}

# start_dorvan SESSION LOCALE: DORVAN in a session of its own.
start_dorvan() {
  e2e_start -s "$1" -e LANG=$2 -e LC_ALL=$2 -- sh -c 'ulimit -c 0; exec "$0"' "$BUILD_DIR/dorvan"
}
# box_screen SESSION: the DORVAN of SESSION with its box up; the drawn
# screen (text, and text with attributes) saved as drawn.txt and
# drawn_attributes.txt.
box_screen() {
  use_session "$1"
  wait_for "$DORVAN_DATA_QUESTION"
  send_keys F10
  send_keys x  # F10 acts once the key wait is over
  wait_for "$BOX_TEXT"
  wait_until "$E2E_TIMEOUT" "the box has no bottom edge" box_drawn
  pane >"$WORK/drawn.txt"
  tm capture-pane -p -e -t "$E2E_TARGET" >"$WORK/drawn_attributes.txt"
}

# written_out NAME: what the program left in the terminal above the marker
# (and the shell's report of the signal), as NAME.txt and with attributes
# as NAME_attributes.txt.
written_out() {
  local marker
  marker=$(pane_history | grep -n '^EXIT=' | tail -n 1 | cut -d: -f1)
  pane_history | sed -n "1,$((marker - 1))p" | grep -v 'Segmentation fault' >"$WORK/$1.txt"
  tm capture-pane -p -e -S - -t "$E2E_TARGET" | sed -n "1,$((marker - 1))p" |
    grep -v 'Segmentation fault' >"$WORK/$1_attributes.txt"
}

same() {
  cmp -s "$WORK/$1" "$WORK/$2" || fail "$1 and $2 differ: $(diff "$WORK/$1" "$WORK/$2" | cat -v)"
}

# The four runs all started at once, so that their opening tunes play side
# by side.
# The session names: the locale without its dot.
session_of() { echo "${1//./}"; }
for locale in C.UTF-8 C; do
  start_dorvan "$(session_of $locale)-end" "$locale"
  start_dorvan "$(session_of $locale)-crash" "$locale"
done

for locale in C.UTF-8 C; do
  step "$locale: the end on No"
  box_screen "$(session_of $locale)-end"
  end_with_n
  written_out finished
  grep -q "\[7m" "$WORK/finished_attributes.txt" || fail "no reverse video in the last screen"
  # The drawn screen down to the box, then the written one.
  sed -n '1,23p' "$WORK/drawn.txt" >"$WORK/drawn_rows.txt"
  same drawn_rows.txt finished.txt
  tm kill-session -t "$E2E_SESSION"

  step "$locale: a crash writes the same screen"
  box_screen "$(session_of $locale)-crash"
  kill -SEGV "$(program_pid)"
  expect_exit 139
  written_out crashed
  same finished.txt crashed.txt
  same finished_attributes.txt crashed_attributes.txt
  expect_sane_modes "$(pane_modes)"
  tm kill-session -t "$E2E_SESSION"
done
