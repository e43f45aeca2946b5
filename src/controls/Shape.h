// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A shape: a rectangle over its whole area with a one-pixel solid black outline (as many
// device pixels as one pixel is at the display's scale, the same on all four sides), filled
// with its brush colour as the display reads it (DisplayColors.h): solid, or on a palette
// display dithered from the static colours where the colour is not one of them.

#include "TColor.h"

#include <QWidget>

class TShape : public QWidget
{
    Q_OBJECT

public:
    explicit TShape(QWidget *parent);

    // Exactly the value last written, not what the display made of it.
    TColor BrushColor() const { return mBrushColor; }
    // Writing the value it already holds repaints nothing.
    void SetBrushColor(TColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor mBrushColor = 0x00FFFFFF; // white
};
