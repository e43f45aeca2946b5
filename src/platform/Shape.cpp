// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Shape.h"

#include "DisplayColors.h"
#include "DisplayDevices.h"

#include <QPainter>

TShape::TShape(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // the rectangle covers every pixel
}

void TShape::SetBrushColor(TColor colour)
{
    if (colour == mBrushColor)
        return;
    mBrushColor = colour;
    update();
}

void TShape::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(FillBrush(mBrushColor, IsPaletteScreen(screen())));
    // A one-pixel pen on the rectangle one pixel smaller fills the whole area exactly.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
