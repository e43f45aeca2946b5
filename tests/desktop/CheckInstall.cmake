# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch prefix and checks that every desktop file lands where
# desktops look for it, with each PNG icon in the folder of its own size, and the manual
# page, copyright and changelog where Debian keeps them.
include(${CMAKE_CURRENT_LIST_DIR}/InstallToStage.cmake)

set(expected
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man1/huevane.1.gz
    share/doc/huevane/copyright
    share/doc/huevane/changelog.gz)
if(WITH_PROGRAM)
  list(APPEND expected bin/huevane)
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE}/${path}")
    message(SEND_ERROR "not installed: ${path}")
  endif()
endforeach()

foreach(size 16 32 48 64 128 256)
  set(png "${STAGE}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${png}")
    message(SEND_ERROR "not installed: ${png}")
    continue()
  endif()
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
