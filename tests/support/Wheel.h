// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One notch of the mouse wheel, delivered as the window system delivers it: to the
// innermost widget under the pointer, as a spontaneous event, so that the application's
// own handling of the wheel (which control gets the focus) takes part.

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

inline void WheelNotch(QWidget *control, QPoint at, bool up,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *window = control->window();
    const QPoint inWindow = control->mapTo(window, at);
    QWidget *target = window->childAt(inWindow);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, inWindow);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, up ? 120 : -120),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}
