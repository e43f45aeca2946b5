// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The report on the display device written when the main window is created: a summary
// line, three lines of palette figures and a yes-or-no line for each raster capability.

#include "DeviceContext.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TRasterCapability
{
    std::int32_t Flag;            // one bit of the RASTERCAPS answer
    std::string_view Description; // what the report prints after "Yes:  " or "No:   "
};

inline constexpr std::array<TRasterCapability, 16> RasterCapabilities{{
    {RC_BITBLT, "Can do standard BLT"},
    {RC_BANDING, "Device requires banding support"},
    {RC_SCALING, "Device requires scaling support"},
    {RC_BITMAP64, "Device can support >64K bitmap"},
    {RC_GDI20_OUTPUT, "has 2.0 output calls"},
    {RC_GDI20_STATE, "GDI20_STATE"},
    {RC_SAVEBITMAP, "SAVEBITMAP"},
    {RC_DI_BITMAP, "supports DIB to memory"},
    {RC_PALETTE, "supports a palette"},
    {RC_DIBTODEV, "supports DIBitsToDevice"},
    {RC_BIGFONT, "supports >64K fonts"},
    {RC_STRETCHBLT, "supports StretchBlt"},
    {RC_FLOODFILL, "supports FloodFill"},
    {RC_STRETCHDIB, "supports StretchDIBits"},
    {RC_OP_DX_OUTPUT, "OP_DX_OUTPUT"},
    {RC_DEVBITS, "DEVBITS"},
}};

// Writes the report line by line through addLine, each line the moment it is complete.
// The kind of device and the colour count come from the screen device; every other figure
// from the window's device, which windowDevice() is asked for anew before each query and
// which is never given back here. An error ends the report where it arises: the lines
// already added stay added, and the error travels on.
void WriteDeviceReport(const std::function<HDC()> &windowDevice,
                       const std::function<void(const std::string &)> &addLine);
