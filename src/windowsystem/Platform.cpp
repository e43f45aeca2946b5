// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSystem.h"

#include <QByteArray>
#include <QGuiApplication>

TPlatform CurrentPlatform()
{
    if (qGuiApp) {
        const QString name = QGuiApplication::platformName();
        if (name == QLatin1String("xcb"))
            return TPlatform::X11;
        if (name.startsWith(QLatin1String("wayland")))
            return TPlatform::Wayland;
        return TPlatform::Other;
    }
    // Qt tries the platforms named, in order, or else Wayland first where a Wayland session
    // or compositor is, and X11 otherwise.
    const QByteArray named = qgetenv("QT_QPA_PLATFORM").toLower();
    if (!named.isEmpty()) {
        if (named.contains("wayland"))
            return TPlatform::Wayland;
        return named.startsWith("xcb") ? TPlatform::X11 : TPlatform::Other;
    }
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland"))
        return TPlatform::Wayland;
    return TPlatform::X11;
}
