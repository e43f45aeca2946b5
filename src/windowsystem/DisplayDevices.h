// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The devices of the real display. Each answers from the Qt screen it stands for, at the
// moment it is asked: the screen device from the primary screen, a window's device from
// the screen that window is on. Sizes are in device pixels.
//
// What a device answers:
//   HORZRES, VERTRES  the screen's size in device pixels
//   BITSPIXEL         the screen's depth
//   PLANES            1: Qt draws in packed pixels only; no surface of it is planar
//   RASTERCAPS        what QPainter on a window provides (see DisplayDevices.cpp), plus
//                     RC_PALETTE on a palette display (a depth of 1 to 8)
//   SIZEPALETTE       2 to the depth on a palette display, 0 on a true-colour one
//   NUMRESERVED       0: we reserve no palette entries, and Qt reports none reserved
//   COLORRES          the bits of red, green and blue in a pixel (24 at depth 32, whose
//                     other 8 bits are alpha or padding; the depth itself below that);
//                     24 on a palette display, whose entries we set at 8 bits a channel
//   any other index   0
// A device whose screen has gone away answers 0 to everything.

#include "DeviceContext.h"

#include <QSize>

class QScreen;

// The screen's size in device pixels, exactly, at any scale; empty without a platform
// screen.
QSize DevicePixels(const QScreen &screen);

// Whether a screen works through a palette: a depth of 1 to 8 bits. A depth of 0 means
// Qt does not know it, which is no palette display.
bool IsPaletteScreen(const QScreen *screen);

// The program installs it once at start-up: InstallDeviceSource(&DisplayDeviceSource()).
// Giving a screen device back costs nothing; the devices live as long as the source.
TDeviceSource &DisplayDeviceSource();
