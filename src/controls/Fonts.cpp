// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fonts.h"

#include <QFontMetrics>

QFont LayoutFont(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

int TextHeightOf(const QFont &font)
{
    return QFontMetrics(font).height();
}
