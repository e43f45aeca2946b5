// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The true-colour display of the device report's worked example, and the report it gives.

#include "DeviceContext.h"
#include "ScriptedDevices.h"

#include <string>
#include <vector>

// 32 bits per pixel, 1024 x 768, and the raster capabilities 1, 8, 16, 128, 512, 1024,
// 2048, 4096, 8192 and 16384.
inline const TScriptedDevices::TAnswers TrueColour = {
    {BITSPIXEL, 32},
    {PLANES, 1},
    {HORZRES, 1024},
    {VERTRES, 768},
    {COLORRES, 24},
    {NUMRESERVED, 20},
    {SIZEPALETTE, 0},
    {RASTERCAPS, RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                     RC_BIGFONT | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB | RC_OP_DX_OUTPUT},
};

inline const std::vector<std::string> TrueColourReport = {
    "True Color Device; Color Depth = 16777216 Colors; Pixels:  1024 x 768",
    "Actual Color Resolution = 24",
    "Reserved Entries in Palette = 20",
    "Physical Size of Palette = 0",
    "Yes:  Can do standard BLT",
    "No:   Device requires banding support",
    "No:   Device requires scaling support",
    "Yes:  Device can support >64K bitmap",
    "Yes:  has 2.0 output calls",
    "No:   GDI20_STATE",
    "No:   SAVEBITMAP",
    "Yes:  supports DIB to memory",
    "No:   supports a palette",
    "Yes:  supports DIBitsToDevice",
    "Yes:  supports >64K fonts",
    "Yes:  supports StretchBlt",
    "Yes:  supports FloodFill",
    "Yes:  supports StretchDIBits",
    "Yes:  OP_DX_OUTPUT",
    "No:   DEVBITS",
};
