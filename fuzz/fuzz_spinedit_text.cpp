// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the high-byte box's text reader. Any text must read without a crash, agree with
// a slow reading built on the C library's strtoll/strtoull, and read back the same value
// from the number's own decimal and hexadecimal texts.

#include "SpinEditText.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(std::string_view text, const char *what)
{
    std::fprintf(stderr, "reader disagrees (%s) on %zu bytes:", what, text.size());
    for (const char c : text)
        std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

bool allOf(std::string_view text, int (*is)(int))
{
    for (const char c : text) {
        if (!is(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

int isDecimalDigit(int c)
{
    return c >= '0' && c <= '9';
}

int isHexDigit(int c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The same rules as the reader, step by step, with the conversion left to the C library.
std::optional<std::int32_t> referenceReading(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);

    std::size_t hexPrefix = 0;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X')
        hexPrefix = 1;
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        hexPrefix = 2;
    if (hexPrefix > 0) {
        const std::string_view digits = text.substr(hexPrefix);
        if (digits.empty() || !allOf(digits, isHexDigit))
            return std::nullopt;
        const std::string copy(digits);
        errno = 0;
        const unsigned long long value = std::strtoull(copy.c_str(), nullptr, 16);
        if (errno == ERANGE || value > 0xFFFFFFFFull)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    const std::string_view unsignedPart =
        (text[0] == '+' || text[0] == '-') ? text.substr(1) : text;
    if (unsignedPart.empty() || !allOf(unsignedPart, isDecimalDigit))
        return std::nullopt;
    const std::string copy(text);
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> value = ParseSpinEditText(text);

    if (value != referenceReading(text))
        fail(text, "reference reading");
    if (SpinEditTextValue(text, -7) != value.value_or(-7))
        fail(text, "value for unreadable text");

    if (value) {
        if (ParseSpinEditText(std::to_string(*value)) != value)
            fail(text, "decimal round trip");
        char hex[12];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<std::uint32_t>(*value));
        if (ParseSpinEditText(hex) != value)
            fail(text, "hexadecimal round trip");
    }
    return 0;
}
