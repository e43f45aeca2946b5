// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The colour values that have a name, with their names, in the order they are looked up,
// written out here so that the tests do not take them from the program's own table.

#include <array>
#include <cstdint>

struct TExpectedColourName
{
    std::uint32_t value;
    const char *name;
};

inline constexpr std::array<TExpectedColourName, 42> ExpectedColourNames = {{
    {0x00000000, "clBlack"},         {0x00000080, "clMaroon"},
    {0x00008000, "clGreen"},         {0x00008080, "clOlive"},
    {0x00800000, "clNavy"},          {0x00800080, "clPurple"},
    {0x00808000, "clTeal"},          {0x00808080, "clGray"},
    {0x00C0C0C0, "clSilver"},        {0x000000FF, "clRed"},
    {0x0000FF00, "clLime"},          {0x0000FFFF, "clYellow"},
    {0x00FF0000, "clBlue"},          {0x00FF00FF, "clFuchsia"},
    {0x00FFFF00, "clAqua"},          {0x00FFFFFF, "clWhite"},
    {0x80000000, "clScrollBar"},     {0x80000001, "clBackground"},
    {0x80000002, "clActiveCaption"}, {0x80000003, "clInactiveCaption"},
    {0x80000004, "clMenu"},          {0x80000005, "clWindow"},
    {0x80000006, "clWindowFrame"},   {0x80000007, "clMenuText"},
    {0x80000008, "clWindowText"},    {0x80000009, "clCaptionText"},
    {0x8000000A, "clActiveBorder"},  {0x8000000B, "clInactiveBorder"},
    {0x8000000C, "clAppWorkSpace"},  {0x8000000D, "clHighlight"},
    {0x8000000E, "clHighlightText"}, {0x8000000F, "clBtnFace"},
    {0x80000010, "clBtnShadow"},     {0x80000011, "clGrayText"},
    {0x80000012, "clBtnText"},       {0x80000013, "clInactiveCaptionText"},
    {0x80000014, "clBtnHighlight"},  {0x80000015, "cl3DDkShadow"},
    {0x80000016, "cl3DLight"},       {0x80000017, "clInfoText"},
    {0x80000018, "clInfoBk"},        {0x1FFFFFFF, "clNone"},
}};
