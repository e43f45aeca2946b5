// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The 20 items of the non-dithered colour list, their colours and the names the window
// shows for them, in the list's order, written out here so that the tests do not take
// them from the program's own table.

#include <array>
#include <cstdint>

struct TExpectedListItem
{
    const char *text;
    std::uint32_t colour;
    const char *name; // what the window names the colour
};

inline constexpr std::array<TExpectedListItem, 20> ExpectedListItems = {{
    {"Black", 0x00000000, "clBlack"},         {"Maroon", 0x00000080, "clMaroon"},
    {"Dark Green", 0x00008000, "clGreen"},    {"Dark Yellow", 0x00008080, "clOlive"},
    {"Navy", 0x00800000, "clNavy"},           {"Dark Magenta", 0x00800080, "clPurple"},
    {"Dark Cyan", 0x00808000, "clTeal"},      {"Light Gray", 0x00C0C0C0, "clSilver"},
    {"Money Green", 0x00C0DCC0, "$00C0DCC0"}, {"Sky Blue", 0x00F0CAA6, "$00F0CAA6"},
    {"Cream", 0x00F0FBFF, "$00F0FBFF"},       {"Medium Gray", 0x00A4A0A0, "$00A4A0A0"},
    {"Dark Gray", 0x00808080, "clGray"},      {"Red", 0x000000FF, "clRed"},
    {"Green", 0x0000FF00, "clLime"},          {"Yellow", 0x0000FFFF, "clYellow"},
    {"Blue", 0x00FF0000, "clBlue"},           {"Magenta", 0x00FF00FF, "clFuchsia"},
    {"Cyan", 0x00FFFF00, "clAqua"},           {"White", 0x00FFFFFF, "clWhite"},
}};
