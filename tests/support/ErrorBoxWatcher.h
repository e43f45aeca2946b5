// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Watches for the application's error box while a test drives the window: records the
// caption, text and icon of every box that comes up and closes it with its OK button,
// as a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class ErrorBoxWatcher : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        int buttons;
    };

    ErrorBoxWatcher()
    {
        mTimer.setInterval(5);
        connect(&mTimer, &QTimer::timeout, this, &ErrorBoxWatcher::closeBoxes);
        mTimer.start();
    }

    const QList<Box> &boxes() const { return mBoxes; }
    QStringList texts() const
    {
        QStringList list;
        for (const Box &b : mBoxes)
            list << b.text;
        return list;
    }
    void clear() { mBoxes.clear(); }

private:
    void closeBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            mBoxes.append({box->windowTitle(), box->text(), box->icon(),
                           static_cast<int>(box->buttons().size())});
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
    }

    QTimer mTimer;
    QList<Box> mBoxes;
};
