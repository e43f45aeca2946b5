// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the screen device's answers mean: how many colours it shows at once, and whether it
// works through a colour palette. Each call obtains a screen device of its own and gives
// it back before returning, also when it raises.

#include <cstdint>

// 2 to the power planes x bits per pixel, the bits capped at 24. The product is checked
// (EIntOverflow "Integer overflow" when it leaves the 32-bit range). A product of 31 or
// more gives 2147483647, the largest count there is; a negative one gives 0.
std::int32_t GetColorCount();

// True when the screen's RASTERCAPS answer has RC_PALETTE set.
bool IsPaletteDevice();
