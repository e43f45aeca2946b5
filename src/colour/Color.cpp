// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Color.h"

#include "CheckedMath.h"

TColor ComposeColor(int red, int green, int blue, std::int32_t highByte)
{
    const auto r = static_cast<std::uint32_t>(Checked::InRange(red, 0, 255));
    const auto g = static_cast<std::uint32_t>(Checked::InRange(green, 0, 255));
    const auto b = static_cast<std::uint32_t>(Checked::InRange(blue, 0, 255));
    const std::uint32_t rgb = r + 256u * g + 65536u * b;
    // Shifting within 32 bits drops every bit of the input above its lowest 8.
    const std::uint32_t top = static_cast<std::uint32_t>(highByte) << 24;
    // The terms share no bit, so the checked addition never carries; a sum above the
    // largest TColor (bit 7 of the high byte set) is the range error.
    return Checked::ToInt32(Checked::AddU32(rgb, top));
}

namespace {

int ByteOf(TColor value, int shift)
{
    if (value < 0)
        throw ERangeError();
    return (value >> shift) & 0xFF;
}

} // namespace

int RedOf(TColor value)
{
    return ByteOf(value, 0);
}

int GreenOf(TColor value)
{
    return ByteOf(value, 8);
}

int BlueOf(TColor value)
{
    return ByteOf(value, 16);
}
