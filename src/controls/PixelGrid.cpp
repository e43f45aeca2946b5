// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PixelGrid.h"

#include <algorithm>
#include <cmath>

namespace {

int Nearest(qreal value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

TPixelGrid::TPixelGrid(QPainter &painter)
    : mPainter(painter),
      mToDevice(painter.deviceTransform()),
      // The scale from the control's pixels to the device's: the device pixel ratio, also
      // when the control is rendered into an image of another ratio.
      mLine(std::max(1, Nearest(std::abs(mToDevice.m11()))))
{
    painter.save();
    // Undo everything between the painter's coordinates and the device's: what is drawn
    // from here on is in device pixels.
    painter.setWorldTransform(mToDevice.inverted() * painter.worldTransform());
}

QRect TPixelGrid::Snap(const QRectF &logical) const
{
    const QRectF device = mToDevice.mapRect(logical);
    const int left = Nearest(device.left());
    const int top = Nearest(device.top());
    return {left, top, Nearest(device.right()) - left, Nearest(device.bottom()) - top};
}

int TPixelGrid::SnapLineX(qreal logical) const
{
    return Nearest(mToDevice.map(QPointF(logical + 0.5, 0)).x() - mLine / 2.0);
}

int TPixelGrid::SnapLineY(qreal logical) const
{
    return Nearest(mToDevice.map(QPointF(0, logical + 0.5)).y() - mLine / 2.0);
}

void TPixelGrid::Frame(const QRect &area, int thickness, const QColor &colour)
{
    const int t = std::min({thickness, area.width(), area.height()});
    if (t <= 0)
        return;
    mPainter.fillRect(QRect(area.left(), area.top(), area.width(), t), colour);
    mPainter.fillRect(QRect(area.left(), area.bottom() + 1 - t, area.width(), t), colour);
    mPainter.fillRect(QRect(area.left(), area.top() + t, t, area.height() - 2 * t), colour);
    mPainter.fillRect(QRect(area.right() + 1 - t, area.top() + t, t, area.height() - 2 * t),
                      colour);
}
