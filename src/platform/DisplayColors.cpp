#include "DisplayColors.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>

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

TColor GetSysColor(int index)
{
    const QPalette palette = QApplication::palette();
    const auto active = [&](QPalette::ColorRole role) {
        return palette.color(QPalette::Active, role);
    };
    const auto inactive = [&](QPalette::ColorRole role) {
        return palette.color(QPalette::Inactive, role);
    };
    QColor colour;
    switch (index) {
    case 0:
        colour = active(QPalette::Mid);
        break; // scroll bar
    case 1:
        colour = active(QPalette::Dark);
        break; // desktop background
    case 2:
        colour = active(QPalette::Highlight);
        break; // active caption
    case 3:
        colour = inactive(QPalette::Mid);
        break; // inactive caption
    case 4:
        colour = active(QPalette::Window);
        break; // menu
    case 5:
        colour = active(QPalette::Base);
        break; // window
    case 6:
        colour = active(QPalette::Shadow);
        break; // window frame
    case 7:
        colour = active(QPalette::WindowText);
        break; // menu text
    case 8:
        colour = active(QPalette::Text);
        break; // window text
    case 9:
        colour = active(QPalette::HighlightedText);
        break; // caption text
    case 10:
        colour = active(QPalette::Window);
        break; // active border
    case 11:
        colour = inactive(QPalette::Window);
        break; // inactive border
    case 12:
        colour = active(QPalette::Dark);
        break; // application work space
    case 13:
        colour = active(QPalette::Highlight);
        break; // highlight
    case 14:
        colour = active(QPalette::HighlightedText);
        break; // highlighted text
    case 15:
        colour = active(QPalette::Button);
        break; // button face
    case 16:
        colour = active(QPalette::Dark);
        break; // button shadow
    case 17:
        colour = palette.color(QPalette::Disabled, QPalette::Text);
        break; // grey text
    case 18:
        colour = active(QPalette::ButtonText);
        break; // button text
    case 19:
        colour = inactive(QPalette::WindowText);
        break; // inactive caption text
    case 20:
        colour = active(QPalette::Light);
        break; // button highlight
    case 21:
        colour = active(QPalette::Shadow);
        break; // 3D dark shadow
    case 22:
        colour = active(QPalette::Midlight);
        break; // 3D light
    case 23:
        colour = active(QPalette::ToolTipText);
        break; // tooltip text
    case 24:
        colour = active(QPalette::ToolTipBase);
        break; // tooltip background
    default:
        return 0;
    }
    return ValueOf(colour);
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
