# Shared helpers of the end-to-end checks; sourced by every *_e2e.sh script.
#
# Each script runs the built programs in a private tmux server (its own
# socket), 80 x 25 unless told otherwise, in a temporary working directory,
# and reads the pane with capture-pane. All waiting is polling for an event
# (a text shown, a file written, a state of the program) with a generous
# timeout, so that a slow or busy machine only makes the checks slower;
# nothing is a fixed pause or a count in a window of time.
#
#   e2e_init "$@"              once, with the script's arguments (BUILD_DIR)
#   e2e_start [options] CMD... run CMD in the pane (see e2e_start)
#   wait_for TEXT              until the pane shows TEXT (fixed string)
#   wait_until T MESSAGE CMD.. until the command CMD succeeds
#   send_keys KEY...           tmux key names (F10, Enter, C-c) or words
#   type_text TEXT             literal characters
#   press_until KEY CMD...     KEY once a second until CMD succeeds
#   still_running WHAT         the program has taken the keys and waits
#   expect_no_wakeups MESSAGE  the program waits without a time-out
#   fail MESSAGE               report, show the pane, exit 1
# and further down the ways through each program's questions and boxes, and
# a stand-in lp (stand_in_lp).

set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

E2E_TIMEOUT=${E2E_TIMEOUT:-20}     # seconds for any single wait
E2E_POLL=${E2E_POLL:-0.1}          # seconds between two looks at the pane

e2e_init() {
  BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
  E2E_NAME=$(basename "$0" .sh)
  E2E_SOCKET="lotto-${E2E_NAME}-$$-${RANDOM}"
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/${E2E_NAME}.XXXXXX")
  E2E_SESSION="" E2E_STATUS_FILE=""
  use_session e2e
  E2E_STEP="start"
  unset TMUX TMUX_PANE
  trap e2e_cleanup EXIT
  command -v tmux >/dev/null || { echo "$E2E_NAME: tmux is not installed" >&2; exit 1; }
  watch_over_script
}

# A script ended from outside without a chance to clean up (ctest's time
# limit kills it) would leave its tmux server and the programs in it
# running: a watcher in a session of its own ends the server, and removes
# the working directory unless E2E_KEEP is set, once the script is gone.
watch_over_script() {
  # shellcheck disable=SC2016 # expanded by the watcher's shell
  setsid sh -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done
    tmux -L "$2" kill-server 2>/dev/null
    [ -n "$4" ] || rm -rf "$3"' watcher "$$" "$E2E_SOCKET" "$WORK" "${E2E_KEEP:-}" \
    </dev/null >/dev/null 2>&1 &
}

# e2e_on_exit COMMAND: COMMAND (a line of shell) runs when the script ends,
# before the tmux server goes, in the order the hooks were added.
E2E_EXIT_HOOKS=()
e2e_on_exit() { E2E_EXIT_HOOKS+=("$1"); }

# At the end, whatever the status: the exit hooks, then the stand-in lp
# processes still noted, then the tmux server and the working directory;
# the script's status is kept.
e2e_cleanup() {
  local status=$? hook
  set +e
  for hook in "${E2E_EXIT_HOOKS[@]}"; do eval "$hook"; done
  end_stand_in_lps
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  # E2E_KEEP=1 keeps the working directory for a look afterwards.
  if [ -n "${E2E_KEEP:-}" ]; then echo "$E2E_NAME: kept $WORK"; else rm -rf "$WORK"; fi
  if [ "$status" -eq 0 ]; then
    echo "$E2E_NAME: passed"
  else
    echo "$E2E_NAME: FAILED (at: $E2E_STEP)" >&2
  fi
  exit "$status"
}

tm() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# tm_new_session ARGUMENTS...: tmux new-session -d with ARGUMENTS, on a
# server that outlives the sessions of the steps (e2e_cleanup ends it): a
# server that ended with the last session may still be going when the next
# step starts one, which then finds no server ("server exited
# unexpectedly"). The server starts with the first session, so that it has
# the script's environment as it then is.
E2E_SERVER_UP=""
tm_new_session() {
  if [ -z "$E2E_SERVER_UP" ]; then
    tm start-server \; set-option -g exit-empty off
    E2E_SERVER_UP=yes
  fi
  tm new-session -d "$@"
}

# Names the current step, for the failure report.
step() {
  E2E_STEP="$*"
  echo "-- $*"
}

need_program() {
  local program
  for program in "$@"; do
    [ -x "$BUILD_DIR/$program" ] || { echo "$E2E_NAME: $BUILD_DIR/$program is not built" >&2; exit 1; }
  done
}

# need_command COMMAND...: tools the check needs (iconv).
need_command() {
  local command
  for command in "$@"; do
    command -v "$command" >/dev/null || { echo "$E2E_NAME: $command is not installed" >&2; exit 1; }
  done
}

# clock_stopped_at TIME: sets CLOCK_STOPPED to the words that start a
# program with its clock of the day stopped at TIME ("2026-12-22 12:34:56"),
# as in  e2e_start -- "${CLOCK_STOPPED[@]}" "$BUILD_DIR/tamber".  libfaketime
# is preloaded directly, through env (which execs, so the process id is the
# program's): the faketime command would keep a named semaphore per process
# in /dev/shm, which a run that is killed leaves behind for a later process
# of the same id to trip over. The monotonic clock is left alone, so that
# timers and waits run as usual.
clock_stopped_at() {
  local library
  library=$(libfaketime_path)
  CLOCK_STOPPED=(env "LD_PRELOAD=$library${LD_PRELOAD:+:$LD_PRELOAD}" "FAKETIME=$1" DONT_FAKE_MONOTONIC=1)
}

# The file of libfaketime (the single-threaded build), where the package
# manager put it or, without dpkg, where Debian and most others do.
libfaketime_path() {
  local file
  for file in $(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$') \
    /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 /usr/lib64/faketime/libfaketime.so.1; do
    [ -f "$file" ] && { echo "$file"; return 0; }
  done
  echo "$E2E_NAME: libfaketime is not installed" >&2
  exit 1
}

# e2e_start [-s SESSION] [-x COLUMNS] [-y ROWS] [-t TERM] [-e NAME=VALUE]...
#           [-m] -- CMD...
# Runs CMD in a fresh session with the working directory $WORK, a UTF-8
# locale, and after it "EXIT=<status>"; the pane then stays open (the shell
# sleeps) so that its last screen can be read. The marker follows whatever
# CMD wrote last, a line cut off by a signal too; the status also goes to a
# file (exited, wait_for_exit). The process id of CMD (the same process
# after exec) is in $WORK/SESSION.pid. With -m the terminal modes (stty -a)
# and "MODES-SHOWN" follow the marker, for expect_end. The session is "e2e"
# unless -s names another, for a second program beside the first; the
# checks then look at the session started last (use_session switches).
e2e_start() {
  local session=e2e columns=80 rows=25 term="" env_lines="" after=":"
  while [ $# -gt 0 ]; do
    case "$1" in
      -s) session=$2; shift 2 ;;
      -x) columns=$2; shift 2 ;;
      -y) rows=$2; shift 2 ;;
      -t) term=$2; shift 2 ;;
      -e) env_lines+="export $(printf '%q' "$2")"$'\n'; shift 2 ;;
      -m) after="stty -a; echo MODES-SHOWN"; shift ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  use_session "$session"
  E2E_RUNS=$((E2E_RUNS + 1))
  local command driver="$WORK/$session.driver.sh" status_name="$session.exit.$E2E_RUNS"
  E2E_STATUS_FILE="$WORK/$status_name"
  command=$(printf '%q ' "$@")
  {
    echo "cd $(printf '%q' "$WORK")"
    echo "export LANG=C.UTF-8 LC_ALL=C.UTF-8"
    [ -n "$term" ] && echo "export TERM=$(printf '%q' "$term")"
    printf '%s' "$env_lines"
    echo "sh -c 'echo \$\$ > $(session_pid_name); exec \"\$@\"' program $command"
    echo "status=\$?"
    echo "echo EXIT=\$status"
    echo "$after"
    echo "echo \$status > $status_name.new && mv $status_name.new $status_name"
    echo "exec sleep 100000"
  } >"$driver"
  rm -f "$WORK/$(session_pid_name)"
  tm_new_session -s "$session" -x "$columns" -y "$rows" "sh $(printf '%q' "$driver")"
  tm set-option -t "$session" status off >/dev/null
}
E2E_RUNS=0

# use_session SESSION: the checks look at SESSION (e2e_start's -s) from now
# on: its pane, its program, its status.
declare -A E2E_STATUS_FILES=()
use_session() {
  [ -n "${E2E_SESSION:-}" ] && E2E_STATUS_FILES[$E2E_SESSION]=${E2E_STATUS_FILE:-}
  E2E_SESSION=$1
  E2E_TARGET="$1:0.0"
  E2E_STATUS_FILE=${E2E_STATUS_FILES[$1]:-}
}
# The file in $WORK where the program of the current session notes its
# process id.
session_pid_name() { echo "$E2E_SESSION.pid"; }

# The pane as text, trailing blanks removed (tmux does that).
pane() { tm capture-pane -p -t "$E2E_TARGET"; }
# The pane with its scrollback.
pane_history() { tm capture-pane -p -S - -t "$E2E_TARGET"; }
# One row of the pane, counted from 1.
pane_row() { pane | sed -n "${1}p"; }

fail() {
  {
    echo "$E2E_NAME: $*"
    echo "---- pane ----"
    pane 2>/dev/null | sed 's/$/|/' || true
    echo "--------------"
  } >&2
  exit 1
}

# wait_until TIMEOUT MESSAGE COMMAND...: until COMMAND succeeds, tried
# every E2E_POLL seconds; after TIMEOUT seconds the check fails with MESSAGE
# and, where COMMAND set E2E_SEEN, what it saw at its last try.
wait_until() {
  local timeout=$1 message=$2
  shift 2
  local deadline=$((SECONDS + timeout))
  E2E_SEEN=""
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message${E2E_SEEN:+ (seen: $E2E_SEEN)}"
    sleep "$E2E_POLL"
  done
}

# What wait_until waits for on the pane.
shows() { pane | grep -F -q -- "$1"; }
shows_no() { ! shows "$1"; }
row_is() { [ "$(pane_row "$1")" = "$2" ]; }
last_row_is() { [ "$(pane | grep -v '^$' | tail -n 1)" = "$1" ]; }
rows_like() { [ "$(pane | grep -E -c -- "$1" || true)" -ge "$2" ]; }
# The screen's rows 1 to 23, and whether they are no longer ROWS.
screen_rows() { pane | sed -n '1,23p'; }
screen_moved_from() { [ "$(screen_rows)" != "$1" ]; }
# The program has ended: the shell after it has noted its status.
exited() { [ -n "$E2E_STATUS_FILE" ] && [ -s "$E2E_STATUS_FILE" ]; }
# The pane's history with the rows a long line wraps into joined, so that
# the marker can be found after a line the program did not end.
joined_history() { tm capture-pane -p -J -S - -t "$E2E_TARGET"; }
# The pane shows the marker "EXIT=STATUS" (at the end of a row, after a line
# cut off by a signal too).
marker_shown() { joined_history | grep -q -- "EXIT=$1\$"; }
# A file matching the glob PATTERN exists.
file_exists() {
  local file
  for file in $1; do
    [ -e "$file" ] && return 0
  done
  return 1
}

# The waits on the pane, each with an optional TIMEOUT in seconds:
#   wait_for TEXT             until the pane shows TEXT (a fixed string)
#   wait_for_row ROW TEXT     until row ROW is exactly TEXT
#   wait_for_last_row TEXT    until the last row with text is TEXT
#   wait_for_gone TEXT        until the pane no longer shows TEXT
#   wait_for_lines PATTERN N  until N rows match the extended regular
#                             expression PATTERN
wait_for() { wait_until "${2:-$E2E_TIMEOUT}" "no \"$1\" within ${2:-$E2E_TIMEOUT}s" shows "$1"; }
wait_for_row() { wait_until "${3:-$E2E_TIMEOUT}" "row $1 is not \"$2\" within ${3:-$E2E_TIMEOUT}s" row_is "$1" "$2"; }
wait_for_last_row() {
  wait_until "${2:-$E2E_TIMEOUT}" "the last row with text is not \"$1\" within ${2:-$E2E_TIMEOUT}s" last_row_is "$1"
}
wait_for_gone() { wait_until "${2:-$E2E_TIMEOUT}" "\"$1\" still shown after ${2:-$E2E_TIMEOUT}s" shows_no "$1"; }
wait_for_lines() {
  wait_until "${3:-$E2E_TIMEOUT}" "fewer than $2 rows like /$1/ within ${3:-$E2E_TIMEOUT}s" rows_like "$1" "$2"
}

# wait_for_file PATTERN MESSAGE: until a file matching the glob exists.
wait_for_file() { wait_until "$E2E_TIMEOUT" "$2" file_exists "$1"; }

expect_shown() {
  shows "$1" || fail "expected \"$1\" on the screen"
}

expect_not_shown() {
  shows_no "$1" || fail "did not expect \"$1\" on the screen"
}

expect_row() {
  local actual
  actual=$(pane_row "$1")
  [ "$actual" = "$2" ] || fail "row $1 is \"$actual\", expected \"$2\""
}

send_keys() {
  note_keys_sent
  tm send-keys -t "$E2E_TARGET" "$@"
}
type_text() {
  note_keys_sent
  tm send-keys -t "$E2E_TARGET" -l -- "$1"
}
# A number answer: the digits, then Enter.
answer() {
  type_text "$1"
  send_keys Enter
}

# The status the program ended with, once it has ended and what it wrote
# before is in the pane (the marker is shown).
wait_for_exit() {
  local timeout=${1:-$E2E_TIMEOUT} status
  wait_until "$timeout" "the program has not ended within ${timeout}s" exited
  status=$(cat "$E2E_STATUS_FILE")
  wait_until "$timeout" "no marker EXIT=$status in the pane" marker_shown "$status"
  echo "$status"
}

# expect_exit STATUS [TIMEOUT]: the program ends with STATUS.
expect_exit() {
  local status
  status=$(wait_for_exit "${2:-$E2E_TIMEOUT}")
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
}

# expect_end STATUS [TIMEOUT]: the program, started with e2e_start -m, has
# ended with STATUS, and the terminal modes shown after it are the ones a
# shell expects.
expect_end() {
  local status
  status=$(wait_for_exit "${2:-$E2E_TIMEOUT}")
  wait_for "MODES-SHOWN" "${2:-$E2E_TIMEOUT}"
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
  expect_sane_modes "$(joined_history | sed -n '/EXIT=[0-9]*$/,/^MODES-SHOWN$/p' | tr '\n' ' ')"
}

# press_until KEY COMMAND...: for a key wait that first discards what was
# typed before it (during a tune or a pause): press KEY once a second until
# COMMAND succeeds (a second gives a key that is taken the time to show).
press_until() {
  local key=$1 deadline=$((SECONDS + E2E_TIMEOUT)) i
  shift
  while :; do
    send_keys "$key"
    for i in $(seq 10); do
      "$@" && return 0
      sleep "$E2E_POLL"
    done
    [ "$SECONDS" -lt "$deadline" ] || fail "pressing $key did not lead to: $*"
  done
}

# press_until_exit KEY: press_until the program has ended; prints the status
# like wait_for_exit.
press_until_exit() {
  press_until "$1" exited
  wait_for_exit
}

# end_with_n: "n" (in the run-again box) ends the program with status 0 and
# leaves the terminal in the modes a shell expects.
end_with_n() {
  send_keys n
  expect_exit 0
  expect_sane_modes "$(pane_modes)"
}

program_pid() {
  local file
  file="$WORK/$(session_pid_name)"
  wait_until "$E2E_TIMEOUT" "the program did not start" test -s "$file"
  cat "$file"
}

# ---------------------------------------------------------------- what the program waits for
# A program that waits asks the kernel for it: each of its threads sleeps in
# a system call, which /proc/PID/task/TID/syscall shows with its arguments.
# It makes no wake-ups of its own when every thread sleeps in a call that
# has no time-out (a poll or ppoll without one, a futex wait without one, a
# read, a wait for a child), and so it is seen at two looks in a row, each
# thread in the same call and not woken in between. The checks below wait
# for that state, with the usual generous time-out: on a slow or busy
# machine it only comes later.

# The system calls a thread may wait in, by number: the numbers differ
# between architectures, so they come from the C library's headers.
declare -A E2E_CALL_NAMES=()
E2E_WAIT_CALLS=(read readv pread64 recvfrom recvmsg pause rt_sigsuspend rt_sigtimedwait wait4 waitid
  poll ppoll select pselect6 epoll_wait epoll_pwait epoll_pwait2 futex)
load_call_names() {
  [ "${#E2E_CALL_NAMES[@]}" -gt 0 ] && return 0
  local name number
  need_command "${CC:-cc}"
  while read -r name number; do
    [[ "$number" =~ ^[0-9]+$ ]] && E2E_CALL_NAMES[$number]=$name
  done < <({
    echo '#include <sys/syscall.h>'
    for name in "${E2E_WAIT_CALLS[@]}"; do printf '#ifdef SYS_%s\n%s SYS_%s\n#endif\n' "$name" "$name" "$name"; done
  } | "${CC:-cc}" -E -P -x c -)
  [ "${#E2E_CALL_NAMES[@]}" -gt 0 ] || { echo "$E2E_NAME: no system call numbers from <sys/syscall.h>" >&2; exit 1; }
}

# endless_call NUMBER ARG1 ... ARG6: the call waits until something
# happens, with no time of its own (a negative int or a null pointer where
# the call takes a time-out).
endless_call() {
  local name=${E2E_CALL_NAMES[$(($1))]:-}
  case "$name" in
    read | readv | pread64 | recvfrom | recvmsg | pause | rt_sigsuspend | wait4 | waitid) return 0 ;;
    poll) (($4 & 0x80000000)) ;;
    epoll_wait | epoll_pwait) (($5 & 0x80000000)) ;;
    ppoll | rt_sigtimedwait) (($4 == 0)) ;;
    epoll_pwait2) (($5 == 0)) ;;
    select | pselect6) (($6 == 0)) ;;
    # FUTEX_WAIT and FUTEX_WAIT_BITSET (the private and clock flags masked).
    futex) (( (($3 & 0x7f) == 0 || ($3 & 0x7f) == 9) && $5 == 0 )) ;;
    *) return 1 ;;
  esac
}

# thread_waits PID: one line per thread of process PID, its call and its
# context switches so far; fails (and says why on standard error) unless
# each thread sleeps in a call without a time-out.
thread_waits() {
  local task call switches found=""
  for task in /proc/"$1"/task/*; do
    read -r -a call <"$task/syscall" 2>/dev/null || {
      echo "$task/syscall cannot be read: the program is gone, or this user may not trace it (kernel.yama.ptrace_scope)" >&2
      return 1
    }
    if [ "${call[0]}" = running ]; then
      echo "thread ${task##*/} is running" >&2
      return 1
    fi
    if ! endless_call "${call[@]:0:7}"; then
      if [ -n "${E2E_CALL_NAMES[$((call[0]))]:-}" ]; then
        echo "thread ${task##*/} waits in ${E2E_CALL_NAMES[$((call[0]))]} with a time-out (${call[*]:1:6})" >&2
      else
        echo "thread ${task##*/} sleeps in system call ${call[0]}, no wait for input (${call[*]:1:6})" >&2
      fi
      return 1
    fi
    switches=$(awk '/ctxt_switches:/ { n += $2 } END { print n }' "$task/status" 2>/dev/null) || return 1
    echo "${task##*/} ${call[*]:0:7} $switches"
    found=1
  done
  [ -n "$found" ]
}

# waits_without_time_out PID: every thread of PID sleeps in a call without
# a time-out, and did so in the same call at the previous look, not woken in
# between (forget_waits before the first look).
forget_waits() { E2E_LAST_WAITS=""; E2E_WAIT_WHY=""; }
waits_without_time_out() {
  local waits
  if ! waits=$(thread_waits "$1" 2>"$WORK/waits.why"); then
    E2E_LAST_WAITS=""
    E2E_WAIT_WHY=$(cat "$WORK/waits.why")
    return 1
  fi
  [ "$waits" = "$E2E_LAST_WAITS" ] && return 0
  E2E_LAST_WAITS=$waits
  E2E_WAIT_WHY="it woke up between two looks"
  return 1
}

# The bytes the program has read so far (from its terminal and any other
# file), and what it had read when keys were last sent to it (send_keys and
# type_text note it, when its process id is known).
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$1/io" 2>/dev/null; }
E2E_KEYS_PID="" E2E_READ_BEFORE_KEYS=""
note_keys_sent() {
  E2E_KEYS_PID="" E2E_READ_BEFORE_KEYS=""
  E2E_KEYS_PID=$(cat "$WORK/$(session_pid_name)" 2>/dev/null) || return 0
  E2E_READ_BEFORE_KEYS=$(bytes_read "$E2E_KEYS_PID") || true
}
# The program PID has read since keys were last sent to it (or none were).
keys_read() {
  [ "$1" = "$E2E_KEYS_PID" ] && [ -n "$E2E_READ_BEFORE_KEYS" ] || return 0
  local now
  now=$(bytes_read "$1") && [ -n "$now" ] && [ "$now" -gt "$E2E_READ_BEFORE_KEYS" ]
}

# The wake-ups of all the threads of process PID so far: their voluntary
# and involuntary context switches.
context_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# wait_for_rest MESSAGE COMMAND...: wait_until COMMAND (one of the checks
# above) succeeds; the failure tells what the last look saw.
wait_for_rest() {
  local message=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  shift
  load_call_names
  forget_waits
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message (at the last look: $E2E_WAIT_WHY)"
    sleep "$E2E_POLL"
  done
}

# expect_no_wakeups MESSAGE: the program comes to wait without waking up by
# itself: every thread in a call without a time-out (anything periodic,
# however seldom, waits with one).
expect_no_wakeups() {
  local pid
  pid=$(program_pid)
  wait_for_rest "$1" waits_without_time_out "$pid"
}

# wait_for_keys_read: until the program has read since the keys sent last
# (a key of its own, before the next is sent).
wait_for_keys_read() {
  local pid
  pid=$(program_pid)
  wait_until "$E2E_TIMEOUT" "the program did not read the keys sent last" keys_read "$pid"
}

# rests_after_keys PID: the program has read since the keys were last sent,
# and waits without a time-out.
rests_after_keys() { keys_read "$1" && waits_without_time_out "$1"; }
# still_running WHAT: the program has read the keys sent last and, having
# done with them, waits without a time-out (a tune or a note's time first
# runs out); it has not ended (on WHAT).
still_running() {
  local pid
  pid=$(program_pid)
  wait_for_rest "the program does not come to wait after $1" ended_or_rests "$pid"
  if exited; then fail "the program ended on $1"; fi
}
ended_or_rests() { exited || rests_after_keys "$1"; }

# The terminal modes of the pane, read from outside.
pane_tty() { tm display-message -p -t "$E2E_TARGET" '#{pane_tty}'; }
# The modes of the pane's terminal (stty -a).
pane_modes() { stty -a -F "$(pane_tty)"; }

# The modes a shell expects back: echo and canonical input on.
expect_sane_modes() {
  local modes=$1
  grep -E -q '(^|[[:space:]])icanon([[:space:]]|$)' <<<"$modes" || fail "icanon is off: $modes"
  grep -E -q '(^|[[:space:]])echo([[:space:]]|$)' <<<"$modes" || fail "echo is off: $modes"
  grep -E -q '(^|[[:space:]])icrnl([[:space:]]|$)' <<<"$modes" || fail "icrnl is off: $modes"
}

# The title frame's rows as they show in a UTF-8 locale.
FRAME_TOP="╔$(printf '═%.0s' $(seq 78))╗"
FRAME_BOTTOM="╚$(printf '═%.0s' $(seq 78))╝"
# SPRALIN's wide run-again box, rows 21 to 23 from column 10.
WIDE_BOX_TOP="╔$(printf '═%.0s' $(seq 60))╗"
WIDE_BOX_TEXT="║       RUN THE PROGRAM FOR ANOTHER SET OF NUMBERS (Yes/No) ?║"
WIDE_BOX_BOTTOM="╚$(printf '═%.0s' $(seq 60))╝"
# The narrow box of TAMBER and DORVAN, rows 20 to 23 from column 45.
NARROW_BOX_TOP="╔$(printf '═%.0s' $(seq 30))╗"
NARROW_BOX_TEXT1="║ RUN THE PROGRAM FOR ANOTHER  ║"
NARROW_BOX_TEXT2="║  SET OF NUMBERS (Yes/No) ?   ║"
NARROW_BOX_BOTTOM="╚$(printf '═%.0s' $(seq 30))╝"

# Shown instead of the screen while the terminal is smaller than 80 x 24.
ENLARGE="Please enlarge the terminal to at least 80 x 24"

# expect_break_held COLUMNS ROWS: Ctrl-C typed while the window is COLUMNS x
# ROWS, too small, is held; once the window is 80 x 25 again it ends the
# program with "*Break*", status 130 and the terminal restored.
expect_break_held() {
  tm resize-window -t "$E2E_SESSION" -x "$1" -y "$2"
  wait_for "$ENLARGE"
  send_keys C-c
  still_running "Ctrl-C while too small"
  tm resize-window -t "$E2E_SESSION" -x 80 -y 25
  expect_exit 130
  pane_history | grep -q -F "*Break*" || fail "no *Break* shown"
  expect_sane_modes "$(pane_modes)"
}

# The text of row ROW from column COLUMN on, LENGTH characters (UTF-8 aware).
row_part() {
  local text
  text=$(pane_row "$1")
  printf '%s\n' "${text:$(($2 - 1)):$3}"
}

# expect_row_part ROW COLUMN TEXT: TEXT stands in row ROW from column COLUMN.
expect_row_part() {
  local actual
  actual=$(row_part "$1" "$2" "${#3}")
  [ "$actual" = "$3" ] || fail "row $1 from column $2 is \"$actual\", expected \"$3\""
}

# spralin_reference SECONDS GAME_SIZE COMBINATION_SIZE COUNT: the first COUNT
# combinations SPRALIN prints with the clock standing at SECONDS since
# midnight, one per line, numbers separated by single blanks. Straight from
# the rules: the 24-bit generator from 327680, and before every combination
# the re-seed from the seconds as a single-precision value widened to a
# double (x = XOR of its two most significant 16-bit words, s = (s mod 256)
# + 256 x); then one draw per number 1 to GAME_SIZE, taken when it lies
# strictly below still_needed / still_left. Plain awk (no bit operations).
spralin_reference() {
  awk -v seconds="$1" -v n="$2" -v k="$3" -v count="$4" '
    function bxor(a, b,   r, bit) {
      r = 0; bit = 1
      while (a > 0 || b > 0) {
        if ((a % 2) != (b % 2)) r += bit
        a = int(a / 2); b = int(b / 2); bit *= 2
      }
      return r
    }
    function round_even(x,   f) {
      f = int(x)
      if (x - f > 0.5 || (x - f == 0.5 && f % 2 == 1)) f += 1
      return f
    }
    function reseed_word(v,   e, p, f, hi, lo) {
      if (v <= 0) return 0
      e = 0; p = 1
      while (p * 2 <= v) { p *= 2; e++ }
      while (p > v) { p /= 2; e-- }
      v = round_even(v / p * 8388608) / 8388608 * p   # to single precision
      if (v >= 2 * p) { p *= 2; e++ }
      f = v / p - 1
      hi = (1023 + e) * 16 + int(f * 16)               # sign, exponent, 4 bits
      lo = int(f * 1048576) % 65536                    # the next 16 bits
      return bxor(hi, lo)
    }
    BEGIN {
      s = 327680
      x = reseed_word(seconds)
      for (c = 0; c < count; c++) {
        s = (s % 256) + 256 * x
        needed = k; left = n; line = ""
        for (i = 1; i <= n; i++) {
          ratio = needed / left
          s = (s * 16598013 + 12820163) % 16777216
          if (s / 16777216 < ratio) { line = line (line == "" ? "" : " ") i; needed-- }
          left--
        }
        print line
      }
    }'
}

# Rows of the pane (or of stdin) that hold only numbers, as numbers
# separated by single blanks.
number_rows() {
  grep -E '^( +[0-9]+)+ *$' | sed -E 's/^ +//; s/ +$//; s/ +/ /g'
}

# expect_window REFERENCE_FILE LINES_FILE: the lines of LINES_FILE stand,
# in this order and one after the other, somewhere in REFERENCE_FILE.
expect_window() {
  local reference=$1 lines=$2
  [ -s "$lines" ] || fail "no combinations to compare"
  awk 'NR == FNR { ref[++n] = $0; next }
       { seen[++m] = $0 }
       END {
         for (p = 1; p + m - 1 <= n; p++) {
           ok = 1
           for (i = 1; i <= m && ok; i++) if (ref[p + i - 1] != seen[i]) ok = 0
           if (ok) { print p; exit 0 }
         }
         exit 1
       }' "$reference" "$lines" >"$WORK/window.at" || {
    echo "shown:" >&2; cat "$lines" >&2
    fail "the combinations shown are not consecutive combinations of the reference"
  }
}

# expect_combinations N K FILE: every line holds K different numbers from 1
# to N in ascending order.
expect_combinations() {
  awk -v n="$1" -v k="$2" '{
      if (NF != k) { print "wrong count: " $0; bad = 1; next }
      for (i = 1; i <= NF; i++) {
        if ($i < 1 || $i > n || (i > 1 && $i <= $(i - 1))) { print "not a combination: " $0; bad = 1; next }
      }
    } END { exit bad }' "$3" >&2 || fail "lines that are no combinations of $2 out of $1"
}

# ---------------------------------------------------------------- a stand-in lp
# stand_in_lp KIND: $WORK/bin/lp (put $WORK/bin first in the program's PATH)
# of one of these kinds:
#   copying    copies each job to $WORK/job.PID, then notes PID in $WORK/jobs.done
#   stalled    notes its PID in $WORK/lp.pids, never reads and never ends
#   failing    notes its PID in $WORK/lp.pids and fails at once, without reading
#   rejecting  reads the whole job, then fails
# The failures say "lp: The printer or class does not exist." on standard error.
stand_in_lp() {
  local failure='echo "lp: The printer or class does not exist." >&2; exit 1'
  mkdir -p "$WORK/bin"
  # shellcheck disable=SC2016 # the lines of the stand-in, expanded when it runs
  {
    printf '#!/bin/sh\nWORK=%q\n' "$WORK"
    case "$1" in
      copying) printf '%s\n' 'cat > "$WORK/job.$$"' 'echo "$$" >> "$WORK/jobs.done"' ;;
      stalled) printf '%s\n' 'echo "$$" >> "$WORK/lp.pids"' 'exec sleep 60' ;;
      failing) printf '%s\n' 'echo "$$" >> "$WORK/lp.pids"' "$failure" ;;
      rejecting) printf '%s\n' 'cat > /dev/null' "$failure" ;;
      *) fail "no stand-in lp of the kind $1" ;;
    esac
  } >"$WORK/bin/lp"
  chmod +x "$WORK/bin/lp"
}

# printer_has_lines COUNT [PATTERN]: the jobs of the copying stand-in lp
# hold at least COUNT lines, or COUNT lines that match the extended regular
# expression PATTERN.
printer_has_lines() {
  local lines
  if [ $# -gt 1 ]; then
    lines=$(cat "$WORK"/job.* 2>/dev/null | grep -c -E -- "$2" || true)
  else
    lines=$(cat "$WORK"/job.* 2>/dev/null | wc -l || true)
  fi
  [ "$lines" -ge "$1" ]
}

# How many of the stand-in lp processes noted in lp.pids are still there
# (zombies included).
living_lps() {
  local pid count=0
  [ -f "$WORK/lp.pids" ] || { echo 0; return; }
  while read -r pid; do [ -e "/proc/$pid" ] && count=$((count + 1)); done <"$WORK/lp.pids"
  echo "$count"
}
no_living_lps() { [ "$(living_lps)" = 0 ]; }

# Kills the stand-in lp processes noted so far and forgets them (the cleanup
# at the end of every script does it too).
end_stand_in_lps() {
  local pid
  [ -f "$WORK/lp.pids" ] || return 0
  while read -r pid; do kill -KILL "$pid" 2>/dev/null || true; done <"$WORK/lp.pids"
  rm -f "$WORK/lp.pids"
}

# ---------------------------------------------------------------- SPRALIN
SPRALIN_PROMPT1="(35, 39, 40, 44, 45, 48, 49, 52, 54, 70, 80 ETC.) : ?"
SPRALIN_PROMPT2="(4, 5, 6, 7, 9, 10, 11, 20, ETC.) : ?"

# spralin_entry_shows TEXT: the first question's entry (row 11 from column
# 5, inside the frame) shows TEXT after its "?", and nothing more.
spralin_entry_shows() {
  local expected="$SPRALIN_PROMPT1$1"
  [ "$(row_part 11 5 $((${#expected} + 2)))" = "$expected  " ]
}
wait_for_spralin_entry() {
  wait_until "$E2E_TIMEOUT" "the entry does not show \"$SPRALIN_PROMPT1$1\"" spralin_entry_shows "$1"
}

# spralin_generation GAME SIZE: from SPRALIN's first question to its
# combinations, once 20 rows of them are shown.
spralin_generation() {
  wait_for "$SPRALIN_PROMPT1"
  answer "$1"
  wait_for "$SPRALIN_PROMPT2"
  answer "$2"
  wait_for "Press any key to proceed..."
  send_keys x
  wait_for_lines "^( +[0-9]+){$2} *\$" 20
}

# open_wide_box: F10, until the wide run-again box is shown whole.
open_wide_box() {
  send_keys F10
  wait_for "$WIDE_BOX_TEXT"
  wait_for "$WIDE_BOX_BOTTOM"
}

# ---------------------------------------------------------------- TAMBER and MARLEK
TAMBER_DATA_QUESTION="IS Data FILE CREATED/UPDATED ON THIS DISK (Yes/No) ? "
# The six questions of the parameter screen of TAMBER and MARLEK, in order.
SIX_NUMBER_PROMPTS=(
  "HOW MANY NUMBERS HAS YOUR LOTTO GAME: "
  "HOW MANY PAST DRAWINGS TO USE (RECOMM.: HUNDREDS): "
  "(RECOMMENDED:0, OR 1, OR 2) : "
  "(RECOMMENDED:UP TO 10) : "
  "(RECOMMENDED:UP TO NEXT 40) : "
  "(RECOMMENDED: UP TO 100) : "
)

# tamber_to_parameters: TAMBER from its start past the key pause of its
# first help screen and "y" at the data-file question, to the first question
# of the parameter screen. The keys are pressed until taken (each key wait
# discards what was typed during the tune before it).
tamber_to_parameters() {
  wait_for "(Press a key to continue...)"
  press_until x shows "$TAMBER_DATA_QUESTION"
  press_until y shows "${SIX_NUMBER_PROMPTS[0]}? "
}

# answer_six_number_questions A1 ... A6: each answer once its question
# shows its "? ".
answer_six_number_questions() {
  local i=0 answer_text
  for answer_text in "$@"; do
    wait_for "${SIX_NUMBER_PROMPTS[$i]}? "
    answer "$answer_text"
    i=$((i + 1))
  done
}

# ---------------------------------------------------------------- DORVAN
# DORVAN's questions.
DORVAN_DATA_QUESTION="          IS data3 CREATED AND UPDATED (Y/N) ? "
# The seven after the first, in order.
DORVAN_LATER_QUESTIONS=(
  " FROM HOW MANY PAST DRAWINGS TO ELIMINATE THE front & back PAIRS ?"
  " HOW MANY RECENT DRAWINGS FOR VERTICALLITY (RECOMMENDED: 0 TO 5)?"
  " HOW MANY RECENT DRAWINGS FOR NO-REPEAT DIGITS IN ANY POSITION ?"
  " HOW MANY RECENT DRAWINGS FOR DOUBLE COLUMN (RECOMM.: 0 TO 10)?"
  " HOW MANY RECENT DRAWINGS TO ELIMINATE EVERY DIGIT(RECOMM.: 0 OR 1)?"
  " HOW MANY DRAWINGS FOR VERTICAL 3-SYNCHRONISM (Try 100-150) :"
  " HOW MANY DRAWINGS FOR VERTICAL 2-SYNCHRONISM (Try 100-150) :"
)

# dorvan_answer_questions A1 ... A8: each answer once its question and its
# "? " are shown (the prompt is then the last row with text).
dorvan_answer_questions() {
  wait_for_last_row " (Try 400-500) ?"
  answer "$1"
  shift
  local i=0 answer_text
  for answer_text in "$@"; do
    wait_for "${DORVAN_LATER_QUESTIONS[$i]}"
    wait_for_last_row "?"
    answer "$answer_text"
    i=$((i + 1))
  done
}

# kill_at_exit PROGRAM: the program whose process id the script keeps in
# PID must not outlive the script (a check that fails while it runs, or a
# program stuck where the check looks): killed at the end (and by
# end_program), while that id is still the program's.
kill_at_exit() {
  KILL_AT_EXIT_PROGRAM=$1
  PID=""
  e2e_on_exit end_program
}
end_program() {
  [ -n "$PID" ] || return 0
  if tr '\0' ' ' <"/proc/$PID/cmdline" 2>/dev/null | grep -q -F "$KILL_AT_EXIT_PROGRAM"; then
    kill -KILL "$PID" 2>/dev/null
  fi
  PID=""
}

# ---------------------------------------------------------------- a shell with job control
# The pane runs an interactive bash with job control, and the programs run
# as its jobs, started, stopped and brought back as a user would:
#   job_shell_start [-e NAME=VALUE]...  bash in $WORK (prompt "SHELL> ", no
#                         rc files, no line editing, HOME=$WORK/home, jobs
#                         reported as they change), once its prompt shows;
#                         its process id in JOB_SHELL
#   run_job CMD...        CMD typed at the prompt; its process id (the
#                         job's process group) in JOB_PID
#   shell_line TEXT       TEXT typed, then Enter
#   wait_for_prompt       until the shell waits at its prompt with the terminal
#   wait_for_state PID STATE   until ps shows process PID in STATE (T: stopped)
#   terminal_group        the foreground process group of the pane's terminal
#   wait_for_program_modes  until the terminal is in a program's raw modes
JOB_PROMPT="SHELL> "

job_shell_start() {
  local env_words=""
  while [ $# -gt 0 ]; do
    case "$1" in
      -e) env_words+=" $(printf '%q' "$2")"; shift 2 ;;
      *) break ;;
    esac
  done
  mkdir -p "$WORK/home"
  tm_new_session -s e2e -x 80 -y 25 \
    "cd $(printf '%q' "$WORK") && exec env PS1=$(printf '%q' "$JOB_PROMPT") HOME=$(printf '%q' "$WORK/home") \
LANG=C.UTF-8 LC_ALL=C.UTF-8$env_words bash --norc --noprofile --noediting -i"
  tm set-option -t e2e status off >/dev/null
  JOB_SHELL=$(tm display-message -p -t "$E2E_TARGET" '#{pane_pid}')
  wait_for_prompt
  shell_line "set -b"
  wait_for_prompt
}

shell_line() {
  type_text "$1"
  send_keys Enter
}

run_job() {
  rm -f "$WORK/job.pid"
  shell_line "sh -c 'echo \$\$ > job.pid; exec \"\$0\" \"\$@\"' $(printf '%q ' "$@")"
  wait_until "$E2E_TIMEOUT" "the job did not start" test -s "$WORK/job.pid"
  JOB_PID=$(cat "$WORK/job.pid")
}

terminal_group() { ps -o tpgid= -p "$JOB_SHELL" | tr -d ' '; }
# The terminal's foreground process group is GROUP.
terminal_is() { [ "$(terminal_group)" = "$1" ]; }

# The shell waits at its prompt: the terminal is its own, and the cursor
# stands right after the prompt at the start of its row (whatever a
# program's screen left further right on that row).
at_prompt() {
  local row column
  terminal_is "$JOB_SHELL" || return 1
  read -r row column <<<"$(tm display-message -p -t "$E2E_TARGET" '#{cursor_y} #{cursor_x}')"
  [ "$column" = "${#JOB_PROMPT}" ] || return 1
  local text
  text=$(pane_row $((row + 1)))
  [ "${text:0:${#JOB_PROMPT}}" = "$JOB_PROMPT" ] || [ "$text" = "${JOB_PROMPT% }" ]
}
wait_for_prompt() { wait_until "$E2E_TIMEOUT" "the shell's prompt is not shown" at_prompt; }

process_state() { ps -o stat= -p "$1" 2>/dev/null | cut -c1; }
# Process PID has ended: it is gone, or a zombie not yet reaped.
process_gone() {
  local state
  state=$(process_state "$1")
  [ -z "$state" ] || [ "$state" = Z ]
}
state_is() {
  E2E_SEEN=$(process_state "$1")
  [ "$E2E_SEEN" = "$2" ]
}
wait_for_state() { wait_until "$E2E_TIMEOUT" "process $1 is not in state $2" state_is "$1" "$2"; }

# A program's raw modes: no canonical input, no echo, no signals from keys.
program_modes_set() {
  local modes
  modes=$(pane_modes)
  E2E_SEEN=$modes
  grep -E -q '(^|[[:space:]])-icanon([[:space:]]|$)' <<<"$modes" &&
    grep -E -q '(^|[[:space:]])-echo([[:space:]]|$)' <<<"$modes" &&
    grep -E -q '(^|[[:space:]])-isig([[:space:]]|$)' <<<"$modes"
}
wait_for_program_modes() { wait_until "$E2E_TIMEOUT" "the terminal is not in the program's modes" program_modes_set; }
