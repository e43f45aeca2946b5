// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowPlacement.h"

#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cstdlib>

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

std::optional<QPoint> CorrectedClientPlace(const TWindowPlace &placed, QMargins assumed,
                                           QMargins actual, QPoint clientNow,
                                           const TWindowPlace &centred, qreal ratio)
{
    if (actual == assumed)
        return std::nullopt;
    // Device pixels rounded to logical ones may be a pixel off either way.
    const auto near = [&](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
    };
    // A window manager keeps the client area where it was asked to go, or puts the
    // frame's corner there.
    const QPoint frameOffset = (QPointF(actual.left(), actual.top()) / ratio).toPoint();
    const bool stayed =
        near(clientNow, placed.client) || near(clientNow, placed.frame + frameOffset);
    if (!stayed || clientNow == centred.client)
        return std::nullopt;
    return centred.client;
}
