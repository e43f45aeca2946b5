// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayReading.h"

#include "NonDithered.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int HighByteOf(TColor value)
{
    return static_cast<int>(static_cast<std::uint32_t>(value) >> 24);
}

TColor RgbOf(TColor value)
{
    return static_cast<TColor>(static_cast<std::uint32_t>(value) & 0xFFFFFF);
}

int Channel(TColor value, int shift)
{
    return static_cast<int>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
}

TColor RgbFrom(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

} // namespace

TDisplayReading ReadDisplayColor(TColor value, bool paletteDisplay)
{
    using TKind = TDisplayReading::TKind;
    if (value < 0)
        return {TKind::SystemColor, value & 0xFF};
    const TColor rgb = RgbOf(value);
    switch (HighByteOf(value)) {
    case 1: {
        const auto index = static_cast<std::uint32_t>(value) & 0xFFFF;
        return {TKind::Solid,
                index < NonDitheredColors.size() ? NonDitheredColors[index] : NonDitheredColors[0]};
    }
    case 0:
        if (paletteDisplay && !IsStaticColor(rgb))
            return {TKind::Dithered, rgb};
        return {TKind::Solid, rgb};
    case 2:
        return {TKind::Solid, paletteDisplay ? NearestStaticColor(rgb) : rgb};
    default:
        return {TKind::Solid, rgb};
    }
}

TColor SolidColor(TColor value, bool paletteDisplay, TColor (*systemColor)(int element))
{
    const TDisplayReading reading = ReadDisplayColor(value, paletteDisplay);
    switch (reading.Kind) {
    case TDisplayReading::TKind::SystemColor:
        return RgbOf(systemColor(reading.Value));
    case TDisplayReading::TKind::Dithered:
        return NearestStaticColor(reading.Value);
    case TDisplayReading::TKind::Solid:
        break;
    }
    return reading.Value;
}

TColor NearestStaticColor(TColor rgb)
{
    TColor best = NonDitheredColors[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (const TColor entry : NonDitheredColors) {
        const int dr = Channel(entry, 0) - Channel(rgb, 0);
        const int dg = Channel(entry, 8) - Channel(rgb, 8);
        const int db = Channel(entry, 16) - Channel(rgb, 16);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    return best;
}

bool IsStaticColor(TColor rgb)
{
    return std::find(NonDitheredColors.begin(), NonDitheredColors.end(), rgb) !=
           NonDitheredColors.end();
}

TDitherPattern DitherPattern(TColor rgb)
{
    static constexpr int Bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    TDitherPattern pattern{};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int shift = (Bayer[y][x] - 8) * 8; // -64 .. +56
            const TColor shifted = RgbFrom(std::clamp(Channel(rgb, 0) + shift, 0, 255),
                                           std::clamp(Channel(rgb, 8) + shift, 0, 255),
                                           std::clamp(Channel(rgb, 16) + shift, 0, 255));
            pattern[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                NearestStaticColor(shifted);
        }
    }
    return pattern;
}
