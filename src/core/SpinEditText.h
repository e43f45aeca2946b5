// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a spin box (TSpinEdit) reads its text as a number. Pure and Qt-free so that it
// can be tested exhaustively and fuzzed on its own.

#include <cstdint>
#include <optional>
#include <string_view>

// Reads text as a signed 32-bit integer: leading spaces skipped; then either an
// optional sign and decimal digits within the 32-bit range, or a hexadecimal number
// after "$", "x", "X", "0x" or "0X" (no sign, either case, at most 32 bits; values from
// 80000000 read negative). Anything else, trailing characters included, gives nothing.
std::optional<std::int32_t> ParseSpinEditText(std::string_view text) noexcept;

// What the box's Value reports for its text: the number, or minValue when the text
// does not read as one. Never clamps.
std::int32_t SpinEditTextValue(std::string_view text, std::int32_t minValue) noexcept;
