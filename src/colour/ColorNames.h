// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The text that names a colour value: its identifier where it has one ("clWhite"),
// otherwise "$" and its eight upper-case hexadecimal digits ("$000080FF").

#include "Color.h"

#include <array>
#include <string>
#include <string_view>

struct TIdentMapEntry
{
    TColor Value;
    std::string_view Name;
};

extern const std::array<TIdentMapEntry, 42> ColorIdentTable;

std::string ColorToText(TColor value);
