// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QPointer>
#include <QStyle>

// One instance of a control's own style for every control of its kind, over Fusion, kept
// by the application.
template<class Style> QStyle *SharedStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new Style(QStringLiteral("Fusion"));
        style->setParent(qApp);
    }
    return style;
}
