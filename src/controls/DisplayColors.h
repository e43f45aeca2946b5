// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the display paints for a colour value, in Qt's terms. The rules that read the value
// live in the colour model (DisplayReading.h); here they meet the running style's palette
// and Qt's brushes.

#include "TColor.h"

#include <QBrush>
#include <QColor>

// The current colour of display element index (0 to 24) as an RGB value with high byte
// 0. Other indices give 0 (black).
TColor GetSysColor(int index);

// The colour a fill with value shows: what a true-colour display makes of it, or on a
// palette display the nearest solid colour (see FillBrush for the dithered fill).
QColor DisplayColor(TColor value, bool paletteDisplay);

// The brush a shape fills with: solid, except a high-byte-0 colour on a palette display
// that is not a static colour, which is an ordered dither of static colours.
QBrush FillBrush(TColor value, bool paletteDisplay);
