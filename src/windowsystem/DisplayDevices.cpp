// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSystem.h"

#include "WaylandDisplay.h"
#include "X11Display.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What our drawing layer, QPainter on a window, provides on any screen Qt supports. These
// are facts of the layer, not answers of the display, so they are written down here.
constexpr std::int32_t DrawingCaps =
    RC_BITBLT        // drawPixmap copies blocks of pixels 1:1
    | RC_BITMAP64    // images and pixmaps are limited by memory only, far beyond 64 KB
    | RC_DI_BITMAP   // whatever a window draws can be drawn into a QImage
    | RC_DIBTODEV    // drawImage puts device-independent images on the window
    | RC_BIGFONT     // the font engine loads font files of any size
    | RC_STRETCHBLT  // drawPixmap into a rectangle of another size scales
    | RC_STRETCHDIB; // drawImage into a rectangle of another size scales
// Not claimed: banding and scaling (a window is drawn whole, in its own pixels), flood
// fill (QPainter has none), device-held bitmaps (pixmaps are kept in our memory), and the
// four capabilities that describe driver internals Qt does not have.

// The window whose native window has this id. Only windows that have a native window are
// asked: asking any other for its id would create one.
QWindow *NativeWindow(WId id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [id](const QWindow *window) {
        return window->handle() && window->winId() == id;
    });
    return found != windows.end() ? *found : nullptr;
}

class TScreenDevice final : public TDeviceContext
{
public:
    explicit TScreenDevice(QScreen *screen) : mScreen(screen) {}
    bool StandsFor(const QScreen *screen) const { return mScreen == screen; }

private:
    std::int32_t Caps(int index) const override;

    QPointer<QScreen> mScreen;
};

std::int32_t TScreenDevice::Caps(int index) const
{
    if (!mScreen)
        return 0;
    const int depth = mScreen->depth();
    const bool palette = IsPaletteScreen(mScreen);
    const QSize pixels = DevicePixels(*mScreen);
    switch (index) {
    case HORZRES:
        return pixels.width();
    case VERTRES:
        return pixels.height();
    case BITSPIXEL:
        return depth;
    case PLANES:
        return 1;
    case RASTERCAPS:
        return DrawingCaps | (palette ? RC_PALETTE : 0);
    case SIZEPALETTE:
        return palette ? 1 << depth : 0;
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return palette || depth >= 32 ? 24 : depth;
    default:
        return 0;
    }
}

class TDisplayDevices final : public TDeviceSource
{
public:
    HDC ObtainScreenDevice() override { return DeviceFor(QGuiApplication::primaryScreen()); }
    void ReleaseScreenDevice(HDC) noexcept override {}
    HDC ObtainWindowDevice(TWindowId window) override
    {
        // The screen the window system put the window on, shown or not.
        const QWindow *native = NativeWindow(static_cast<WId>(window));
        return native ? DeviceFor(native->screen()) : nullptr;
    }

private:
    // One device per screen, kept for the source's life: a handle given out stays valid
    // even after its screen has gone (it then answers 0).
    HDC DeviceFor(QScreen *screen)
    {
        if (!screen)
            return nullptr;
        for (const std::unique_ptr<TScreenDevice> &device : mDevices) {
            if (device->StandsFor(screen))
                return device.get();
        }
        return mDevices.emplace_back(std::make_unique<TScreenDevice>(screen)).get();
    }

    std::vector<std::unique_ptr<TScreenDevice>> mDevices;
};

// Qt's own screen geometry is in logical pixels, rounded from the window system's figure,
// so it cannot be scaled back; the window system is asked instead. Elsewhere (a platform
// without a window system) the logical size at the screen's ratio is all there is.
QSize ScreenPixels(const QScreen &screen)
{
    if (const QSize pixels = X11Display::ScreenPixels(screen); !pixels.isEmpty())
        return pixels;
    if (const QSize pixels = WaylandDisplay::ScreenPixels(screen); !pixels.isEmpty())
        return pixels;
    return (QSizeF(screen.size()) * screen.devicePixelRatio()).toSize();
}

// What the window system says of a screen's size, asked once per screen and asked again
// only once a screen has changed, been added or gone: the device report asks for it many
// times, and each question would cost round trips to the server or a connection to the
// compositor. A change of scale that keeps the logical size comes with no signal of the
// screen's, so the figure is also kept with the logical size and ratio it was read at.
// Lives as long as the application object.
class TScreenPixelCache final : public QObject
{
public:
    static TScreenPixelCache *Instance()
    {
        static QPointer<TScreenPixelCache> cache;
        if (!cache && qGuiApp)
            cache = new TScreenPixelCache(qGuiApp);
        return cache;
    }

    QSize Pixels(const QScreen &screen)
    {
        const TRead now{screen.size(), screen.devicePixelRatio(), {}};
        if (const auto known = mPixels.constFind(&screen); known != mPixels.cend()) {
            if (known->logical == now.logical && known->ratio == now.ratio)
                return known->pixels;
            Forget();
        }
        const QSize pixels = ScreenPixels(screen);
        mPixels.insert(&screen, {now.logical, now.ratio, pixels});
        const auto changed = [this] { Forget(); };
        connect(&screen, &QScreen::geometryChanged, this, changed);
        connect(&screen, &QScreen::physicalDotsPerInchChanged, this, changed);
        connect(&screen, &QScreen::logicalDotsPerInchChanged, this, changed);
        connect(&screen, &QScreen::orientationChanged, this, changed);
        connect(&screen, &QScreen::refreshRateChanged, this, changed);
        connect(&screen, &QObject::destroyed, this, changed);
        return pixels;
    }

private:
    explicit TScreenPixelCache(QObject *parent) : QObject(parent)
    {
        const auto changed = [this] { Forget(); };
        connect(qGuiApp, &QGuiApplication::screenAdded, this, changed);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, changed);
    }

    void Forget()
    {
        for (const QScreen *screen : mPixels.keys())
            disconnect(screen, nullptr, this, nullptr);
        mPixels.clear();
    }

    struct TRead
    {
        QSize logical;
        qreal ratio;
        QSize pixels;
    };
    QHash<const QScreen *, TRead> mPixels;
};

} // namespace

QSize DevicePixels(const QScreen &screen)
{
    if (TScreenPixelCache *cache = TScreenPixelCache::Instance())
        return cache->Pixels(screen);
    return ScreenPixels(screen);
}

bool IsPaletteScreen(const QScreen *screen)
{
    return screen && screen->depth() >= 1 && screen->depth() <= 8;
}

TDeviceSource &DisplayDeviceSource()
{
    static TDisplayDevices source;
    return source;
}
