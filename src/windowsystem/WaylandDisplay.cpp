// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandDisplay.h"

#include <QGuiApplication>
#include <QScreen>

#include <wayland-client.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace WaylandDisplay {
namespace {

struct DisconnectDeleter
{
    void operator()(wl_display *display) const { wl_display_disconnect(display); }
};
struct RegistryDeleter
{
    void operator()(wl_registry *registry) const { wl_registry_destroy(registry); }
};

// An output being read; the proxy goes with it.
struct TBoundOutput
{
    TOutput output;
    wl_output *proxy = nullptr;
    ~TBoundOutput()
    {
        if (!proxy)
            return;
        if (wl_output_get_version(proxy) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(proxy);
        else
            wl_output_destroy(proxy);
    }
};
using Outputs = std::vector<std::unique_ptr<TBoundOutput>>;

void OnGeometry(void *data, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
                const char *make, const char *model, int32_t transform)
{
    auto *output = static_cast<TOutput *>(data);
    output->manufacturer = QString::fromUtf8(make);
    output->model = QString::fromUtf8(model);
    output->transform = transform;
}

void OnMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<TOutput *>(data)->mode = QSize(width, height);
}

void OnDone(void *, wl_output *) {}
void OnScale(void *, wl_output *, int32_t) {}

void OnName(void *data, wl_output *, const char *name)
{
    static_cast<TOutput *>(data)->name = QString::fromUtf8(name);
}

void OnDescription(void *, wl_output *, const char *) {}

constexpr wl_output_listener OutputListener = {
    .geometry = OnGeometry,
    .mode = OnMode,
    .done = OnDone,
    .scale = OnScale,
    .name = OnName,
    .description = OnDescription,
};

void OnGlobal(void *data, wl_registry *registry, uint32_t id, const char *interface,
              uint32_t version)
{
    if (std::strcmp(interface, wl_output_interface.name) != 0)
        return;
    // Version 4 names the output; the listener knows no event past it.
    const uint32_t bound = std::min<uint32_t>(version, 4);
    auto *outputs = static_cast<Outputs *>(data);
    auto &entry = outputs->emplace_back(std::make_unique<TBoundOutput>());
    entry->proxy =
        static_cast<wl_output *>(wl_registry_bind(registry, id, &wl_output_interface, bound));
    wl_output_add_listener(entry->proxy, &OutputListener, &entry->output);
}

void OnGlobalRemove(void *, wl_registry *, uint32_t) {}

constexpr wl_registry_listener RegistryListener = {
    .global = OnGlobal,
    .global_remove = OnGlobalRemove,
};

// The compositor's outputs, read on a connection of our own: Qt's is Qt's to read, and
// Qt 6.4 does not give it out. Qt connected to the compositor $WAYLAND_DISPLAY names.
QList<TOutput> ReadOutputs()
{
    const std::unique_ptr<wl_display, DisconnectDeleter> display(wl_display_connect(nullptr));
    if (!display)
        return {};
    Outputs outputs;
    {
        const std::unique_ptr<wl_registry, RegistryDeleter> registry(
            wl_display_get_registry(display.get()));
        wl_registry_add_listener(registry.get(), &RegistryListener, &outputs);
        // The first round trip lists the globals, the second brings each output's events.
        if (wl_display_roundtrip(display.get()) < 0 || wl_display_roundtrip(display.get()) < 0)
            outputs.clear();
    }
    QList<TOutput> read;
    for (const auto &entry : outputs)
        read.append(entry->output);
    outputs.clear(); // the proxies go before their connection
    return read;
}

// The outputs as last read; read again once a screen has changed.
std::optional<QList<TOutput>> gOutputs;

void (*gLibraryMessageSink)(const char *text) = nullptr;

void LibraryMessage(const char *format, va_list arguments)
{
    if (!gLibraryMessageSink) {
        std::vfprintf(stderr, format, arguments);
        return;
    }
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    gLibraryMessageSink(text);
}

} // namespace

void RouteLibraryMessages(void (*sink)(const char *text))
{
    gLibraryMessageSink = sink;
    wl_log_set_handler_client(LibraryMessage);
}

QSize PixelsOnDesktop(const TOutput &output)
{
    // Odd transforms are the quarter turns, flipped or not.
    return output.transform % 2 ? output.mode.transposed() : output.mode;
}

qsizetype MatchingOutput(const QList<TOutput> &outputs, const QString &name,
                         const QString &manufacturer, const QString &model)
{
    if (!name.isEmpty()) {
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            if (outputs[i].name == name)
                return i;
        }
    }
    qsizetype alike = -1;
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        if (outputs[i].manufacturer != manufacturer || outputs[i].model != model)
            continue;
        if (alike >= 0) {
            alike = -1; // two monitors of one model: the maker tells nothing
            break;
        }
        alike = i;
    }
    if (alike >= 0)
        return alike;
    return outputs.size() == 1 ? 0 : -1;
}

QSize ScreenPixels(const QScreen &screen)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    if (!gOutputs)
        gOutputs = ReadOutputs();
    const qsizetype index =
        MatchingOutput(*gOutputs, screen.name(), screen.manufacturer(), screen.model());
    return index >= 0 ? PixelsOnDesktop(gOutputs->at(index)) : QSize();
}

void ForgetOutputs()
{
    gOutputs.reset();
}

} // namespace WaylandDisplay
