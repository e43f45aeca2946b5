// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form.h"

#include "HandlerGuard.h"
#include "WindowSystem.h"

#include <QEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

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
        CentreOnScreen(*windowHandle(), KnownFrame(*this, devicePixelRatioF()));
    }
    show();
    // Only a window system stacks the windows of many programs. Qt's other platforms put a
    // window shown on top of their own stack, where there is one (a framebuffer's), and
    // where there is none (offscreen, minimal) say on stderr that they cannot raise it.
    if (CurrentPlatform() != TPlatform::Other)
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
    QWindow *window = windowHandle();
    if (!window) {
        winId();
        window = windowHandle();
    }
    window->installEventFilter(this);
}

void TForm::AnswerWindowState(bool maximised)
{
    // A title bar the toolkit draws itself (on Wayland without the compositor's decoration)
    // offers the maximise button whatever the window's hints and size limits say, and asks
    // the compositor at once. The request is taken back the moment the compositor grants
    // it: before the window paints, where a change event would come only after a frame at
    // the granted size. A compositor that maximises every window (a kiosk) answers the
    // withdrawal with the maximised state again, and would go on answering for ever: once
    // it has refused twice in a row (the first may have crossed the withdrawal on its way),
    // its state is let be, and the window keeps its fixed size where the compositor put it.
    if (!maximised) {
        mRefusals = 0;
        mWithdrawing = false;
        return;
    }
    if (mWithdrawing && ++mRefusals >= 2)
        mLetMaximised = true;
    if (mLetMaximised)
        return;
    mWithdrawing = true;
    QWindow *window = windowHandle();
    window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != windowHandle() || event->type() != QEvent::WindowStateChange)
        return QWidget::eventFilter(watched, event);
    const bool maximised = windowHandle()->windowStates() & Qt::WindowMaximized;
    // Spontaneous: the window system's word on the state, once for every state it sends,
    // changed or not.
    if (event->spontaneous())
        AnswerWindowState(maximised);
    // By the time the window hears that the maximised state was granted, the toolkit has
    // acknowledged it to the compositor, so the withdrawal comes second and the compositor
    // answers it with a state of its own. The toolkit acknowledges that answer too, but
    // repaints only its title bar, on the buffer the compositor may still hold, and then
    // commits nothing: the answer is never applied and the window stays where the
    // maximised one would stand. A repaint of the whole window takes a buffer of its own
    // and commits it, so the window returns to its place with the same pixels.
    if ((static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized) &&
        !(windowHandle()->windowStates() & Qt::WindowMaximized))
        update();
    return QWidget::eventFilter(watched, event);
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !mLetMaximised &&
        (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}
