// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Lines on whole device pixels, for the controls that paint themselves. At a device pixel
// ratio other than 1 a control's edges can fall between device pixels (at 1.5 a control
// at x = 335 starts at 502.5), and a one-pixel pen on logical coordinates comes out one,
// two or no device pixels wide depending on where it falls. A painter handed to a grid
// works in device pixels until the grid is gone; the grid says where a rectangle given in
// the control's logical pixels lies in whole device pixels, and how thick a line is.

#include <QPainter>
#include <QRect>
#include <QTransform>

class TPixelGrid
{
public:
    explicit TPixelGrid(QPainter &painter);
    ~TPixelGrid() { mPainter.restore(); }
    TPixelGrid(const TPixelGrid &) = delete;
    TPixelGrid &operator=(const TPixelGrid &) = delete;

    // A rectangle in the control's logical pixels, in device pixels: each edge on the
    // nearest device pixel edge, so that neighbours meet without a gap or an overlap.
    QRect Snap(const QRectF &logical) const;
    // A line of logical thickness 1 with its first pixel at 'logical' (x or y), as the
    // device column or row it starts at: the line's centre kept, Line() pixels wide.
    int SnapLineX(qreal logical) const;
    int SnapLineY(qreal logical) const;
    // The thickness of a one-pixel line: the ratio rounded, at least one device pixel.
    int Line() const { return mLine; }
    // From the control's logical pixels to the device's: for brushes that follow the
    // control, such as a dither pattern.
    const QTransform &ToDevice() const { return mToDevice; }

    // A frame 'thickness' device pixels wide just inside 'area' (device pixels).
    void Frame(const QRect &area, int thickness, const QColor &colour);

private:
    QPainter &mPainter;
    QTransform mToDevice;
    int mLine;
};
