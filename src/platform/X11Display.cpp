// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Display.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace X11Display {
namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *Connection()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_screen_t *DefaultScreen(xcb_connection_t *connection)
{
    // Qt opens the display's default screen; the setup lists the screens in order.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return it.rem ? it.data : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property, or nothing when it is not set.
std::optional<QList<uint32_t>> Cardinals(xcb_connection_t *connection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 64), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return std::nullopt;
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return QList<uint32_t>(values, values + count);
}

// A window manager that follows the desktop conventions names its check window on the
// root, and the check window names itself.
bool WindowManagerRuns(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto onRoot = Cardinals(connection, root, check, XCB_ATOM_WINDOW);
    if (!onRoot || onRoot->isEmpty())
        return false;
    const auto onSelf = Cardinals(connection, onRoot->first(), check, XCB_ATOM_WINDOW);
    return onSelf && !onSelf->isEmpty() && onSelf->first() == onRoot->first();
}

bool WindowManagerSupports(xcb_connection_t *connection, xcb_window_t root, const char *name)
{
    const auto supported =
        Cardinals(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported && supported->contains(Atom(connection, name));
}

} // namespace

QString PaintingShortfall()
{
    xcb_connection_t *connection = Connection();
    const xcb_screen_t *screen = connection ? DefaultScreen(connection) : nullptr;
    if (!screen)
        return {};
    const xcb_setup_t *setup = xcb_get_setup(connection);
    int deepest = 0;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        if (xcb_depth_visuals_length(depths.data) > 0 && depths.data->depth > deepest)
            deepest = depths.data->depth;
    }
    // A depth's pixels take the bits its pixmap format gives them: depth 15 takes 16.
    int bitsPerPixel = deepest;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == deepest)
            bitsPerPixel = formats.data->bits_per_pixel;
    }
    if (bitsPerPixel >= 16)
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    return QStringLiteral("the display \"%1\" offers only %2-bit visuals; at least 16 bits "
                          "per pixel are needed")
        .arg(QString::fromLocal8Bit(display))
        .arg(deepest);
}

std::optional<QMargins> FrameExtents(QWidget *window, int timeoutMs)
{
    xcb_connection_t *connection = Connection();
    const xcb_screen_t *screen = connection ? DefaultScreen(connection) : nullptr;
    if (!screen || !WindowManagerRuns(connection, screen->root) ||
        !WindowManagerSupports(connection, screen->root, "_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");

    // The window manager answers by setting the property on the still unmapped window.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);

    const QDeadlineTimer deadline(timeoutMs);
    do {
        const auto values = Cardinals(connection, id, extents, XCB_ATOM_CARDINAL);
        if (values && values->size() == 4) // left, right, top, bottom
            return QMargins(int((*values)[0]), int((*values)[2]), int((*values)[1]),
                            int((*values)[3]));
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

} // namespace X11Display
