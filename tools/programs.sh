# shellcheck shell=bash
# The programs of the suite: every top-level folder with a main.cpp (its
# manual page is man/NAME.6.in), and how many jobs their builds and tests
# run at once. Sourced by ./run, ./test and the checks; CMakeLists.txt
# finds the programs the same way.
#
#   suite_programs   the names, one a line, in the order of their folders
#   suite_jobs       how many jobs a build or a test run starts at once: as
#                    many as cores, at most 8

SUITE_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

suite_programs() {
  local main
  for main in "$SUITE_TOP"/*/main.cpp; do
    [ -f "$main" ] || continue
    main=${main%/main.cpp}
    printf '%s\n' "${main##*/}"
  done
}

suite_jobs() {
  local jobs
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  echo "$jobs"
}
