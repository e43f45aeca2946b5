// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A top-level window with a fixed client size, centred on the primary screen the first
// time it is shown, and a creation event that runs at the end of its construction.

#include "Canvas.h"
#include "Events.h"

#include <QWidget>

class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    TNotifyEvent OnCreate;

    // The window's drawing surface, through which its device is reached.
    TCanvas *Canvas() { return &mCanvas; }

    // Fixed size: the user can neither resize nor maximise the window.
    void SetClientSize(int width, int height);

    // Centred on first showing only, then shown and activated with the focus on the first
    // control of the tab cycle.
    void ShowFirstTime();

    // The controls that take the focus, in tab order; the first one gets the focus when
    // the window is first activated.
    void SetTabCycle(const QList<QWidget *> &cycle);
    const QList<QWidget *> &TabCycle() const { return mTabCycle; }

protected:
    // Runs OnCreate; an error it raises is reported at once and construction goes on.
    void DoCreate();
    // A request to maximise (a title bar the toolkit draws itself offers the button
    // whatever the window's hints say) is taken back: the window keeps its size and state,
    // unless the window system insists on maximising it (a kiosk), which is let be.
    void changeEvent(QEvent *event) override;
    // The window system's state: a maximised one is taken back; the compositor's answer to
    // that withdrawal repaints the whole window (see Form.cpp).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void KeepFromMaximising();
    // The window system's word on the window's state, maximised or not.
    void AnswerWindowState(bool maximised);

    TCanvas mCanvas{this};
    bool mShown = false;
    bool mWithdrawing = false;  // a maximised state taken back, the answer still to come
    int mRefusals = 0;          // maximised states that answered a withdrawal, in a row
    bool mLetMaximised = false; // the window system insists: its state is let be
    QList<QWidget *> mTabCycle;
};
