// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeviceContext.h"

#include "Exceptions.h"

namespace {

// What answers when no source is installed: no screen, no window devices.
class TNoDevices final : public TDeviceSource
{
public:
    HDC ObtainScreenDevice() override { return nullptr; }
    void ReleaseScreenDevice(HDC) noexcept override {}
    HDC ObtainWindowDevice(TWindowId) override { return nullptr; }
};

TNoDevices NoDevices;
TDeviceSource *Installed = nullptr;

TDeviceSource &Source() noexcept
{
    return Installed ? *Installed : NoDevices;
}

} // namespace

TDeviceSource *InstallDeviceSource(TDeviceSource *source) noexcept
{
    TDeviceSource *const previous = Installed;
    Installed = source;
    return previous;
}

HDC GetDC(std::nullptr_t)
{
    return Source().ObtainScreenDevice();
}

void ReleaseDC(std::nullptr_t, HDC dc) noexcept
{
    Source().ReleaseScreenDevice(dc);
}

std::int32_t GetDeviceCaps(const TDeviceContext *dc, int index)
{
    return dc ? dc->Caps(index) : 0;
}

HDC GetWindowDevice(TWindowId window)
{
    const HDC dc = Source().ObtainWindowDevice(window);
    if (!dc)
        throw EOutOfResources("Error creating window device context");
    return dc;
}
