# shellcheck shell=bash
# The programs of the suite: every top-level folder with a main.cpp (its
# manual page is man/NAME.6.in). Sourced by ./run, ./test and the checks;
# CMakeLists.txt finds them the same way.
#
#   suite_programs   the names, one a line, in the order of their folders

SUITE_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

suite_programs() {
  local main
  for main in "$SUITE_TOP"/*/main.cpp; do
    [ -f "$main" ] || continue
    main=${main%/main.cpp}
    printf '%s\n' "${main##*/}"
  done
}
