# Shared helpers of the end-to-end checks; sourced by every *_e2e.sh script.
#
# Each script runs the built programs in a private tmux server (its own
# socket), 80 x 25 unless told otherwise, in a temporary working directory,
# and reads the pane with capture-pane. All waiting is polling with a
# generous timeout, so that a slow machine only makes the checks slower.
#
#   e2e_init "$@"              once, with the script's arguments (BUILD_DIR)
#   e2e_start [options] CMD... run CMD in the pane (see e2e_start)
#   wait_for TEXT              until the pane shows TEXT (fixed string)
#   send_keys KEY...           tmux key names (F10, Enter, C-c) or words
#   type_text TEXT             literal characters
#   fail MESSAGE               report, show the pane, exit 1

set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

E2E_TIMEOUT=${E2E_TIMEOUT:-20}     # seconds for any single wait
E2E_POLL=${E2E_POLL:-0.1}          # seconds between two looks at the pane

e2e_init() {
  BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
  E2E_NAME=$(basename "$0" .sh)
  E2E_SOCKET="lotto-${E2E_NAME}-$$-${RANDOM}"
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/${E2E_NAME}.XXXXXX")
  E2E_TARGET="e2e:0.0"
  E2E_STEP="start"
  unset TMUX TMUX_PANE
  trap e2e_cleanup EXIT
  command -v tmux >/dev/null || { echo "$E2E_NAME: tmux is not installed" >&2; exit 1; }
}

e2e_cleanup() {
  local status=$?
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

# e2e_start [-x COLUMNS] [-y ROWS] [-t TERM] [-e NAME=VALUE]... -- CMD...
# Runs CMD in a fresh session with the working directory $WORK, a UTF-8
# locale, and after it "EXIT=<status>" on a line of its own; the pane then
# stays open (the shell sleeps) so that its last screen can be read. The
# process id of CMD (the same process after exec) is in $WORK/program.pid.
# Further commands to run after the marker go in E2E_AFTER.
e2e_start() {
  local columns=80 rows=25 term="" env_lines=""
  while [ $# -gt 0 ]; do
    case "$1" in
      -x) columns=$2; shift 2 ;;
      -y) rows=$2; shift 2 ;;
      -t) term=$2; shift 2 ;;
      -e) env_lines+="export $(printf '%q' "$2")"$'\n'; shift 2 ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  local command
  command=$(printf '%q ' "$@")
  {
    echo "cd $(printf '%q' "$WORK")"
    echo "export LANG=C.UTF-8 LC_ALL=C.UTF-8"
    [ -n "$term" ] && echo "export TERM=$(printf '%q' "$term")"
    printf '%s' "$env_lines"
    echo "sh -c 'echo \$\$ > program.pid; exec \"\$@\"' program $command"
    echo "echo EXIT=\$?"
    echo "${E2E_AFTER:-:}"
    echo "exec sleep 100000"
  } >"$WORK/driver.sh"
  rm -f "$WORK/program.pid"
  tm new-session -d -s e2e -x "$columns" -y "$rows" "sh $(printf '%q' "$WORK/driver.sh")"
  tm set-option -t e2e status off >/dev/null
}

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

# wait_for TEXT [TIMEOUT]: until the pane shows TEXT (a fixed string).
wait_for() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while :; do
    if pane | grep -F -q -- "$text"; then return 0; fi
    [ "$SECONDS" -ge "$deadline" ] && fail "no \"$text\" within ${timeout}s"
    sleep "$E2E_POLL"
  done
}

# wait_for_row ROW TEXT [TIMEOUT]: until row ROW of the pane is exactly TEXT.
wait_for_row() {
  local row=$1 text=$2 timeout=${3:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while :; do
    if [ "$(pane_row "$row")" = "$text" ]; then return 0; fi
    [ "$SECONDS" -ge "$deadline" ] && fail "row $row is not \"$text\" within ${timeout}s"
    sleep "$E2E_POLL"
  done
}

# wait_for_last_row TEXT [TIMEOUT]: until the last row with text is TEXT.
wait_for_last_row() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while :; do
    if [ "$(pane | grep -v '^$' | tail -n 1)" = "$text" ]; then return 0; fi
    [ "$SECONDS" -ge "$deadline" ] && fail "the last row with text is not \"$text\" within ${timeout}s"
    sleep "$E2E_POLL"
  done
}

# wait_for_gone TEXT [TIMEOUT]: until the pane no longer shows TEXT.
wait_for_gone() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while pane | grep -F -q -- "$text"; do
    [ "$SECONDS" -ge "$deadline" ] && fail "\"$text\" still shown after ${timeout}s"
    sleep "$E2E_POLL"
  done
}

# wait_for_lines PATTERN COUNT: until COUNT rows of the pane match the
# extended regular expression PATTERN.
wait_for_lines() {
  local pattern=$1 count=$2 timeout=${3:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while :; do
    if [ "$(pane | grep -E -c -- "$pattern" || true)" -ge "$count" ]; then return 0; fi
    [ "$SECONDS" -ge "$deadline" ] && fail "fewer than $count rows like /$pattern/ within ${timeout}s"
    sleep "$E2E_POLL"
  done
}

expect_shown() {
  pane | grep -F -q -- "$1" || fail "expected \"$1\" on the screen"
}

expect_not_shown() {
  if pane | grep -F -q -- "$1"; then fail "did not expect \"$1\" on the screen"; fi
}

expect_row() {
  local actual
  actual=$(pane_row "$1")
  [ "$actual" = "$2" ] || fail "row $1 is \"$actual\", expected \"$2\""
}

send_keys() { tm send-keys -t "$E2E_TARGET" "$@"; }
type_text() { tm send-keys -t "$E2E_TARGET" -l -- "$1"; }
# A number answer: the digits, then Enter.
answer() {
  type_text "$1"
  send_keys Enter
}

# The status the program ended with, once the marker is shown.
wait_for_exit() {
  wait_for "EXIT=" "${1:-$E2E_TIMEOUT}"
  pane_history | sed -n 's/^EXIT=\([0-9]*\)$/\1/p' | tail -n 1
}

# press_until_exit KEY...: for a key wait that first discards what was typed
# during a pause: press the keys once a second until the program has ended;
# prints the status like wait_for_exit.
press_until_exit() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) i
  while :; do
    send_keys "$@"
    for i in $(seq 10); do
      if pane_history | grep -q '^EXIT=[0-9]*$'; then
        wait_for_exit
        return 0
      fi
      sleep "$E2E_POLL"
    done
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end on a key"
  done
}

program_pid() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while [ ! -s "$WORK/program.pid" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the program did not start"
    sleep "$E2E_POLL"
  done
  cat "$WORK/program.pid"
}

# The process of the program itself: a program started through faketime
# runs as its child.
program_process() {
  local pid child
  pid=$(program_pid)
  while [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = faketime ]; do
    child=$(grep -l "^PPid:[[:space:]]*$pid\$" /proc/[0-9]*/status 2>/dev/null | head -n 1 | cut -d/ -f3 || true)
    [ -n "$child" ] || break
    pid=$child
  done
  echo "$pid"
}

# expect_idle MAX_TICKS MESSAGE: the program uses at most MAX_TICKS clock
# ticks of the processor (user and system) in one second.
expect_idle() {
  local pid ticks_before ticks_after
  pid=$(program_process)
  ticks_before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep 1
  ticks_after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  [ $((ticks_after - ticks_before)) -le "$1" ] || fail "$2 ($((ticks_after - ticks_before)) ticks in 1 s)"
}

# The wake-ups of all the threads of process PID so far: their voluntary
# and involuntary context switches.
context_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# expect_no_wakeups MESSAGE: a program that waits wakes up at most once in
# two seconds, all its threads together (anything periodic, even once a
# second, fails).
expect_no_wakeups() {
  local pid before after
  pid=$(program_process)
  sleep 0.3  # the wait begins once what led to it is drawn
  before=$(context_switches "$pid")
  sleep 2
  after=$(context_switches "$pid")
  [ $((after - before)) -le 1 ] || fail "$1 ($((after - before)) wake-ups in 2 s)"
}

# The terminal modes of the pane, read from outside.
pane_tty() { tm display-message -p -t "$E2E_TARGET" '#{pane_tty}'; }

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

# wait_for_file PATTERN WHAT: until a file matching the glob exists.
wait_for_file() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) file
  while :; do
    for file in $1; do
      [ -e "$file" ] && return 0
    done
    [ "$SECONDS" -lt "$deadline" ] || fail "$2"
    sleep "$E2E_POLL"
  done
}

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
