// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window system as the rest of the program sees it: whether the program can start on
// its display, the display's devices and its screens' figures, and where a window goes on
// its screen. Behind it: the X server and the Wayland compositor, asked where Qt keeps
// what they know to itself.

#include "DeviceContext.h"

#include <QMargins>
#include <QSize>

class QScreen;
class QWindow;

// The platform ---------------------------------------------------------------------------

// The window systems whose own figures the program reads.
enum class TPlatform
{
    X11,
    Wayland,
    Other
};

// The window system the program runs on: the platform Qt started. Before the application
// object exists, the one Qt will try, and Wayland wherever Qt may try it at all.
TPlatform CurrentPlatform();

// Start-up ------------------------------------------------------------------------------

// Whether the program can start on the display it is given, and if not, why, in one line.
// Qt reports a display it cannot open as a fatal error, which aborts. While the application
// object comes up, Qt's messages (and the Wayland library's) are held back, and what the
// libraries below Qt write straight to stderr is kept: a fatal one ends the process with one
// line on stderr naming what could not be reached or loaded, and exit code 1; so does a
// platform that comes up with no screen, or a compositor with no shell to show a window in.
// Once start-up has succeeded, the held messages go on to the handler that was in place
// before, in their order, as if they had never been held (the libraries' output first).
// From then on, the display going away while the program runs is said once, exit code 1.
class TStartupCheck
{
public:
    // Before the application object is created. `program` begins the line written.
    explicit TStartupCheck(const char *program);
    // Lets the messages through again, as Passed() does, if it has not been asked.
    ~TStartupCheck();
    TStartupCheck(const TStartupCheck &) = delete;
    TStartupCheck &operator=(const TStartupCheck &) = delete;

    // After the application object: whether its display can be painted on. If so, the held
    // messages go on; if not, the cause is the one line written, the held messages dropped.
    bool Passed();
};

// Devices and screens -------------------------------------------------------------------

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

// The program installs it once at start-up: InstallDeviceSource(&DisplayDeviceSource()).
// Giving a screen device back costs nothing; the devices live as long as the source.
TDeviceSource &DisplayDeviceSource();

// The screen's size in device pixels, exactly, at any scale; empty without a platform
// screen. Asked of the window system once per screen, and again once a screen changes.
QSize DevicePixels(const QScreen &screen);

// Whether a screen works through a palette: a depth of 1 to 8 bits. A depth of 0 means
// Qt does not know it, which is no palette display.
bool IsPaletteScreen(const QScreen *screen);

// Placement -----------------------------------------------------------------------------

// Places `window`, created (winId) and not yet shown, for its first showing: the whole
// window, frame included, centred on its screen in device pixels (WindowPlacement.h). Its
// frame as Qt knows it so far is `knownFrame` (device pixels). Nothing happens without a
// screen. From here on the window manager's frame is followed: when it turns out another
// than the one assumed, the window is centred once more, unless it has been moved since.
void CentreOnScreen(QWindow &window, QMargins knownFrame);
