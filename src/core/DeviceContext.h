// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The display devices the program asks about themselves. A device answers capability
// queries by index with a signed 32-bit integer. Devices come from the installed device
// source: the real display in the program, a scripted one in tests.
// Nothing here needs Qt, so the display report can be built and tested without it.
//
// There are two kinds of device:
// - the screen device: GetDC(nullptr) obtains it, ReleaseDC(nullptr, dc) gives it back;
// - a window's device: GetWindowDevice obtains it, and the caller never gives it back;
//   the source keeps it for as long as it lives.

#include <cstddef>
#include <cstdint>

// The capability indices.
inline constexpr int HORZRES = 8;       // width of the display in pixels
inline constexpr int VERTRES = 10;      // height of the display in pixels
inline constexpr int BITSPIXEL = 12;    // colour bits per pixel
inline constexpr int PLANES = 14;       // colour planes
inline constexpr int RASTERCAPS = 38;   // the RC_* bits below
inline constexpr int SIZEPALETTE = 104; // entries in the system palette
inline constexpr int NUMRESERVED = 106; // reserved entries in the system palette
inline constexpr int COLORRES = 108;    // actual colour resolution in bits per pixel

// The RASTERCAPS bits.
inline constexpr std::int32_t RC_BITBLT = 0x0001;   // can copy blocks of pixels
inline constexpr std::int32_t RC_BANDING = 0x0002;  // needs its output in bands
inline constexpr std::int32_t RC_SCALING = 0x0004;  // needs its output scaled
inline constexpr std::int32_t RC_BITMAP64 = 0x0008; // takes bitmaps over 64 KB
inline constexpr std::int32_t RC_GDI20_OUTPUT = 0x0010;
inline constexpr std::int32_t RC_GDI20_STATE = 0x0020;
inline constexpr std::int32_t RC_SAVEBITMAP = 0x0040;
inline constexpr std::int32_t RC_DI_BITMAP = 0x0080;  // device-independent bitmaps to memory
inline constexpr std::int32_t RC_PALETTE = 0x0100;    // works through a colour palette
inline constexpr std::int32_t RC_DIBTODEV = 0x0200;   // device-independent bitmaps to the device
inline constexpr std::int32_t RC_BIGFONT = 0x0400;    // fonts over 64 KB
inline constexpr std::int32_t RC_STRETCHBLT = 0x0800; // scales blocks of pixels while copying
inline constexpr std::int32_t RC_FLOODFILL = 0x1000;  // fills an area bounded by a colour
inline constexpr std::int32_t RC_STRETCHDIB = 0x2000; // scales device-independent bitmaps
inline constexpr std::int32_t RC_OP_DX_OUTPUT = 0x4000;
inline constexpr std::int32_t RC_DEVBITS = 0x8000;

// A device as its source made it. Everyone else holds only the handle and reaches the
// device through GetDeviceCaps.
class TDeviceContext
{
    friend std::int32_t GetDeviceCaps(const TDeviceContext *dc, int index);

protected:
    TDeviceContext() = default;
    TDeviceContext(const TDeviceContext &) = delete;
    TDeviceContext &operator=(const TDeviceContext &) = delete;
    ~TDeviceContext() = default; // handles never own their device

private:
    // The answer for index; 0 for an index the device does not know.
    virtual std::int32_t Caps(int index) const = 0;
};

using HDC = TDeviceContext *;

// The native window's identifier, as the window system numbers it.
using TWindowId = std::uintptr_t;

// Where devices come from.
class TDeviceSource
{
public:
    virtual ~TDeviceSource() = default;

    // The screen device; nullptr when there is none.
    virtual HDC ObtainScreenDevice() = 0;
    virtual void ReleaseScreenDevice(HDC dc) noexcept = 0;
    // The device of the window's client area; nullptr when it cannot be obtained.
    virtual HDC ObtainWindowDevice(TWindowId window) = 0;
};

// The source that answers from now on; nullptr puts back the built-in one, which has no
// devices at all. Returns the source it replaces (nullptr for the built-in one).
TDeviceSource *InstallDeviceSource(TDeviceSource *source) noexcept;

// Installs a source for the life of the scope and then puts back the one before.
class TDeviceSourceScope
{
public:
    explicit TDeviceSourceScope(TDeviceSource &source) : mPrevious(InstallDeviceSource(&source)) {}
    ~TDeviceSourceScope() { InstallDeviceSource(mPrevious); }
    TDeviceSourceScope(const TDeviceSourceScope &) = delete;
    TDeviceSourceScope &operator=(const TDeviceSourceScope &) = delete;

private:
    TDeviceSource *mPrevious;
};

// The screen device, from the installed source. The result may be nullptr; queries of a
// null device answer 0.
HDC GetDC(std::nullptr_t);
void ReleaseDC(std::nullptr_t, HDC dc) noexcept;

// The device's answer for index; 0 for a null device or an index it does not know.
std::int32_t GetDeviceCaps(const TDeviceContext *dc, int index);

// The window's device, obtained anew from the installed source on every call. Raises
// EOutOfResources("Error creating window device context") when it cannot be obtained.
HDC GetWindowDevice(TWindowId window);
