// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The application's window icon, set once a window has painted its first frame: the
// first frame does not need it, and a window manager takes an icon that arrives after
// the window is mapped. pngFiles are PNG images (Qt resources), one per size; they are
// read by Qt's own PNG reader, with no image plugin and no icon theme involved.
// Call once, after the application object exists.
void SetWindowIconAfterFirstFrame(const QStringList &pngFiles);

// The program's icon files among its resources (data/CMakeLists.txt), one per size, the
// smallest first: :/icons/<size>x<size>/apps/<appId>.png.
QStringList ResourceIconFiles(const QString &appId);
