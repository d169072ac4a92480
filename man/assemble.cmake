# Assembles one manual page from its template (man/PROGRAM.6.in):
#   - each line `.\" include NAME` is replaced by man/shared/NAME.roff, the
#     sections the four pages share;
#   - each line `.\" define NAME TEXT` gives @NAME@ its text for this page
#     and is dropped;
#   - @PROGRAM@ (TAMBER), @COMMAND@ (tamber), @MODULE@ (the name as the
#     fatal error report pads it), @VERSION@ (the project's), @DATE@ (of
#     the latest entry of debian/changelog) and @EXAMPLES@ (the folder the
#     examples are installed in, EXAMPLES_DIR, its hyphens as roff writes
#     them) are filled in everywhere.
# Usage: cmake -DTEMPLATE=... -DSHARED_DIR=... -DCHANGELOG=... -DVERSION=...
#              -DEXAMPLES_DIR=... -DOUTPUT=... -P assemble.cmake
foreach(variable TEMPLATE SHARED_DIR CHANGELOG VERSION EXAMPLES_DIR OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "assemble.cmake: ${variable} is not given")
  endif()
endforeach()

get_filename_component(COMMAND "${TEMPLATE}" NAME)
string(REGEX REPLACE "\\.6\\.in$" "" COMMAND "${COMMAND}")
string(TOUPPER "${COMMAND}" PROGRAM)
set(MODULE "${PROGRAM}")
string(LENGTH "${MODULE}" length)
while(length LESS 8)
  string(APPEND MODULE " ")
  math(EXPR length "${length} + 1")
endwhile()

# The date of the latest changelog entry, as in " -- Name <mail>  Thu, 24 Dec 2026 12:00:00 +0000".
file(STRINGS "${CHANGELOG}" trailer REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${CHANGELOG}: no date in the latest entry")
endif()
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "${CHANGELOG}: no month ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month "0${month}")
endif()
if(day LESS 10)
  set(day "0${day}")
endif()
set(DATE "${year}-${month}-${day}")

string(REPLACE "-" "\\-" EXAMPLES "${EXAMPLES_DIR}")

file(READ "${TEMPLATE}" page)

# Shared sections (they may define nothing and include nothing themselves).
while(page MATCHES "(^|\n)(\\.\\\\\" include ([a-z0-9-]+)\n)")
  set(line "${CMAKE_MATCH_2}")
  set(fragment "${SHARED_DIR}/${CMAKE_MATCH_3}.roff")
  if(NOT EXISTS "${fragment}")
    message(FATAL_ERROR "${TEMPLATE}: no shared section ${fragment}")
  endif()
  file(READ "${fragment}" text)
  string(REPLACE "${line}" "${text}" page "${page}")
endwhile()

# The page's own values.
while(page MATCHES "(^|\n)(\\.\\\\\" define ([A-Z_]+) ?([^\n]*)\n)")
  set(line "${CMAKE_MATCH_2}")
  set(${CMAKE_MATCH_3} "${CMAKE_MATCH_4}")
  string(REPLACE "${line}" "" page "${page}")
endwhile()

# Every placeholder must have a value: a forgotten define is an error, not
# an empty place in the page.
string(REGEX MATCHALL "@[A-Z_]+@" placeholders "${page}")
foreach(placeholder IN LISTS placeholders)
  string(REPLACE "@" "" name "${placeholder}")
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${TEMPLATE}: nothing defines ${placeholder}")
  endif()
endforeach()

string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${OUTPUT}.new" "${page}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
