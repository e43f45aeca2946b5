// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form.h"

#include "DisplayDevices.h"
#include "HandlerGuard.h"
#include "WindowPlacement.h"
#include "X11Display.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// The frame Qt already knows round a window not shown yet, in device pixels: none on X11
// before the window is mapped.
QMargins KnownFrame(const QWidget &window, qreal ratio)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMarginsF logical(inner.left() - outer.left(), inner.top() - outer.top(),
                            outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return (logical * ratio).toMargins();
}

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TForm::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::SetTabCycle(const QList<QWidget *> &cycle)
{
    mTabCycle = cycle;
    for (qsizetype i = 1; i < cycle.size(); ++i)
        QWidget::setTabOrder(cycle[i - 1], cycle[i]);
}

void TForm::ShowFirstTime()
{
    const bool first = !mShown;
    if (first) {
        mShown = true;
        KeepFromMaximising();
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // The outer size includes the window manager's frame, which Qt learns only
            // once the window is mapped; asked for beforehand, the window goes up in its
            // place at once instead of jumping there.
            std::unique_ptr<X11Display::TFrameWatch> watch =
                X11Display::TFrameWatch::Start(winId());
            const std::optional<QMargins> asked = watch ? watch->Ask(250) : std::nullopt;
            const qreal ratio = devicePixelRatioF();
            mAssumedFrame = asked ? *asked : KnownFrame(*this, ratio);
            mPlaced = CentredPlace(DevicePixels(*screen), screen->geometry().topLeft(),
                                   mAssumedFrame, size(), ratio);
            // The client area goes inside the frame the window manager named; otherwise
            // the window's corner is placed, and a frame added later puts its own corner
            // there.
            if (asked)
                windowHandle()->setPosition(mPlaced.client);
            else
                move(mPlaced.frame);
            if (watch) {
                mFrameWatch = watch.release();
                mFrameWatch->setParent(this);
                connect(mFrameWatch, &X11Display::TFrameWatch::FrameChanged, this,
                        &TForm::FrameChanged);
            }
        }
    }
    show();
    raise();
    activateWindow();
    if (!first)
        return;
    const auto control = std::find_if(mTabCycle.cbegin(), mTabCycle.cend(), [](QWidget *w) {
        return w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
    });
    if (control != mTabCycle.cend())
        (*control)->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::DoCreate()
{
    CallHandler(OnCreate, this);
}

void TForm::FrameChanged(QMargins frame)
{
    if (frame == mAssumedFrame)
        return; // mutter first answers "no frame" and sets the real one after mapping
    // One frame other than the one assumed decides: the window moves once at most, and
    // never after the user has moved it.
    mFrameWatch->deleteLater();
    mFrameWatch = nullptr;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const qreal ratio = devicePixelRatioF();
    const TWindowPlace centred =
        CentredPlace(DevicePixels(*screen), screen->geometry().topLeft(), frame, size(), ratio);
    if (const std::optional<QPoint> client = CorrectedClientPlace(
            mPlaced, mAssumedFrame, frame, geometry().topLeft(), centred, ratio))
        windowHandle()->setPosition(*client);
}

void TForm::KeepFromMaximising()
{
    // A title bar the toolkit draws itself (on Wayland without the compositor's decoration)
    // offers the maximise button whatever the window's hints and size limits say, and asks
    // the compositor at once. The request is taken back the moment the window's state
    // changes, when the compositor grants it: before the window paints, where a change
    // event would come only after a frame at the granted size.
    QWindow *window = windowHandle();
    if (!window) {
        winId();
        window = windowHandle();
    }
    connect(window, &QWindow::windowStateChanged, this, [window] {
        if (window->windowStates() & Qt::WindowMaximized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
    });
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}
