// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Shape.h"

#include "DisplayColors.h"
#include "PixelGrid.h"
#include "WindowSystem.h"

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
    TPixelGrid grid(painter);
    // In device pixels: the outline as thick as a one-pixel line at this scale on all four
    // sides, the fill on every pixel inside it.
    const QRect area = grid.Snap(rect());
    const int line = grid.Line();
    grid.Frame(area, line, Qt::black);
    QBrush fill = FillBrush(mBrushColor, IsPaletteScreen(screen()));
    fill.setTransform(fill.transform() * grid.ToDevice()); // a pattern keeps its logical size
    painter.fillRect(area.adjusted(line, line, -line, -line), fill);
}
