// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where a window goes the first time it is shown: the whole window, frame included, is
// centred on the screen in device pixels. The window manager's frame comes in device
// pixels and the screen's logical size is rounded, so centring in logical pixels would
// be off by one at fractional scales. A window larger than the screen keeps its frame's
// corner on the screen's.

#include <QMargins>
#include <QPoint>
#include <QSize>

#include <optional>

// Top-left corners in logical pixels, on the screen's coordinates.
struct TWindowPlace
{
    QPoint frame;  // of the frame round the window, or of the window when it has none
    QPoint client; // of the client area, inside the frame
};

// For a client area of `clientSize` logical pixels at `ratio` device pixels each, framed
// by `frame` (device pixels; none is all zero), on a screen of `screenPixels` device
// pixels whose corner is at `screenOrigin`.
TWindowPlace CentredPlace(QSize screenPixels, QPoint screenOrigin, QMargins frame, QSize clientSize,
                          qreal ratio);

// The window manager may report its frame only once the window is up, or report another
// one than it named before: kwin never answers a request for it, mutter answers "none"
// and draws a title bar a moment later. Where the window was placed for frame `assumed`
// and the frame turns out to be `actual`, this says where its client area goes now to
// centre the frame (`centred`: the place for `actual`): nowhere when the frame is the one
// assumed, when the window is already there, or when it is no longer where it was put,
// with its client area or its frame's corner at `placed` (the user or the window manager
// has moved it since). `clientNow` is where the client area is; all in logical pixels
// but the frames, at `ratio` device pixels to a logical one.
std::optional<QPoint> CorrectedClientPlace(const TWindowPlace &placed, QMargins assumed,
                                           QMargins actual, QPoint clientNow,
                                           const TWindowPlace &centred, qreal ratio);

// Follows a window from its first showing until its frame has decided where it goes, as
// CorrectedClientPlace says. The window manager may still be framing the window when it
// tells the frame: kwin sets it while the frame stands at the screen's corner, and moves
// the frame into place a moment later. So the first place the window is seen at, other
// than where it was put, is taken as such a passing place; only a move from there to
// anywhere else than where it was put means it was moved, and ends the watch.
class TPlaceCorrection
{
public:
    // The window, its client area `clientSize` logical pixels, is placed for the frame
    // `assumed` on the screen (as for CentredPlace).
    TPlaceCorrection(QSize screenPixels, QPoint screenOrigin, QSize clientSize, qreal ratio,
                     QMargins assumed);

    const TWindowPlace &Placed() const { return mPlaced; }
    QMargins Assumed() const { return mAssumed; }

    // The window's frame is `frame`, and its client area is seen at `clientNow`: where it
    // goes now, if anywhere. A frame as assumed says nothing yet.
    std::optional<QPoint> Seen(QMargins frame, QPoint clientNow);

    // Whether the window has been moved, or found in need of no move: nothing more will.
    bool Done() const { return mDone; }

private:
    QSize mScreenPixels;
    QPoint mScreenOrigin;
    QSize mClientSize;
    qreal mRatio;
    QMargins mAssumed;
    TWindowPlace mPlaced;
    std::optional<QPoint> mPassing;
    bool mDone = false;
};
