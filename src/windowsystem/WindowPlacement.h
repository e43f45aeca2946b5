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
