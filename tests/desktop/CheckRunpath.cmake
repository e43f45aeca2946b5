# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program searches for libraries only where the system does. The installed binary
# carries no RPATH or RUNPATH at all; the build-tree binary at most absolute directories,
# because an empty entry (CMake's padding looks like "::::") or a relative one is looked up
# from the current directory, where any file named like a Qt library would be loaded.
#   cmake -DREADELF=readelf -DPROGRAM=<build-tree binary> -DBUILD_DIR=<build tree>
#         -DSTAGE=<scratch prefix> -P CheckRunpath.cmake

# Sets out to the search path of binary's RPATH and RUNPATH tags (entries joined with
# ":"), and found to whether it has either tag.
function(search_path binary out found)
  execute_process(COMMAND "${READELF}" -d "${binary}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE dynamic ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf -d ${binary} failed: ${error}")
  endif()
  # readelf prints e.g. " 0x...1d (RUNPATH)  Library runpath: [$ORIGIN:$ORIGIN/../lib]"
  string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" tags "${dynamic}")
  set(paths "")
  foreach(tag IN LISTS tags)
    string(REGEX REPLACE "^[^[]*\\[(.*)\\][^]]*$" "\\1" path "${tag}")
    list(APPEND paths "${path}")
  endforeach()
  list(JOIN paths ":" joined)
  set(${out} "${joined}" PARENT_SCOPE)
  if(tags)
    set(${found} TRUE PARENT_SCOPE)
  else()
    set(${found} FALSE PARENT_SCOPE)
  endif()
endfunction()

search_path("${PROGRAM}" path found)
if(found)
  message(STATUS "build tree: ${PROGRAM} searches \"${path}\"")
  # Leading, trailing or doubled colons, or nothing at all, are empty entries.
  if(path MATCHES "^$|^:|::|:$")
    message(SEND_ERROR "${PROGRAM} has an empty search-path entry (the current directory): "
                       "\"${path}\"")
  endif()
  string(REPLACE ":" ";" entries "${path}")
  foreach(entry IN LISTS entries)
    if(NOT entry STREQUAL "" AND NOT entry MATCHES "^/")
      message(SEND_ERROR "${PROGRAM}: search-path entry \"${entry}\" is not absolute")
    endif()
  endforeach()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/InstallToStage.cmake)
search_path("${STAGE}/bin/huevane" path found)
if(found)
  message(SEND_ERROR "the installed program has a library search path: \"${path}\"")
endif()
file(REMOVE_RECURSE "${STAGE}")
