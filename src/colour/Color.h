// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Composing a colour value from its channels and high byte, and reading the channels
// back. TColor.h says how a value is laid out.

#include "TColor.h"

#include <cstdint>

// Composes red + 256 * green + 65536 * blue with the lowest 8 bits of highByte on top.
// Raises ERangeError when a channel lies outside 0..255 or when bit 7 of highByte is set
// (the value would not fit a TColor).
TColor ComposeColor(int red, int green, int blue, std::int32_t highByte);

// The channel bytes of a value. Raise ERangeError for a negative value.
int RedOf(TColor value);
int GreenOf(TColor value);
int BlueOf(TColor value);
