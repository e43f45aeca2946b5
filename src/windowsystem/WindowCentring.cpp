// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Centring a window on its first showing, and once more when the window manager's frame
// turns out another than the one the window was placed for.

#include "WindowPlacement.h"
#include "WindowSystem.h"
#include "X11Display.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace {

// Follows the frame round one window until one other than the one assumed decides.
class TFrameFollower final : public QObject
{
public:
    TFrameFollower(QWindow &window, std::unique_ptr<X11Display::TFrameWatch> watch,
                   const TWindowPlace &placed, QMargins assumed)
        : QObject(&window),
          mWindow(window),
          mWatch(watch.release()),
          mPlaced(placed),
          mAssumed(assumed)
    {
        mWatch->setParent(this);
        connect(mWatch, &X11Display::TFrameWatch::FrameChanged, this,
                &TFrameFollower::FrameChanged);
    }

private:
    void FrameChanged(QMargins frame)
    {
        if (frame == mAssumed)
            return; // mutter first answers "no frame" and sets the real one after mapping
        // One frame other than the one assumed decides: the window moves once at most, and
        // never after the user has moved it.
        disconnect(mWatch, nullptr, this, nullptr);
        deleteLater();
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const qreal ratio = mWindow.devicePixelRatio();
        const TWindowPlace centred = CentredPlace(
            DevicePixels(*screen), screen->geometry().topLeft(), frame, mWindow.size(), ratio);
        if (const std::optional<QPoint> client =
                CorrectedClientPlace(mPlaced, mAssumed, frame, mWindow.position(), centred, ratio))
            mWindow.setPosition(*client);
    }

    QWindow &mWindow;
    X11Display::TFrameWatch *mWatch;
    TWindowPlace mPlaced;
    QMargins mAssumed;
};

} // namespace

std::optional<TFirstPlace> CentreOnScreen(QWindow &window, QMargins knownFrame)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // The outer size includes the window manager's frame, which Qt learns only once the
    // window is mapped; asked for beforehand, the window goes up in its place at once
    // instead of jumping there.
    std::unique_ptr<X11Display::TFrameWatch> watch = X11Display::TFrameWatch::Start(window.winId());
    const std::optional<QMargins> asked = watch ? watch->Ask(250) : std::nullopt;
    const qreal ratio = window.devicePixelRatio();
    const QMargins assumed = asked ? *asked : knownFrame;
    const TWindowPlace placed = CentredPlace(DevicePixels(*screen), screen->geometry().topLeft(),
                                             assumed, window.size(), ratio);
    if (watch)
        new TFrameFollower(window, std::move(watch), placed, assumed);
    // The client area goes inside the frame the window manager named; otherwise the
    // window's corner is placed, and a frame added later puts its own corner there.
    return asked ? TFirstPlace{placed.client, true} : TFirstPlace{placed.frame, false};
}
