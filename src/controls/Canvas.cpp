// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"

#include <QWidget>

HDC TCanvas::Handle()
{
    return GetWindowDevice(static_cast<TWindowId>(mWindow->winId()));
}
