// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why the program cannot start on its display, told in one line from what Qt and the
// libraries below it said while the application object came up (StartupCheck.cpp).

#include <QString>
#include <QStringList>

struct TStartupFacts
{
    QString fatal;         // Qt's fatal message; empty when Qt carried on
    QStringList messages;  // Qt's other messages and the Wayland library's, in order
    QString libraryOutput; // what the libraries below Qt wrote straight to stderr
    QString platform;      // the platform plugin Qt runs on; empty before it runs
    bool noScreen = false; // Qt runs, but found no screen to show a window on
    // The environment that chooses and finds the display.
    QString qpaPlatform;    // QT_QPA_PLATFORM
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString runtimeDir;     // XDG_RUNTIME_DIR
};

// The cause, without the program's name; empty when nothing stands in the way of a window.
QString StartupCause(const TStartupFacts &facts);

// For a message Qt gives when the connection to the display breaks while the program runs,
// the one line that says so; empty for any other message.
QString ConnectionLost(const QString &message, const TStartupFacts &environment);
