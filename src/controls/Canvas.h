// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The drawing surface of a window, and the way to its device.

#include "DeviceContext.h"

class QWidget;

class TCanvas
{
public:
    explicit TCanvas(QWidget *window) : mWindow(window) {}

    // The window's device, obtained anew on every call so that a device that can no
    // longer be had is reported, not hidden behind an old one. Creates the native window
    // first if it does not exist yet. Raises EOutOfResources("Error creating window
    // device context") when the device cannot be obtained.
    HDC Handle();

private:
    QWidget *mWindow;
};
