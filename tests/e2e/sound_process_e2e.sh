#!/usr/bin/env bash
# The sound's own process, through TAMBER in a terminal:
# - while the opening tune plays, nothing of the program wakes up, with a
#   sound device (ALSA's file plugin) or without one;
# - a device that starts a command (the file plugin's "|command") leaves
#   nothing running once the program has ended, however it ended: "n" at
#   the data-file question, Ctrl-C or F10 and "n" during the tune, SIGTERM,
#   SIGKILL;
# - a device given up costs nothing more: with a configuration that never
#   ends (ALSA_CONFIG_PATH=/dev/zero) the note comes, and afterwards the
#   program's memory and processor time stand still and no process of its
#   sound is left.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber

SOUND_OFF="Sound is off: the sound device took nothing for a second"

mkdir "$WORK/home"
# use_device LINES: ALSA's default device in the scratch HOME.
use_device() {
  printf 'pcm.!default {\n%s\n}\n' "$1" >"$WORK/home/.asoundrc"
}
start_tamber() {
  e2e_start -m -e "HOME=$WORK/home" -e "XDG_CONFIG_HOME=$WORK/home/.config" "$@" -- "$BUILD_DIR/tamber"
  PID=$(program_pid)
}
# A program still running when a check fails must not outlive the script.
kill_at_exit "$BUILD_DIR/tamber"
end_session() {
  end_program
  tm kill-session -t e2e
}

for device in file none; do
  step "$device: no wake-ups during the opening tune"
  case $device in
    file) use_device "type file
slave.pcm \"null\"
file \"$WORK/tune.raw\"
format \"raw\"" ;;
    none) use_device "type hw
card 99" ;;
  esac
  start_tamber
  # The tune lasts 3.39 s; the two seconds counted lie within it.
  sleep 0.5
  before=$(context_switches "$PID")
  sleep 2
  after=$(context_switches "$PID")
  [ $((after - before)) -le 1 ] || fail "$((after - before)) wake-ups in 2 s of the tune"
  wait_for "(Press a key to continue...)"
  end_session
done

# The device's command notes its process id, takes the whole tune, and
# then stays, as a command that outlives its input would.
cat >"$WORK/device.sh" <<SCRIPT
#!/bin/sh
echo \$\$ >"$WORK/device.pid"
cat >/dev/null
exec sleep 600
SCRIPT
chmod +x "$WORK/device.sh"
use_device "type file
slave.pcm \"null\"
file \"|$WORK/device.sh\"
format \"raw\""
device_gone() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$DEVICE/status" 2>/dev/null || true)
  [ -z "$state" ] || [ "$state" = Z ]
}
for ending in n C-c F10 TERM KILL; do
  step "the device's command is gone after the program ends by $ending"
  rm -f "$WORK/device.pid"
  start_tamber
  wait_for_file "$WORK/device.pid" "the device's command did not start"
  DEVICE=$(cat "$WORK/device.pid")
  case $ending in
    n)
      press_until x shows "$TAMBER_DATA_QUESTION"
      send_keys n
      expect_end 0 ;;
    C-c)
      send_keys C-c
      expect_end 130 ;;
    F10)
      send_keys F10
      wait_for "$NARROW_BOX_TEXT2"
      send_keys n
      expect_end 0 ;;
    TERM)
      kill -TERM "$PID"
      expect_end 143 ;;
    KILL)
      kill -KILL "$PID"
      wait_for "EXIT=137" ;;
  esac
  wait_until 3 "the device's command $DEVICE outlived the program" device_gone
  PID=""
  end_session
done

step "a configuration without end: given up, and then it costs nothing"
use_device "type null"
start_tamber -e "ALSA_CONFIG_PATH=/dev/zero"
wait_for "$SOUND_OFF" 5
# rss_and_ticks: the program's resident memory in KiB and its processor
# time in clock ticks, its threads and waited-for children included.
rss_and_ticks() {
  echo "$(awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status")" \
    "$(awk '{ print $14 + $15 + $16 + $17 }' "/proc/$PID/stat")"
}
read -r rss_before ticks_before <<<"$(rss_and_ticks)"
sleep 1.5
read -r rss_after ticks_after <<<"$(rss_and_ticks)"
[ $((rss_after - rss_before)) -le 8192 ] ||
  fail "the memory grew from $rss_before to $rss_after KiB after the device was given up"
[ $((ticks_after - ticks_before)) -le 20 ] ||
  fail "$((ticks_after - ticks_before)) ticks of the processor in 1.5 s after the device was given up"
children=$({ grep -l "^PPid:[[:space:]]*$PID\$" /proc/[0-9]*/status 2>/dev/null || true; } | wc -l)
[ "$children" = 0 ] || fail "$children processes of the program are left after the device was given up"
wait_for "(Press a key to continue...)"
end_session
