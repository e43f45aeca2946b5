// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GroupBox.h"

#include "PixelGrid.h"

#include <QPainter>

TGroupBox::TGroupBox(QWidget *parent) : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    {
        // Etched, in device pixels: a shadow frame with a light frame one line further
        // right and down, each a line thick, the shadow on top where they cross.
        TPixelGrid grid(painter);
        const int line = grid.Line();
        const QRect area = grid.Snap(rect().adjusted(0, top, 0, 0));
        grid.Frame(area.adjusted(line, line, 0, 0), line, palette().color(QPalette::Light));
        grid.Frame(area.adjusted(0, 0, -line, -line), line, palette().color(QPalette::Mid));
    }

    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect text(8, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, caption);
}
