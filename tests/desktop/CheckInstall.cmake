# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch prefix and checks that every file the build says it
# installs (installed-files.txt, written by data/CMakeLists.txt) is there, the program
# included when the build has it, and that each PNG icon is as large as the folder of its
# own size says.
include(${CMAKE_CURRENT_LIST_DIR}/InstallToStage.cmake)

file(STRINGS "${BUILD_DIR}/installed-files.txt" expected)
list(LENGTH expected count)
if(count LESS 10)
  message(SEND_ERROR "${BUILD_DIR}/installed-files.txt lists only ${count} files")
endif()
list(FIND expected bin/huevane program)
if(WITH_PROGRAM AND program EQUAL -1)
  message(SEND_ERROR "installed-files.txt does not list the program")
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE}/${path}")
    message(SEND_ERROR "not installed: ${path}")
    continue()
  endif()
  if(NOT path MATCHES "/([0-9]+)x([0-9]+)/apps/[^/]+\\.png$")
    continue()
  endif()
  set(size ${CMAKE_MATCH_1})
  set(png "${STAGE}/${path}")
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  file(READ "${png}" header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 width)
  string(SUBSTRING "${header}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(SEND_ERROR "${png} is ${width}x${height}, not ${size}x${size}")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
