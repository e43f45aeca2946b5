// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeviceReport.h"

#include "DeviceQueries.h"

namespace {

std::string Decimal(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace

void WriteDeviceReport(const std::function<HDC()> &windowDevice,
                       const std::function<void(const std::string &)> &addLine)
{
    const auto windowCaps = [&windowDevice](int index) {
        return GetDeviceCaps(windowDevice(), index);
    };

    const bool palette = IsPaletteDevice();
    const std::int32_t colors = GetColorCount();
    const std::int32_t width = windowCaps(HORZRES);
    const std::int32_t height = windowCaps(VERTRES);
    addLine(std::string(palette ? "Palette Device" : "True Color Device") + "; Color Depth = " +
            Decimal(colors) + " Colors; " + "Pixels:  " + Decimal(width) + " x " + Decimal(height));

    addLine("Actual Color Resolution = " + Decimal(windowCaps(COLORRES)));
    addLine("Reserved Entries in Palette = " + Decimal(windowCaps(NUMRESERVED)));
    addLine("Physical Size of Palette = " + Decimal(windowCaps(SIZEPALETTE)));

    for (const TRasterCapability &capability : RasterCapabilities) {
        const bool has = (windowCaps(RASTERCAPS) & capability.Flag) > 0;
        addLine(std::string(has ? "Yes:  " : "No:   ") + std::string(capability.Description));
    }
}
