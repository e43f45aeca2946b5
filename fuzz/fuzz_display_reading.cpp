// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes ReadDisplayColor and the dither. The first four bytes of the input are the colour
// value, bit 0 of the fifth says whether the display has a palette. The reading must follow
// the high-byte rules, and on a palette display everything solid or dithered must be made
// of static colours.

#include "DisplayReading.h"
#include "NonDithered.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(std::uint32_t value, bool palette, const char *what)
{
    std::fprintf(stderr, "ReadDisplayColor(0x%08X, %s): %s\n", value,
                 palette ? "palette" : "true colour", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    const bool palette = size > sizeof bits && (data[sizeof bits] & 1) != 0;
    const auto value = static_cast<TColor>(bits);
    const TColor rgb = static_cast<TColor>(bits & 0xFFFFFF);
    const std::uint32_t highByte = bits >> 24;
    const TDisplayReading reading = ReadDisplayColor(value, palette);
    using TKind = TDisplayReading::TKind;

    if (value < 0) {
        if (reading.Kind != TKind::SystemColor || reading.Value != (value & 0xFF))
            fail(bits, palette, "not the system colour of the low byte");
        return 0;
    }
    if (reading.Kind == TKind::SystemColor)
        fail(bits, palette, "a system colour for a value that is not negative");
    if (static_cast<std::uint32_t>(reading.Value) >> 24 != 0)
        fail(bits, palette, "a high byte in what is painted");

    if (reading.Kind == TKind::Dithered) {
        if (!palette || highByte != 0 || IsStaticColor(rgb) || reading.Value != rgb)
            fail(bits, palette, "dithered where the rules paint solid");
        for (const auto &row : DitherPattern(rgb)) {
            for (const TColor cell : row) {
                if (!IsStaticColor(cell))
                    fail(bits, palette, "a dither cell that is not a static colour");
            }
        }
        return 0;
    }

    TColor expected = rgb;
    if (highByte == 1) {
        const std::uint32_t index = bits & 0xFFFF;
        expected = NonDitheredColors[index < NonDitheredColors.size() ? index : 0];
    } else if (highByte == 0 && palette) {
        if (!IsStaticColor(rgb))
            fail(bits, palette, "solid where the rules dither");
    } else if (highByte == 2 && palette) {
        expected = NearestStaticColor(rgb);
    }
    if (reading.Value != expected)
        fail(bits, palette, "not the colour the high byte asks for");
    return 0;
}
