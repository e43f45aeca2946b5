// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Centring a window on its first showing, and once more when the window manager's frame
// turns out another than the one the window was placed for.

#include "WindowPlacement.h"
#include "WindowSystem.h"
#include "X11Display.h"

#include <QPointF>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace {

// Follows the frame round one window, and where the window stands, until the frame
// decides whether the window moves (TPlaceCorrection).
class TFrameFollower final : public QObject
{
public:
    TFrameFollower(QWindow &window, std::unique_ptr<X11Display::TFrameWatch> watch,
                   const TPlaceCorrection &correction)
        : QObject(&window),
          mWindow(window),
          mWatch(watch.release()),
          mCorrection(correction)
    {
        mWatch->setParent(this);
        connect(mWatch, &X11Display::TFrameWatch::FrameChanged, this, [this](QMargins frame) {
            mFrame = frame;
            Look();
        });
        connect(mWatch, &X11Display::TFrameWatch::Moved, this, &TFrameFollower::Look);
    }

private:
    void Look()
    {
        // mutter first answers "no frame" and sets the real one after mapping.
        if (!mFrame || *mFrame == mCorrection.Assumed())
            return;
        // Taking a window down, or minimising it, openbox may set its frame to none: that
        // is not the frame the window stands in.
        if (!mWindow.isVisible() || mWatch->Minimised())
            return;
        // Where the window stands is asked of the server: the window manager's move into
        // its frame may still be on its way to Qt.
        const std::optional<QPoint> corner = mWatch->ClientCorner();
        const QScreen *screen = mWindow.screen();
        if (!corner || !screen)
            return;
        // A screen's corner is the same in device and logical pixels.
        const QPoint origin = screen->geometry().topLeft();
        const QPoint clientNow =
            origin + (QPointF(*corner - origin) / mWindow.devicePixelRatio()).toPoint();
        if (const std::optional<QPoint> client = mCorrection.Seen(*mFrame, clientNow))
            mWindow.setPosition(*client);
        if (mCorrection.Done()) {
            disconnect(mWatch, nullptr, this, nullptr);
            deleteLater();
        }
    }

    QWindow &mWindow;
    X11Display::TFrameWatch *mWatch;
    TPlaceCorrection mCorrection;
    std::optional<QMargins> mFrame;
};

} // namespace

void CentreOnScreen(QWindow &window, QMargins knownFrame)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    // The outer size includes the window manager's frame, which Qt learns only once the
    // window is mapped; asked for beforehand, the window goes up in its place at once
    // instead of jumping there.
    std::unique_ptr<X11Display::TFrameWatch> watch = X11Display::TFrameWatch::Start(window.winId());
    const std::optional<QMargins> asked = watch ? watch->Ask(250) : std::nullopt;
    const TPlaceCorrection correction(DevicePixels(*screen), screen->geometry().topLeft(),
                                      window.size(), window.devicePixelRatio(),
                                      asked ? *asked : knownFrame);
    // The client area goes inside the frame assumed. Without a frame named, a window
    // manager that frames the window later keeps the client area there or puts the frame's
    // corner there; either way the follower below knows it.
    window.setPosition(correction.Placed().client);
    if (watch)
        new TFrameFollower(window, std::move(watch), correction);
}
