// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A horizontal slider with ticks below it. OnChange fires for every scroll step the user's
// keyboard or mouse causes (arrows, Page Up/Down and clicks beside the thumb, Home/End,
// dragging, the wheel) and once more at the end of every key press and mouse action, also
// when the position stays the same; Position already holds the new position when it runs.
// Setting Position from code clamps it and fires nothing, so that a window can move its
// sliders to show a value without running their handlers.
//
// A wheel notch first gives the slider the focus, as a click does, so that the control
// leaving the focus applies its leaving rule (a number box clamps its text) first; then it
// is one step of at most a page and ends at once: one run for the step, one for its end.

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

protected:
    // The guard's cancel-mode event ends a mouse action in progress (CancelDrag).
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the user is doing with the slider. A key press and a wheel notch begin and end
    // within their own events; a mouse action lasts from a press to the release of the
    // last button, unless an error ends it first (CancelDrag).
    enum class TInput
    {
        Idle,
        MouseAction
    };

    void FireChange();
    // Ends a drag in progress without firing OnChange.
    void CancelDrag();
    // Runs the slider's own handling of one event; a scroll step made in it runs the
    // handler once, afterwards. Returns whether a step was made.
    template<class Handle> bool StepThrough(Handle &&handle);

    TInput mInput = TInput::Idle;
    bool mStepped = false; // set by every scroll step the slider makes
};
