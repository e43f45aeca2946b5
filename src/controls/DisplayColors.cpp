// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayColors.h"

#include "DisplayReading.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <cstddef>
#include <cstdint>
#include <iterator>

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

struct TSysColorRole
{
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The 25 display elements, in element order, as roles of the running style's palette.
constexpr TSysColorRole SysColorRoles[] = {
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
    const TSysColorRole &element = SysColorRoles[index];
    return ValueOf(QGuiApplication::palette().color(element.Group, element.Role));
}

QColor DisplayColor(TColor value, bool paletteDisplay)
{
    return RgbOf(SolidColor(value, paletteDisplay, GetSysColor));
}

QBrush FillBrush(TColor value, bool paletteDisplay)
{
    const TDisplayReading reading = ReadDisplayColor(value, paletteDisplay);
    if (reading.Kind != TDisplayReading::TKind::Dithered)
        return QBrush(DisplayColor(value, paletteDisplay));
    const TDitherPattern cells = DitherPattern(reading.Value);
    QImage pattern(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            pattern.setPixelColor(x, y, RgbOf(cells[std::size_t(y)][std::size_t(x)]));
    }
    return QBrush(pattern);
}
