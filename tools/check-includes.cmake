# The include check of one target's files, run by the build before the
# target (CMakeLists.txt, add_include_checks): a file may include, with
# quotes and by its path from the tree's root, the headers of its own target
# and of the targets it links, directly or through another; nothing else of
# the tree. RULES names each target's files and what it links, and the
# target of every file; STAMP is touched when every include is allowed.
# Usage: cmake -DSOURCE_DIR=... -DRULES=... -DCHECKED=... -DSTAMP=... -P check-includes.cmake
cmake_minimum_required(VERSION 3.20)
include(${RULES})

set(refused 0)
foreach(file ${files_${CHECKED}})
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(problem "")
    if(DEFINED "owner_${header}")
      set(owner "${owner_${header}}")
      if(NOT owner STREQUAL CHECKED AND NOT owner IN_LIST links_${CHECKED})
        set(problem "a header of ${owner}, which ${CHECKED} does not link, directly or through another")
      endif()
    elseif(EXISTS ${SOURCE_DIR}/${header})
      set(problem "a file of no target")
    elseif(EXISTS ${SOURCE_DIR}/${folder}/${header})
      set(problem "by its path from the file's own folder, where a header is named by its path from the tree's root")
    endif()
    if(problem)
      math(EXPR refused "${refused} + 1")
      set(allowed ${CHECKED} ${links_${CHECKED}})
      list(JOIN allowed ", " allowed)
      message(NOTICE "${file} (of ${CHECKED}) includes \"${header}\", ${problem}; ${CHECKED} may include "
                     "the headers of ${allowed}")
    endif()
  endforeach()
endforeach()

if(refused GREATER 0)
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "${CHECKED}: ${refused} include(s) refused (above): a target includes only the headers "
                      "of its own and of the targets it links, as HACKING.md's layout says")
endif()
file(TOUCH ${STAMP})
