#!/usr/bin/env bash
# A sound device that takes nothing: ALSA's default device is the file
# plugin writing into a FIFO, either one that nobody has opened (the device
# cannot even be set up) or one whose reader never reads and that is
# already full (every write blocks). In both, during the opening tune,
# Ctrl-C shows "*Break*" at once, SIGTERM and SIGHUP end the program at
# once with the terminal restored, and without any key the program gives
# the device up after a second, says so on row 25, and goes on once the
# tune's length has passed.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program spralin

# A program still stuck in the device (the fault this checks) must not
# outlive the check.
kill_at_exit "$BUILD_DIR/spralin"

PROMPT1=$SPRALIN_PROMPT1
SOUND_OFF="Sound is off: the sound device took nothing for a second"
# The opening tune: 2 s and 25/18 s at tempo 180.
TUNE_SECONDS=3.39

mkdir "$WORK/home"
cat >"$WORK/home/.asoundrc" <<EOF
pcm.!default {
  type file
  slave.pcm "null"
  file "$WORK/fifo"
  format "raw"
}
EOF

now() { date +%s.%N; }
# at_least A B: A >= B, as decimals.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# start_stalled KIND: a fresh FIFO of that kind, then SPRALIN on it.
#   unopened  nobody has the FIFO open
#   full      this script holds it open without reading, and it is full
start_stalled() {
  exec 3>&-
  rm -f "$WORK/fifo"
  mkfifo "$WORK/fifo"
  if [ "$1" = full ]; then
    exec 3<>"$WORK/fifo"
    # Until the pipe is full, whatever it holds.
    timeout 0.5 cat /dev/zero >&3 || true
  fi
  e2e_start -m -e "HOME=$WORK/home" \
    -e "XDG_CONFIG_HOME=$WORK/home/.config" -- "$BUILD_DIR/spralin"
  PID=$(program_pid)
  STARTED=$(now)
}

# Ends the step's session; the program there ends on the hang-up.
end_step() {
  tm kill-session -t e2e
  wait_until 3 "the program did not end on the hang-up" test ! -d "/proc/$PID"
  PID=""
}

for kind in unopened full; do
  step "$kind: Ctrl-C during the tune shows *Break*"
  start_stalled "$kind"
  sleep 0.5
  send_keys C-c
  expect_end 130 2
  grep -x -q -F "*Break*" <<<"$(pane_history)" || fail "no *Break* row"
  end_step

  for signal in TERM HUP; do
    step "$kind: SIG$signal during the tune ends the program"
    start_stalled "$kind"
    sleep 0.5
    kill -"$signal" "$PID"
    case $signal in TERM) expect_end 143 2 ;; HUP) expect_end 129 2 ;; esac
    end_step
  done

  step "$kind: without a key the device is given up and the program goes on"
  start_stalled "$kind"
  wait_for "$SOUND_OFF" 3
  expect_row 25 "$SOUND_OFF"
  wait_for "$PROMPT1" 8
  elapsed=$(awk -v a="$(now)" -v b="$STARTED" 'BEGIN { print a - b }')
  at_least "$elapsed" "$(awk -v t="$TUNE_SECONDS" 'BEGIN { print t - 0.3 }')" ||
    fail "the tune took only $elapsed s"
  expect_row 1 "$FRAME_TOP"
  end_step
done
exec 3>&-
