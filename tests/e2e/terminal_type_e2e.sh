#!/usr/bin/env bash
# A terminal that cannot be driven full screen (a type the terminal database
# lacks, "dumb", no TERM at all) is refused at once with one line on
# standard error and status 1; where standard input and output are no
# terminal the programs run in plain mode all the same.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin dorvan

# expect_refusal MESSAGE: the pane shows only the refusal and the marker of
# status 1, and the terminal is as the shell left it.
expect_refusal() {
  expect_exit 1
  [ "$(pane | grep -v '^$' | head -n 1)" = "$1" ] || fail "the first row is not the refusal"
  [ "$(pane | grep -c -v '^$')" = 2 ] || fail "more on the screen than the refusal"
  expect_sane_modes "$(stty -a -F "$(pane_tty)")"
  tm kill-session -t e2e
}

ADVICE="run with TERM=xterm-256color (or the type of your terminal)"

step "a terminal type without a terminfo entry"
e2e_start -x 200 -t xterm-foo -- "$BUILD_DIR/spralin"
expect_refusal "spralin: the terminal type TERM=xterm-foo is not known here (no terminfo entry); run with TERM=xterm-256color or install its terminfo"

step "TERM=dumb has no cursor addressing"
e2e_start -x 200 -t dumb -- "$BUILD_DIR/dorvan"
expect_refusal "dorvan: the terminal type TERM=dumb cannot place the cursor; $ADVICE"

step "no TERM"
e2e_start -x 200 -- env -u TERM "$BUILD_DIR/spralin"
expect_refusal "spralin: TERM is not set, so the terminal cannot be driven; $ADVICE"

step "not a terminal: the plain path whatever TERM says"
for term in xterm-foo dumb ""; do
  status=0
  printf '49\r6\r' | TERM=$term "$BUILD_DIR/spralin" >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
  [ "$status" != 1 ] || fail "TERM=$term: refused without a terminal"
  grep -q "TERM" "$WORK/err.txt" && fail "TERM=$term: a refusal without a terminal: $(cat "$WORK/err.txt")"
  grep -q "TOTAL COMBINATIONS OF  49  TAKEN  6  AT A TIME IS" "$WORK/out.txt" ||
    fail "TERM=$term: the last screen is not written out"
done
