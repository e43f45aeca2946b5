// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Checked integer arithmetic. All of the program's own integer arithmetic goes through
// these, so that a value out of range or an overflow arrives as ERangeError or
// EIntOverflow and never as silent wrap-around or undefined behaviour.

#include "Exceptions.h"

#include <cstdint>
#include <limits>

namespace Checked {

// A value that must lie in lo..hi (an index, a channel byte).
inline std::int64_t InRange(std::int64_t value, std::int64_t lo, std::int64_t hi)
{
    if (value < lo || value > hi)
        throw ERangeError();
    return value;
}

// An unsigned 32-bit value stored into a signed 32-bit one.
inline std::int32_t ToInt32(std::uint32_t value)
{
    if (value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        throw ERangeError();
    return static_cast<std::int32_t>(value);
}

// Unsigned 32-bit addition; a carry out of 32 bits is an overflow.
inline std::uint32_t AddU32(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t sum = a + b;
    if (sum < a)
        throw EIntOverflow();
    return sum;
}

// Signed 32-bit multiplication; a product that does not fit is an overflow.
inline std::int32_t MulI32(std::int32_t a, std::int32_t b)
{
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    if (product < std::numeric_limits<std::int32_t>::min() ||
        product > std::numeric_limits<std::int32_t>::max())
        throw EIntOverflow();
    return static_cast<std::int32_t>(product);
}

} // namespace Checked
