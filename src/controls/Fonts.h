// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The window's typeface at a height in pixels. The layout's sans-serif bitmap face maps to
// DejaVu Sans Condensed: at 11 pixels its line is 13 pixels high, as the layout expects,
// and its labels fit the widths the layout leaves them.
QFont LayoutFont(int pixelHeight, bool bold = false);

// The font's line height in pixels, the measure a layout scales by: a layout made for
// lines h pixels high is scaled by TextHeightOf(font) / h.
int TextHeightOf(const QFont &font);
