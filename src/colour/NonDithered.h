// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The 20 static colours of a 256-colour display, which it shows without dithering:
// palette entries 0 to 9 and 246 to 255. Row i is item i of the non-dithered list, so
// colours and item texts live in one table and cannot drift apart.

#include "Color.h"

#include <array>
#include <cstddef>
#include <string_view>

struct TNonDitheredColor
{
    std::string_view ItemText;
    TColor Value;
};

inline constexpr std::size_t NonDitheredCount = 20;

extern const std::array<TNonDitheredColor, NonDitheredCount> NonDitheredTable;

// The colours alone, in row order.
extern const std::array<TColor, NonDitheredCount> NonDitheredColors;
