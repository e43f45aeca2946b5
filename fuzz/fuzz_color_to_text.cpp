// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes ColorToText. The first four bytes of the input are the colour value. The text
// must be the name of the first table row with that value or, when no row has it, "$" and
// eight upper-case hexadecimal digits that read back as the value.

#include "ColorNames.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(TColor value, const std::string &text, const char *what)
{
    std::fprintf(stderr, "ColorToText(0x%08X) gave \"%s\": %s\n", static_cast<std::uint32_t>(value),
                 text.c_str(), what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    const auto value = static_cast<TColor>(bits);
    const std::string text = ColorToText(value);

    for (const TIdentMapEntry &entry : ColorIdentTable) {
        if (entry.Value == value) {
            if (text != entry.Name)
                fail(value, text, "not the first name of the value");
            return 0;
        }
    }

    if (text.size() != 9 || text[0] != '$')
        fail(value, text, "not \"$\" and eight digits");
    std::uint32_t read = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            fail(value, text, "not an upper-case hexadecimal digit");
        read = read * 16 + static_cast<std::uint32_t>(digit);
    }
    if (read != bits)
        fail(value, text, "digits do not read back as the value");
    return 0;
}
