#!/usr/bin/env bash
# A drawings file saved as UTF-16 text (with its byte-order mark or without
# it, in either byte order) gives the same run as the same text saved as
# plain bytes, and
# a note says how it was read: on row 25 in a terminal, on standard error in
# plain mode, once for the three tables DORVAN loads.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
need_program dorvan
need_command iconv

EXAMPLES="$(cd "$(dirname "$0")/../../examples" && pwd)"
NOTE=" Reading the file data3 as UTF-16 text"

# utf16 ENCODING MARK: the example file as UTF-16 with the mark given in
# hexadecimal escapes.
utf16() {
  printf "$2"
  iconv -f UTF-8 -t "$1" <"$EXAMPLES/data3"
}

cd "$WORK"
cp "$EXAMPLES/data3" data3
"$BUILD_DIR/dorvan" <"$EXAMPLES/dorvan.answers" >plain.txt 2>plain.err || fail "the plain file did not run"
grep -q -F " READY !" plain.txt || fail "no READY ! with the plain file"
[ ! -s plain.err ] || fail "a note with the plain file: $(cat plain.err)"

for encoding in UTF-16LE UTF-16BE "UTF-16LE no-mark" "UTF-16BE no-mark"; do
  step "plain mode, $encoding: the same lines, one note"
  mark='\377\376'
  [ "${encoding% no-mark}" = UTF-16BE ] && mark='\376\377'
  [ "$encoding" = "${encoding% no-mark}" ] || mark=''
  utf16 "${encoding% no-mark}" "$mark" >data3
  "$BUILD_DIR/dorvan" <"$EXAMPLES/dorvan.answers" >wide.txt 2>wide.err || fail "the UTF-16 file did not run"
  cmp -s plain.txt wide.txt || fail "other lines than with the plain file: $(diff plain.txt wide.txt | head -5)"
  [ "$(cat wide.err)" = "$NOTE" ] || fail "standard error is \"$(cat wide.err)\""
done

step "in a terminal: the same combinations and the note on row 25"
utf16 UTF-16LE '\377\376' >data3
e2e_start -t xterm-256color -- "$BUILD_DIR/dorvan"
wait_for "$DORVAN_DATA_QUESTION"
send_keys y
dorvan_answer_questions 300 80 5 35 10 1 150 150
# (A short note: looked for at once.)
wait_for_row 25 "$NOTE"
wait_for " READY !"
wait_for "$NARROW_BOX_BOTTOM"
# The last combinations on the screen are the last of the plain run.
last_shown=$(pane | grep -E '^ [0-9]  [0-9]  [0-9]  \( [0-9]+ \)$' | tail -n 3)
last_plain=$(grep -E '^ [0-9]  [0-9]  [0-9]  \( [0-9]+ \)$' plain.txt | tail -n 3)
[ -n "$last_shown" ] && [ "$last_shown" = "$last_plain" ] ||
  fail "the screen ends with \"$last_shown\", the plain run with \"$last_plain\""
end_with_n
