// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The 20 items of the non-dithered colour list and their colours, in the list's order,
// written out here so that the tests do not take them from the program's own table.

#include <array>
#include <cstdint>

struct TExpectedListItem
{
    const char *text;
    std::uint32_t colour;
};

inline constexpr std::array<TExpectedListItem, 20> ExpectedListItems = {{
    {"Black", 0x00000000},       {"Maroon", 0x00000080},     {"Dark Green", 0x00008000},
    {"Dark Yellow", 0x00008080}, {"Navy", 0x00800000},       {"Dark Magenta", 0x00800080},
    {"Dark Cyan", 0x00808000},   {"Light Gray", 0x00C0C0C0}, {"Money Green", 0x00C0DCC0},
    {"Sky Blue", 0x00F0CAA6},    {"Cream", 0x00F0FBFF},      {"Medium Gray", 0x00A4A0A0},
    {"Dark Gray", 0x00808080},   {"Red", 0x000000FF},        {"Green", 0x0000FF00},
    {"Yellow", 0x0000FFFF},      {"Blue", 0x00FF0000},       {"Magenta", 0x00FF00FF},
    {"Cyan", 0x00FFFF00},        {"White", 0x00FFFFFF},
}};
