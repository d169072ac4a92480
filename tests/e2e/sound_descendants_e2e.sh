#!/usr/bin/env bash
# What a sound device starts ends with the program, wherever it has gone:
# TAMBER as a job of an interactive bash, with ALSA's file plugin whose
# "|command" starts one process in a session of its own (setsid) and one
# in a process group of its own (setpgrp), ended by "n" at the data-file
# question, by SIGTERM, by SIGKILL, and after a Ctrl-Z and fg during the
# tune: none of them is left.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber
need_command perl setsid

job_shell_start
cat >"$WORK/device.sh" <<SCRIPT
#!/bin/sh
setsid sleep 300 &
echo \$! >>"$WORK/started.pids"
perl -e 'setpgrp(0, 0); sleep 300' &
echo \$! >>"$WORK/started.pids"
echo \$\$ >"$WORK/device.pid"
cat >/dev/null
exec sleep 600
SCRIPT
chmod +x "$WORK/device.sh"
printf 'pcm.!default {\ntype file\nslave.pcm "null"\nfile "|%s"\nformat "raw"\n}\n' "$WORK/device.sh" \
  >"$WORK/home/.asoundrc"

# The device's command and what it started, once it has started them.
started() {
  wait_for_file "$WORK/device.pid" "the device's command did not start"
  STARTED=("$(cat "$WORK/device.pid")")
  mapfile -t -O 1 STARTED <"$WORK/started.pids"
  [ "${#STARTED[@]}" = 3 ] || fail "the device's command did not start its two processes"
  local pid
  for pid in "${STARTED[@]}"; do process_gone "$pid" && fail "process $pid is gone before the program ended"; done
  # The one in a session and the one in a group of their own.
  [ "$(ps -o sid= -p "${STARTED[1]}" | tr -d ' ')" = "${STARTED[1]}" ] || fail "setsid did not make a session"
  [ "$(ps -o pgid= -p "${STARTED[2]}" | tr -d ' ')" = "${STARTED[2]}" ] || fail "setpgrp did not make a group"
}
expect_all_gone() {
  local pid
  for pid in "${STARTED[@]}"; do wait_until "$E2E_TIMEOUT" "process $pid outlived the program ($1)" process_gone "$pid"; done
}
# A check that fails must not leave them running.
kill_started() {
  local pid
  for pid in "${STARTED[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
}
STARTED=()
e2e_on_exit kill_started
kill_at_exit "$BUILD_DIR/tamber"

for ending in n TERM KILL C-z; do
  step "ended by $ending: nothing the device started is left"
  rm -f "$WORK/device.pid" "$WORK/started.pids"
  shell_line clear
  wait_for_prompt
  run_job "$BUILD_DIR/tamber"
  PID=$JOB_PID
  started
  case $ending in
    n)
      wait_for "(Press a key to continue...)"
      press_until x shows "$TAMBER_DATA_QUESTION"
      send_keys n ;;
    TERM) kill -TERM "$JOB_PID" ;;
    KILL)
      kill -KILL "$JOB_PID"
      # Killed, the program left the terminal in its modes: Ctrl-J ends the line there.
      wait_for "Killed"
      type_text "stty sane"
      send_keys C-j ;;
    C-z)
      send_keys C-z
      wait_for_state "$JOB_PID" T
      wait_for_prompt
      shell_line fg
      wait_for "(Press a key to continue...)"
      press_until x shows "$TAMBER_DATA_QUESTION"
      send_keys n ;;
  esac
  wait_for_prompt
  expect_all_gone "$ending"
  PID=""
done
expect_sane_modes "$(pane_modes)"
