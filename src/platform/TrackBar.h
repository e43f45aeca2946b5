// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A channel slider. OnChange fires for every scroll step the user's keyboard or mouse
// causes (arrows, Page Up/Down and clicks beside the thumb, Home/End, dragging, the
// wheel) and once more at the end of every key press and mouse action, also when the
// position stays the same; Position already holds the new position when it runs.
// Setting Position from code clamps it and fires nothing: the picker moves the sliders
// itself and must not run their handlers.

#include "Events.h"

#include <QSlider>

class TTrackBar : public QSlider
{
    Q_OBJECT

public:
    explicit TTrackBar(QWidget *parent);

    TNotifyEvent OnChange;

    int Position() const { return value(); }
    void SetPosition(int position);

    // Ends a drag in progress without firing OnChange (the error guard calls this).
    void CancelDrag();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FireChange();
    void FirePendingStep();

    bool mStepPending = false; // a scroll step happened inside the current event
    bool mMouseAction = false; // a mouse action is in progress
    bool mCancelling = false;
};
