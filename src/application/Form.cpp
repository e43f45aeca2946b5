// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form.h"

#include "HandlerGuard.h"
#include "WindowSystem.h"

#include <QEvent>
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
        KeepFromMaximising();
        if (const std::optional<TFirstPlace> place =
                CentreOnScreen(*windowHandle(), KnownFrame(*this, devicePixelRatioF()))) {
            if (place->clientArea)
                windowHandle()->setPosition(place->corner);
            else
                move(place->corner);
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
