// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeviceQueries.h"

#include "CheckedMath.h"
#include "DeviceContext.h"

#include <algorithm>
#include <limits>

namespace {

// The screen device for the length of a scope, given back on every way out.
class TScreenDC
{
public:
    TScreenDC() : mDc(GetDC(nullptr)) {}
    ~TScreenDC() { ReleaseDC(nullptr, mDc); }
    TScreenDC(const TScreenDC &) = delete;
    TScreenDC &operator=(const TScreenDC &) = delete;

    std::int32_t Caps(int index) const { return GetDeviceCaps(mDc, index); }

private:
    HDC mDc;
};

} // namespace

std::int32_t GetColorCount()
{
    const TScreenDC screen;
    // Beyond 24 bits a pixel carries alpha or padding, not more colours.
    const std::int32_t bits = std::min(screen.Caps(BITSPIXEL), 24);
    const std::int32_t planes = screen.Caps(PLANES);
    const std::int32_t power = Checked::MulI32(planes, bits);
    if (power < 0)
        return 0;
    if (power >= 31)
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t{1} << power;
}

bool IsPaletteDevice()
{
    const TScreenDC screen;
    return (screen.Caps(RASTERCAPS) & RC_PALETTE) == RC_PALETTE;
}
