// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form.h"

#include "DisplayDevices.h"
#include "HandlerGuard.h"
#include "X11Display.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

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
            const std::optional<QMargins> frame = X11Display::FrameExtents(this, 250);
            const QRect area = screen->geometry();
            if (frame) {
                // The frame comes in device pixels: centre in device pixels, then place
                // the client area inside the frame.
                const qreal ratio = devicePixelRatioF();
                const QSize outer = (QSizeF(size()) * ratio).toSize().grownBy(*frame);
                const QSize device = DevicePixels(*screen);
                const QPoint client(
                    std::max(0, (device.width() - outer.width()) / 2) + frame->left(),
                    std::max(0, (device.height() - outer.height()) / 2) + frame->top());
                windowHandle()->setPosition(area.topLeft() + (QPointF(client) / ratio).toPoint());
            } else {
                const QSize outer = frameGeometry().size();
                const int left = std::max(0, (area.width() - outer.width()) / 2);
                const int top = std::max(0, (area.height() - outer.height()) / 2);
                move(area.topLeft() + QPoint(left, top));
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

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}
