// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandDisplay.h"

#include "RuntimeLibrary.h"
#include "WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>

// Qt gives out its own connection to the compositor from 6.5, where its GUI library is
// built for Wayland.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) && defined(QT_FEATURE_wayland) &&                      \
    QT_FEATURE_wayland == 1
#define HUEVANE_QT_WAYLAND_APPLICATION 1
#include <QtGui/qguiapplication_platform.h>
#endif

#include <wayland-client.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace WaylandDisplay {
namespace {

// The client library, loaded at run time: it is Qt's Wayland platform that loads it, and
// only that platform needs it. Only the functions and protocol descriptions below are used;
// the header's inline requests are spelled out with them.
struct TClientSymbols
{
    static constexpr const char *File = "libwayland-client.so.0";
    decltype(&wl_display_connect) DisplayConnect = nullptr;
    decltype(&wl_display_disconnect) DisplayDisconnect = nullptr;
    decltype(&wl_display_roundtrip) DisplayRoundtrip = nullptr;
    decltype(&wl_display_roundtrip_queue) DisplayRoundtripQueue = nullptr;
    decltype(&wl_display_create_queue) DisplayCreateQueue = nullptr;
    decltype(&wl_event_queue_destroy) EventQueueDestroy = nullptr;
    decltype(&wl_proxy_create_wrapper) ProxyCreateWrapper = nullptr;
    decltype(&wl_proxy_wrapper_destroy) ProxyWrapperDestroy = nullptr;
    decltype(&wl_proxy_set_queue) ProxySetQueue = nullptr;
    decltype(&wl_proxy_marshal_flags) ProxyMarshalFlags = nullptr;
    decltype(&wl_proxy_add_listener) ProxyAddListener = nullptr;
    decltype(&wl_proxy_get_version) ProxyGetVersion = nullptr;
    decltype(&wl_proxy_destroy) ProxyDestroy = nullptr;
    decltype(&wl_log_set_handler_client) LogSetHandlerClient = nullptr;
    const wl_interface *RegistryInterface = nullptr;
    const wl_interface *OutputInterface = nullptr;

    template<class TTake> bool Resolve(const TTake &take)
    {
        return take(DisplayConnect, "wl_display_connect") &&
               take(DisplayDisconnect, "wl_display_disconnect") &&
               take(DisplayRoundtrip, "wl_display_roundtrip") &&
               take(DisplayRoundtripQueue, "wl_display_roundtrip_queue") &&
               take(DisplayCreateQueue, "wl_display_create_queue") &&
               take(EventQueueDestroy, "wl_event_queue_destroy") &&
               take(ProxyCreateWrapper, "wl_proxy_create_wrapper") &&
               take(ProxyWrapperDestroy, "wl_proxy_wrapper_destroy") &&
               take(ProxySetQueue, "wl_proxy_set_queue") &&
               take(ProxyMarshalFlags, "wl_proxy_marshal_flags") &&
               take(ProxyAddListener, "wl_proxy_add_listener") &&
               take(ProxyGetVersion, "wl_proxy_get_version") &&
               take(ProxyDestroy, "wl_proxy_destroy") &&
               take(LogSetHandlerClient, "wl_log_set_handler_client") &&
               take(RegistryInterface, "wl_registry_interface") &&
               take(OutputInterface, "wl_output_interface");
    }
};

// Loaded on first use.
TRuntimeLibrary<TClientSymbols> gClient;

wl_proxy *Proxy(void *object)
{
    return static_cast<wl_proxy *>(object);
}

template<typename Listener> void AddListener(void *proxy, const Listener &listener, void *data)
{
    gClient->ProxyAddListener(
        Proxy(proxy), reinterpret_cast<void (**)(void)>(const_cast<Listener *>(&listener)), data);
}

struct TDisconnectDeleter
{
    void operator()(wl_display *display) const { gClient->DisplayDisconnect(display); }
};
struct TRegistryDeleter
{
    void operator()(wl_registry *registry) const { gClient->ProxyDestroy(Proxy(registry)); }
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
        const uint32_t version = gClient->ProxyGetVersion(Proxy(proxy));
        if (version >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            gClient->ProxyMarshalFlags(Proxy(proxy), WL_OUTPUT_RELEASE, nullptr, version,
                                       WL_MARSHAL_FLAG_DESTROY);
        else
            gClient->ProxyDestroy(Proxy(proxy));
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
    const wl_interface *outputInterface = gClient->OutputInterface;
    if (std::strcmp(interface, outputInterface->name) != 0)
        return;
    // Version 4 names the output; the listener knows no event past it.
    const uint32_t bound = std::min<uint32_t>(version, 4);
    auto *outputs = static_cast<Outputs *>(data);
    auto &entry = outputs->emplace_back(std::make_unique<TBoundOutput>());
    entry->proxy = reinterpret_cast<wl_output *>(
        gClient->ProxyMarshalFlags(Proxy(registry), WL_REGISTRY_BIND, outputInterface, bound, 0, id,
                                   outputInterface->name, bound, nullptr));
    AddListener(entry->proxy, OutputListener, &entry->output);
}

void OnGlobalRemove(void *, wl_registry *, uint32_t) {}

constexpr wl_registry_listener RegistryListener = {
    .global = OnGlobal,
    .global_remove = OnGlobalRemove,
};

// The compositor's outputs, asked through `display`: the connection itself, or a wrapper of
// it whose requests and events go through the event queue `queue` of their own.
QList<TOutput> ReadOutputsThrough(wl_display *connection, wl_display *display,
                                  wl_event_queue *queue)
{
    const auto roundtrip = [&] {
        return queue ? gClient->DisplayRoundtripQueue(connection, queue)
                     : gClient->DisplayRoundtrip(connection);
    };
    Outputs outputs;
    {
        const std::unique_ptr<wl_registry, TRegistryDeleter> registry(
            reinterpret_cast<wl_registry *>(gClient->ProxyMarshalFlags(
                Proxy(display), WL_DISPLAY_GET_REGISTRY, gClient->RegistryInterface,
                gClient->ProxyGetVersion(Proxy(display)), 0, nullptr)));
        AddListener(registry.get(), RegistryListener, &outputs);
        // The first round trip lists the globals, the second brings each output's events.
        if (roundtrip() < 0 || roundtrip() < 0)
            outputs.clear();
    }
    QList<TOutput> read;
    for (const auto &entry : outputs)
        read.append(entry->output);
    outputs.clear(); // the proxies go before their queue and connection
    return read;
}

// Qt's own connection, where the Qt release gives it out.
wl_display *QtConnection()
{
#ifdef HUEVANE_QT_WAYLAND_APPLICATION
    const auto *wayland =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>() : nullptr;
    return wayland ? wayland->display() : nullptr;
#else
    return nullptr;
#endif
}

// The compositor's outputs. On Qt's connection where Qt gives it out, through a queue of
// our own, so that Qt's events stay Qt's to read and ours never reach Qt; otherwise on a
// connection of our own, to the compositor $WAYLAND_DISPLAY names, as Qt's.
QList<TOutput> ReadOutputs()
{
    if (!gClient.Open())
        return {};
    if (wl_display *qt = QtConnection()) {
        wl_event_queue *queue = gClient->DisplayCreateQueue(qt);
        auto *wrapper = static_cast<wl_display *>(gClient->ProxyCreateWrapper(qt));
        if (!queue || !wrapper) {
            if (wrapper)
                gClient->ProxyWrapperDestroy(wrapper);
            if (queue)
                gClient->EventQueueDestroy(queue);
            return {};
        }
        gClient->ProxySetQueue(Proxy(wrapper), queue);
        QList<TOutput> read = ReadOutputsThrough(qt, wrapper, queue);
        gClient->ProxyWrapperDestroy(wrapper);
        gClient->EventQueueDestroy(queue);
        return read;
    }
    const std::unique_ptr<wl_display, TDisconnectDeleter> own(gClient->DisplayConnect(nullptr));
    if (!own)
        return {};
    return ReadOutputsThrough(own.get(), own.get(), nullptr);
}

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
    if (sink && CurrentPlatform() == TPlatform::Wayland) {
        // Loaded before Qt's Wayland platform loads it, so that its first complaint, about
        // a compositor it cannot reach, comes here too.
        if (gClient.Open())
            gClient->LogSetHandlerClient(LibraryMessage);
        return;
    }
    if (!sink && gClient.IsOpen() && CurrentPlatform() != TPlatform::Wayland)
        gClient.Close(); // Qt went elsewhere: the library goes again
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
    if (CurrentPlatform() != TPlatform::Wayland)
        return {};
    const QList<TOutput> outputs = ReadOutputs();
    const qsizetype index =
        MatchingOutput(outputs, screen.name(), screen.manufacturer(), screen.model());
    return index >= 0 ? PixelsOnDesktop(outputs.at(index)) : QSize();
}

} // namespace WaylandDisplay
