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
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // The outer size includes the window manager's frame, which Qt learns only
            // once the window is mapped; asked for beforehand, the window goes up in its
            // place at once instead of jumping there.
            const std::optional<QMargins> asked = X11Display::FrameExtents(this, 250);
            const qreal ratio = devicePixelRatioF();
            const TWindowPlace place =
                CentredPlace(DevicePixels(*screen), screen->geometry().topLeft(),
                             asked ? *asked : KnownFrame(*this, ratio), size(), ratio);
            // The client area goes inside the frame the window manager named; otherwise
            // the window's corner is placed, and a frame added later puts its own corner
            // there.
            if (asked)
                windowHandle()->setPosition(place.client);
            else
                move(place.frame);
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

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}
