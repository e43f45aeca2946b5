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

class TErrorBoxWatcher : public QObject
{
public:
    struct TBox
    {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon;
        int Buttons;
    };

    TErrorBoxWatcher()
    {
        mTimer.setInterval(5);
        connect(&mTimer, &QTimer::timeout, this, &TErrorBoxWatcher::CloseBoxes);
        mTimer.start();
    }

    const QList<TBox> &Boxes() const { return mBoxes; }
    QStringList Texts() const
    {
        QStringList list;
        for (const TBox &b : mBoxes)
            list << b.Text;
        return list;
    }

private:
    void CloseBoxes()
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
    QList<TBox> mBoxes;
};
