// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the display reads a colour value when it paints one.
//
// - Negative: a system colour; its lowest byte numbers one of the 25 display elements,
//   whose current colour the toolkit gives (GetSysColor).
// - High byte 0: the RGB colour of the three low bytes. On a palette display a colour
//   that is not one of the 20 static colours is dithered from them.
// - High byte 1: the entry of the default palette (the 20 static colours, NonDithered.h)
//   at the index in the low 16 bits. An index past the palette paints entry 0, black.
// - High byte 2: on a palette display the nearest static colour, solid; otherwise the
//   RGB colour of the three low bytes, as for high byte 0.
// - High bytes 3 to 127: the RGB colour of the three low bytes.

#include "Color.h"

#include <array>

struct TDisplayReading
{
    enum class TKind
    {
        Solid,       // Value: the RGB colour painted (high byte 0)
        SystemColor, // Value: the display element, 0 to 255 (only 0 to 24 name one)
        Dithered,    // Value: the RGB colour wanted (high byte 0); see DitherPattern
    };
    TKind Kind;
    TColor Value;
};

TDisplayReading ReadDisplayColor(TColor value, bool paletteDisplay);

// The one colour (high byte 0) a fill with value shows where it is painted solid: the
// reading's colour; for a system colour, the current colour of the element `systemColor`
// gives (which answers 0, black, for an element it does not know); for a dithered one, the
// static colour nearest to it.
TColor SolidColor(TColor value, bool paletteDisplay, TColor (*systemColor)(int element));

// The static colour nearest to rgb (high byte ignored); the first of equally near ones.
TColor NearestStaticColor(TColor rgb);

// Whether rgb (high byte 0) is one of the 20 static colours.
bool IsStaticColor(TColor rgb);

// The 4x4 ordered dither of rgb (high byte 0), row by row: each cell takes the static
// colour nearest to rgb shifted by the cell's threshold, so the pattern averages out
// close to rgb.
using TDitherPattern = std::array<std::array<TColor, 4>, 4>;
TDitherPattern DitherPattern(TColor rgb);
