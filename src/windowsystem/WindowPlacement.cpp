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

namespace {

// Whether a window placed at `placed` and framed by `actual` (device pixels) still stands
// there, its client area at `clientNow`: a window manager keeps the client area where it
// was asked to go, or puts the frame's corner there. Device pixels rounded to logical
// ones may be a pixel off either way.
bool StandsWherePut(const TWindowPlace &placed, QMargins actual, QPoint clientNow, qreal ratio)
{
    const auto near = [&](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
    };
    const QPoint frameOffset = (QPointF(actual.left(), actual.top()) / ratio).toPoint();
    return near(clientNow, placed.client) || near(clientNow, placed.frame + frameOffset);
}

} // namespace

std::optional<QPoint> CorrectedClientPlace(const TWindowPlace &placed, QMargins assumed,
                                           QMargins actual, QPoint clientNow,
                                           const TWindowPlace &centred, qreal ratio)
{
    if (actual == assumed)
        return std::nullopt;
    if (!StandsWherePut(placed, actual, clientNow, ratio) || clientNow == centred.client)
        return std::nullopt;
    return centred.client;
}

TPlaceCorrection::TPlaceCorrection(QSize screenPixels, QPoint screenOrigin, QSize clientSize,
                                   qreal ratio, QMargins assumed)
    : mScreenPixels(screenPixels),
      mScreenOrigin(screenOrigin),
      mClientSize(clientSize),
      mRatio(ratio),
      mAssumed(assumed),
      mPlaced(CentredPlace(screenPixels, screenOrigin, assumed, clientSize, ratio))
{}

std::optional<QPoint> TPlaceCorrection::Seen(QMargins frame, QPoint clientNow)
{
    if (mDone || frame == mAssumed)
        return std::nullopt;
    if (StandsWherePut(mPlaced, frame, clientNow, mRatio)) {
        mDone = true;
        const TWindowPlace centred =
            CentredPlace(mScreenPixels, mScreenOrigin, frame, mClientSize, mRatio);
        return CorrectedClientPlace(mPlaced, mAssumed, frame, clientNow, centred, mRatio);
    }
    if (!mPassing)
        mPassing = clientNow;
    else if (clientNow != *mPassing)
        mDone = true;
    return std::nullopt;
}
