#!/usr/bin/env bash
# A sound device that takes nothing: ALSA's default device is the file
# plugin writing into a FIFO, either one that nobody has opened (the device
# cannot even be set up) or one whose reader never reads and that is
# already full (every write blocks). In both, once the program has the
# terminal (its opening tune under way), Ctrl-C shows "*Break*" and ends
# it, SIGTERM and SIGHUP end it with the terminal restored, and without any
# key the program gives the device up, says so on row 25, and goes on.
# That the tune keeps its length meanwhile, and that the stop comes at
# once, the speaker's unit tests check on a clock of their own.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

# A program still stuck in the device (the fault this checks) must not
# outlive the check.
kill_at_exit "$BUILD_DIR/spralin"


PROMPT1=$SPRALIN_PROMPT1
SOUND_OFF=" Sound is off: the sound device took nothing for a second"

mkdir "$WORK/home"
cat >"$WORK/home/.asoundrc" <<EOF
pcm.!default {
  type file
  slave.pcm "null"
  file "$WORK/fifo"
  format "raw"
}
EOF

# start_stalled KIND: a fresh FIFO of that kind, then SPRALIN on it.
#   unopened  nobody has the FIFO open
#   full      this script holds it open without reading, and it is full
start_stalled() {
  exec 3>&-
  rm -f "$WORK/fifo"
  mkfifo "$WORK/fifo"
  if [ "$1" = full ]; then
    exec 3<>"$WORK/fifo"
    # Until the pipe is full, whatever it holds: a write that would wait
    # fails.
    dd if=/dev/zero of="$WORK/fifo" bs=4096 count=100000 oflag=nonblock 2>/dev/null || true
  fi
  e2e_start -m -e "HOME=$WORK/home" \
    -e "XDG_CONFIG_HOME=$WORK/home/.config" -- "$BUILD_DIR/spralin"
  PID=$(program_pid)
}

# Ends the step's session; the program there ends on the hang-up.
end_step() {
  tm kill-session -t e2e
  wait_until "$E2E_TIMEOUT" "the program did not end on the hang-up" test ! -d "/proc/$PID"
  PID=""
}

for kind in unopened full; do
  step "$kind: Ctrl-C during the tune shows *Break*"
  start_stalled "$kind"
  # The program has the terminal in its modes (it sets them up before the
  # opening tune): Ctrl-C is a key now, no longer the terminal's signal.
  wait_for_program_modes
  send_keys C-c
  expect_end 130
  grep -x -q -F "*Break*" <<<"$(pane_history)" || fail "no *Break* row"
  end_step

  for signal in TERM HUP; do
    step "$kind: SIG$signal during the tune ends the program"
    start_stalled "$kind"
    wait_for_program_modes
    kill -"$signal" "$PID"
    case $signal in TERM) expect_end 143 ;; HUP) expect_end 129 ;; esac
    end_step
  done

  step "$kind: without a key the device is given up and the program goes on"
  start_stalled "$kind"
  wait_for "$SOUND_OFF"
  expect_row 25 "$SOUND_OFF"
  wait_for "$PROMPT1"
  expect_row 1 "$FRAME_TOP"
  end_step
done
exec 3>&-
