// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowPlacement.h"

#include <QPointF>
#include <QSizeF>

#include <algorithm>

TWindowPlace CentredPlace(QSize screenPixels, QPoint screenOrigin, QMargins frame, QSize clientSize,
                          qreal ratio)
{
    const QSize outer = (QSizeF(clientSize) * ratio).toSize().grownBy(frame);
    const QPoint corner(std::max(0, (screenPixels.width() - outer.width()) / 2),
                        std::max(0, (screenPixels.height() - outer.height()) / 2));
    const auto logical = [&](QPoint device) {
        return screenOrigin + (QPointF(device) / ratio).toPoint();
    };
    return {logical(corner), logical(corner + QPoint(frame.left(), frame.top()))};
}
