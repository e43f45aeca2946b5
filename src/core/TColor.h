// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// A colour value: red in the lowest byte, then green, then blue, and on top the high
// byte that tells the display how to read the value (0 explicit RGB, 1 palette index,
// 2 palette-relative RGB). Negative values name a system colour (GetSysColor).
using TColor = std::int32_t;
