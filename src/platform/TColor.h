// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// A colour value as the display reads it: red, green, blue from the lowest byte up, and
// the high byte on top. Negative values refer to a system colour (GetSysColor).
using TColor = std::int32_t;
