# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The platform folder's Qt-free core (huevane_platform_core), on its own so that the fuzz
# build, which has no Qt, can include it without the rest of the folder.
add_library(huevane_platform_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Exceptions.h
  ${CMAKE_CURRENT_LIST_DIR}/CheckedMath.h
  ${CMAKE_CURRENT_LIST_DIR}/DeviceContext.h ${CMAKE_CURRENT_LIST_DIR}/DeviceContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpinEditText.h ${CMAKE_CURRENT_LIST_DIR}/SpinEditText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TColor.h
)
target_include_directories(huevane_platform_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
