#!/usr/bin/env bash
# Printer echo with an lp that does not read: SPRALIN prints until a
# megabyte of echo waits for lp, then waits itself, says so on row 25, and
# still answers: F10 opens the run-again box at once (the note gone),
# Ctrl-P switches echo off and the combinations go on, "n" ends the program
# within the few seconds it gives lp at the end, and standard error then
# tells how much of the echo lp never got. A SIGTERM during the wait ends the program at once,
# the terminal restored. A job that lp rejects is told on standard error
# after the terminal is restored.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

PROMPT1="(35, 39, 40, 44, 45, 48, 49, 52, 54, 70, 80 ETC.) : ?"
PROMPT2="(4, 5, 6, 7, 9, 10, 11, 20, ETC.) : ?"
UNDELIVERED='^spralin: printer: [0-9]+ bytes of the echo were not delivered to lp$'
WAIT_NOTE=" WAITING FOR THE PRINTER (Ctrl-P: ECHO OFF)"

mkdir "$WORK/bin"
# lp that never reads its input; its process ids are kept to end it after.
cat >"$WORK/bin/lp" <<EOF
#!/bin/sh
echo "\$\$" >> "$WORK/lp.pids"
exec sleep 60
EOF
chmod +x "$WORK/bin/lp"

end_stalled_lps() {
  local pid
  [ -f "$WORK/lp.pids" ] || return 0
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$WORK/lp.pids"
  rm -f "$WORK/lp.pids"
}

# Echo on at the first question, then the combinations stream.
start_echoed_generation() {
  wait_for "$PROMPT1"
  send_keys C-p
  wait_for_file "$WORK/lp.pids" "no print job started"
  answer 49
  wait_for "$PROMPT2"
  answer 6
  wait_for "Press any key to proceed..."
  send_keys x
}

# Until the screen, full of combinations, stands still for a second: the
# program waits for lp.
wait_until_still() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) before now
  before=$(pane)
  while :; do
    sleep 1
    now=$(pane)
    if [ "$now" = "$before" ] && [ "$(number_rows <<<"$now" | wc -l)" -ge 20 ]; then return 0; fi
    [ "$SECONDS" -lt "$deadline" ] || fail "the generation never waited for lp"
    before=$now
  done
}

step "a stalled lp: the generation stops once a megabyte waits"
e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
start_echoed_generation
wait_until_still

step "row 25 tells of the wait"
wait_for_row 25 "$WAIT_NOTE" 3

step "F10 opens the box during the wait, and the note goes"
send_keys F10
wait_for "$WIDE_BOX_TEXT" 2
wait_for_row 25 "" 2

step "n ends the program within the end's wait for lp"
started=$SECONDS
send_keys n
status=$(wait_for_exit 8)
[ "$status" = 0 ] || fail "exit status $status, expected 0"
[ $((SECONDS - started)) -le 6 ] || fail "the end waited $((SECONDS - started)) s for lp"
history=$(pane_history)
# After the last screen, right above the shell's marker.
grep -B1 -x "EXIT=0" <<<"$history" | head -n 1 | grep -E -q "$UNDELIVERED" ||
  fail "no report of the undelivered echo right above the marker"
grep -F -q "$WIDE_BOX_TEXT" <<<"$history" || fail "the last screen is not shown"
tm kill-session -t e2e
end_stalled_lps

step "Ctrl-P during the wait: the note goes and the combinations go on"
e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
start_echoed_generation
wait_until_still
wait_for_row 25 "$WAIT_NOTE" 3
before=$(pane | sed -n '1,23p')
send_keys C-p
wait_for_row 25 "" 2
deadline=$((SECONDS + E2E_TIMEOUT))
while [ "$(pane | sed -n '1,23p')" = "$before" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the generation did not go on"
  sleep "$E2E_POLL"
done
tm kill-session -t e2e
end_stalled_lps

step "SIGTERM during the wait ends the program at once"
E2E_AFTER='stty -a; echo MODES-SHOWN' e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
start_echoed_generation
wait_until_still
pid=$(program_pid)
started=$SECONDS
kill -TERM "$pid"
wait_for "MODES-SHOWN" 3
history=$(pane_history)
status=$(sed -n 's/^EXIT=\([0-9]*\)$/\1/p' <<<"$history" | tail -n 1)
[ "$status" = 143 ] || fail "exit status $status after SIGTERM, expected 143"
[ $((SECONDS - started)) -le 2 ] || fail "SIGTERM took $((SECONDS - started)) s"
grep -B1 -x "EXIT=143" <<<"$history" | head -n 1 | grep -E -q "$UNDELIVERED" ||
  fail "no report of the undelivered echo after SIGTERM"
expect_sane_modes "$(sed -n '/^EXIT=/,/^MODES-SHOWN$/p' <<<"$history" | tr '\n' ' ')"
tm kill-session -t e2e
end_stalled_lps

step "a job that lp rejects is told after the terminal is restored"
cat >"$WORK/bin/lp" <<'EOF'
#!/bin/sh
cat > /dev/null
echo "lp: The printer or class does not exist." >&2
exit 1
EOF
e2e_start -e "PATH=$WORK/bin:$PATH" -- "$BUILD_DIR/spralin"
wait_for "$PROMPT1"
send_keys C-p
answer 49
wait_for "$PROMPT2"
send_keys C-p
answer 6
wait_for "Press any key to proceed..."
send_keys x
send_keys F10
wait_for "$WIDE_BOX_TEXT"
send_keys n
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status, expected 0"
grep -B1 -x "EXIT=0" <<<"$(pane_history)" | head -n 1 |
  grep -x -q -F "spralin: printer: lp: The printer or class does not exist." ||
  fail "the rejected job is not told right above the marker"
