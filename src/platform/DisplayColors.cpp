// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayColors.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <iterator>

#include <cstdint>
#include <limits>

const std::array<TColor, 20> DefaultPalette = {
    0x00000000, 0x00000080, 0x00008000, 0x00008080, 0x00800000, 0x00800080, 0x00808000,
    0x00C0C0C0, 0x00C0DCC0, 0x00F0CAA6, 0x00F0FBFF, 0x00A4A0A0, 0x00808080, 0x000000FF,
    0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF,
};

namespace {

QColor RgbOf(TColor value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

TColor ValueOf(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

TColor NearestStatic(const QColor &colour)
{
    TColor best = DefaultPalette[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (const TColor entry : DefaultPalette) {
        const QColor e = RgbOf(entry);
        const int dr = e.red() - colour.red(), dg = e.green() - colour.green(),
                  db = e.blue() - colour.blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    return best;
}

bool IsStatic(TColor rgb)
{
    for (const TColor entry : DefaultPalette) {
        if (entry == rgb)
            return true;
    }
    return false;
}

int HighByteOf(TColor value)
{
    return static_cast<int>(static_cast<std::uint32_t>(value) >> 24);
}

} // namespace

namespace {

struct SysColorRole
{
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The 25 display elements, in element order, as roles of the running style's palette.
constexpr SysColorRole SysColorRoles[] = {
    {QPalette::Active, QPalette::Mid},             // scroll bar
    {QPalette::Active, QPalette::Dark},            // desktop background
    {QPalette::Active, QPalette::Highlight},       // active caption
    {QPalette::Inactive, QPalette::Mid},           // inactive caption
    {QPalette::Active, QPalette::Window},          // menu
    {QPalette::Active, QPalette::Base},            // window
    {QPalette::Active, QPalette::Shadow},          // window frame
    {QPalette::Active, QPalette::WindowText},      // menu text
    {QPalette::Active, QPalette::Text},            // window text
    {QPalette::Active, QPalette::HighlightedText}, // caption text
    {QPalette::Active, QPalette::Window},          // active border
    {QPalette::Inactive, QPalette::Window},        // inactive border
    {QPalette::Active, QPalette::Dark},            // application work space
    {QPalette::Active, QPalette::Highlight},       // highlight
    {QPalette::Active, QPalette::HighlightedText}, // highlighted text
    {QPalette::Active, QPalette::Button},          // button face
    {QPalette::Active, QPalette::Dark},            // button shadow
    {QPalette::Disabled, QPalette::Text},          // grey text
    {QPalette::Active, QPalette::ButtonText},      // button text
    {QPalette::Inactive, QPalette::WindowText},    // inactive caption text
    {QPalette::Active, QPalette::Light},           // button highlight
    {QPalette::Active, QPalette::Shadow},          // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 3D light
    {QPalette::Active, QPalette::ToolTipText},     // tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // tooltip background
};

} // namespace

TColor GetSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(SysColorRoles)))
        return 0;
    const SysColorRole &element = SysColorRoles[index];
    return ValueOf(QApplication::palette().color(element.Group, element.Role));
}

QColor DisplayColor(TColor value, bool paletteDisplay)
{
    if (value < 0)
        return RgbOf(GetSysColor(value & 0xFF));
    switch (HighByteOf(value)) {
    case 1: {
        const auto index = static_cast<std::uint32_t>(value) & 0xFFFF;
        return RgbOf(index < DefaultPalette.size() ? DefaultPalette[index] : DefaultPalette[0]);
    }
    case 0:
    case 2:
        return paletteDisplay ? RgbOf(NearestStatic(RgbOf(value))) : RgbOf(value);
    default:
        return RgbOf(value);
    }
}

QBrush FillBrush(TColor value, bool paletteDisplay)
{
    if (!paletteDisplay || value < 0 || HighByteOf(value) != 0 || IsStatic(value & 0xFFFFFF))
        return QBrush(DisplayColor(value, paletteDisplay));

    // Ordered 4x4 dither: each pixel takes the static colour nearest to the wanted colour
    // shifted by its threshold, so the pattern averages out close to the wanted colour.
    static constexpr int Bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const QColor wanted = RgbOf(value);
    QImage pattern(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int shift = (Bayer[y][x] - 8) * 8; // -64 .. +56
            const QColor shifted(std::clamp(wanted.red() + shift, 0, 255),
                                 std::clamp(wanted.green() + shift, 0, 255),
                                 std::clamp(wanted.blue() + shift, 0, 255));
            pattern.setPixelColor(x, y, RgbOf(NearestStatic(shifted)));
        }
    }
    return QBrush(pattern);
}
