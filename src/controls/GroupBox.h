// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>

// A frame with a caption around a group of controls: an etched rectangle whose top edge
// the caption interrupts. It paints nothing inside the frame, so the controls in it sit on
// the window's own face. Never takes the focus.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TGroupBox(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
