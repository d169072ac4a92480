#!/usr/bin/env bash
# The sound's own process, through TAMBER in a terminal:
# - while the opening tune plays on a sound device (ALSA's file plugin),
#   nothing of the program wakes up; without one, the sound process is
#   gone after it has said so;
# - a device that starts a command (the file plugin's "|command") leaves
#   nothing running once the program has ended, however it ended: "n" at
#   the data-file question, Ctrl-C or F10 and "n" during the tune, SIGTERM,
#   SIGKILL;
# - a device given up costs nothing more: with a configuration that never
#   ends (ALSA_CONFIG_PATH=/dev/zero) the note comes, and afterwards no
#   process of its sound is left, the program's memory stays where it was
#   and it comes to rest at the key pause.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program tamber

SOUND_OFF=" Sound is off: the sound device took nothing for a second"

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

# file_holds FILE BYTES: FILE holds at least BYTES.
file_holds() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge "$2" ]; }
# The processes whose parent is the program.
children_of_program() { { grep -l "^PPid:[[:space:]]*$PID\$" /proc/[0-9]*/status 2>/dev/null || true; } | wc -l; }
no_children() { [ "$(children_of_program)" = 0 ]; }

step "file: no wake-ups during the opening tune"
use_device "type file
slave.pcm \"null\"
file \"$WORK/tune.raw\"
format \"raw\""
start_tamber
# The opening tune lasts 3.39 s, 325334 bytes of samples, which reach the
# file as they sound (at most 0.15 s ahead). From a look with half a
# second of them in the file to one with two seconds, the program waits in
# one call: its threads switch at most once (the first look may come just
# before the wait began). Counted within the tune: the file is still short
# of its last 0.25 s when the second count has been taken.
wait_until "$E2E_TIMEOUT" "the tune does not reach the file" file_holds "$WORK/tune.raw" 48000
before=$(context_switches "$PID")
wait_until "$E2E_TIMEOUT" "the tune stopped reaching the file" file_holds "$WORK/tune.raw" 192000
after=$(context_switches "$PID")
if file_holds "$WORK/tune.raw" 300000; then
  echo "the tune was nearly over before the count was taken; the count says nothing"
else
  [ $((after - before)) -le 1 ] || fail "$((after - before)) wake-ups during the tune"
fi
wait_for "(Press a key to continue...)"
end_session

step "none: the sound process is gone once it has said so, and the tune passes"
use_device "type hw
card 99"
start_tamber
wait_until "$E2E_TIMEOUT" "the sound process is still there without a device" no_children
wait_for "(Press a key to continue...)"
end_session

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
  wait_until "$E2E_TIMEOUT" "the device's command $DEVICE outlived the program" process_gone "$DEVICE"
  PID=""
  end_session
done

step "a configuration without end: given up, and then it costs nothing"
use_device "type null"
start_tamber -e "ALSA_CONFIG_PATH=/dev/zero"
wait_for "$SOUND_OFF"
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }
rss_at_note=$(rss)
wait_until "$E2E_TIMEOUT" "processes of the program are left after the device was given up" no_children
wait_for "(Press a key to continue...)"
expect_no_wakeups "the program does not rest at the key pause after the device was given up"
rss_at_rest=$(rss)
[ $((rss_at_rest - rss_at_note)) -le 8192 ] ||
  fail "the memory grew from $rss_at_note to $rss_at_rest KiB after the device was given up"
end_session
