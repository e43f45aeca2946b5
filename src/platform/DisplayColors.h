// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the display reads a colour value when it paints one.
//
// - Negative: a system colour; its lowest byte numbers one of the 25 display elements,
//   whose current colour GetSysColor gives (taken from the running style's palette).
// - High byte 0: the RGB colour of the three low bytes. On a palette display a colour
//   that is not one of the 20 static colours is dithered from them.
// - High byte 1: the entry of the default palette (the 20 static colours) at the index
//   in the low 16 bits. An index past the palette paints entry 0, black.
// - High byte 2: on a palette display the nearest static colour, solid; otherwise the
//   RGB colour of the three low bytes, as for high byte 0.
// - High bytes 3 to 127: the RGB colour of the three low bytes.

#include "TColor.h"

#include <QBrush>
#include <QColor>

#include <array>

// The default palette: the 20 colours a 256-colour display keeps for itself, entries
// 0 to 9 and 246 to 255 of its system palette, in palette order.
extern const std::array<TColor, 20> DefaultPalette;

// The current colour of display element index (0 to 24) as an RGB value with high byte
// 0. Other indices give 0 (black).
TColor GetSysColor(int index);

// The colour a fill with value shows: what a true-colour display makes of it, or on a
// palette display the nearest solid colour (see FillBrush for the dithered fill).
QColor DisplayColor(TColor value, bool paletteDisplay);

// The brush a shape fills with: solid, except a high-byte-0 colour on a palette display
// that is not a static colour, which is an ordered dither of static colours.
QBrush FillBrush(TColor value, bool paletteDisplay);
