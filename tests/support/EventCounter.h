// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the events of one type a widget receives: paint events, or the timer events a
// spin box's auto-repeat comes as.
class TEventCounter : public QObject
{
public:
    TEventCounter(QWidget *w, QEvent::Type type) : mType(type) { w->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == mType)
            ++Count;
        return false;
    }

private:
    QEvent::Type mType;
};
