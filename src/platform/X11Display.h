// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an X server tells about itself that Qt keeps to itself: the deepest visual a
// window can have, and the frame a window manager will put round a window. Everything
// here answers "nothing known" when the program does not run on X11.

#include <QMargins>
#include <QString>

#include <optional>

class QWidget;

namespace X11Display {

// Empty when the display can be painted on; otherwise one sentence naming what it lacks.
// Qt's raster painting needs a visual of at least 16 bits per pixel.
QString PaintingShortfall();

// The frame the window manager will draw round `window` (not yet shown), asked for before
// the window is mapped. Empty without a window manager, off X11, or when the window
// manager does not answer within `timeoutMs`.
std::optional<QMargins> FrameExtents(QWidget *window, int timeoutMs);

} // namespace X11Display
