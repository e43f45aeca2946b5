// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an X server tells about itself that Qt keeps to itself: the deepest visual a
// window can have, a screen's size in device pixels, and the frame a window manager puts
// round a window. Everything here answers "nothing known" when the program does not run
// on X11.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <qwindowdefs.h>

#include <memory>
#include <optional>

class QByteArray;
class QScreen;
class QSocketNotifier;
struct xcb_connection_t;
struct xcb_screen_t;

namespace X11Display {

// Empty when the display can be painted on; otherwise one sentence naming what it lacks.
// Qt's raster painting needs a visual of at least 16 bits per pixel.
QString PaintingShortfall();

// The size in device pixels of the monitor Qt calls `screen`: its CRTC, found by the
// output's name, or else the whole X screen. Empty off X11.
QSize ScreenPixels(const QScreen &screen);

// The same figures on any connection to an X server (the functions above ask them on Qt's).

// The screen numbered `number` ("display:0.1" names screen 1); null when there is none.
const xcb_screen_t *ScreenNumbered(xcb_connection_t *connection, int number);

// The deepest depth of `screen` that has visuals, and the bits its pixels take.
struct TDeepestVisual
{
    int Depth = 0;
    int BitsPerPixel = 0;
};
TDeepestVisual DeepestVisual(xcb_connection_t *connection, const xcb_screen_t &screen);

// The size in device pixels of the monitor on `screen` whose RandR output is named `output`:
// its CRTC's. The whole screen's where the server has no RandR of 1.3 or later, or no such
// output is lit.
QSize MonitorPixels(xcb_connection_t *connection, const xcb_screen_t &screen,
                    const QByteArray &output);

// Follows the frame the window manager puts round one top-level window, on a connection
// of the program's own: the frame is asked for before the window is mapped, and every
// later change of it, and every move of the window, is reported from the event loop as it
// happens.
class TFrameWatch final : public QObject
{
    Q_OBJECT

public:
    // Empty off X11 and without a window manager, which draws no frame. `window` must
    // exist on the server (winId()) and not be mapped yet.
    static std::unique_ptr<TFrameWatch> Start(WId window);
    ~TFrameWatch() override;

    // The frame the window manager will draw, asked for before mapping. Empty when it does
    // not take such requests or does not answer within `timeoutMs`.
    std::optional<QMargins> Ask(int timeoutMs);

    // Where the window's client area is on the root window now, in device pixels, as the
    // server has it; empty once the window is gone. Qt learns of the window manager's
    // moves only as it reads their events, and may not have read them yet.
    std::optional<QPoint> ClientCorner() const;

    // Whether the window manager has the window minimised (iconic) now.
    bool Minimised() const;

Q_SIGNALS:
    // The frame the window manager has set, each time it sets it (device pixels).
    void FrameChanged(QMargins frame);
    // The window has been mapped, put in a frame, moved or resized.
    void Moved();

private:
    TFrameWatch(xcb_connection_t *connection, WId window);
    std::optional<QMargins> Read() const;
    void ReadEvents();

    xcb_connection_t *mConnection;
    unsigned mWindow;
    unsigned mRoot = 0;
    unsigned mSupportedAtom = 0;
    unsigned mRequestAtom = 0;
    unsigned mExtentsAtom = 0;
    unsigned mStateAtom = 0;
    QSocketNotifier *mNotifier = nullptr;
};

} // namespace X11Display
