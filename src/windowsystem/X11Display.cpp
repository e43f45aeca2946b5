// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Display.h"

#include "RuntimeLibrary.h"
#include "WindowSystem.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace X11Display {
namespace {

struct TFreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, TFreeDeleter>;

struct TDisconnectDeleter
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using OwnConnection = std::unique_ptr<xcb_connection_t, TDisconnectDeleter>;

// The RandR extension's client library, loaded at run time: Qt's X11 platform loads it, and
// only that platform needs it.
struct TRandrSymbols
{
    static constexpr const char *File = "libxcb-randr.so.0";
    xcb_extension_t *Id = nullptr;
    decltype(&xcb_randr_query_version) QueryVersion = nullptr;
    decltype(&xcb_randr_query_version_reply) QueryVersionReply = nullptr;
    decltype(&xcb_randr_get_screen_resources_current) GetScreenResourcesCurrent = nullptr;
    decltype(&xcb_randr_get_screen_resources_current_reply) GetScreenResourcesCurrentReply =
        nullptr;
    decltype(&xcb_randr_get_screen_resources_current_outputs) ScreenResourcesCurrentOutputs =
        nullptr;
    decltype(&xcb_randr_get_screen_resources_current_outputs_length)
        ScreenResourcesCurrentOutputsLength = nullptr;
    decltype(&xcb_randr_get_output_info) GetOutputInfo = nullptr;
    decltype(&xcb_randr_get_output_info_reply) GetOutputInfoReply = nullptr;
    decltype(&xcb_randr_get_output_info_name) OutputInfoName = nullptr;
    decltype(&xcb_randr_get_output_info_name_length) OutputInfoNameLength = nullptr;
    decltype(&xcb_randr_get_crtc_info) GetCrtcInfo = nullptr;
    decltype(&xcb_randr_get_crtc_info_reply) GetCrtcInfoReply = nullptr;

    template<class TTake> bool Resolve(const TTake &take)
    {
        return take(Id, "xcb_randr_id") && take(QueryVersion, "xcb_randr_query_version") &&
               take(QueryVersionReply, "xcb_randr_query_version_reply") &&
               take(GetScreenResourcesCurrent, "xcb_randr_get_screen_resources_current") &&
               take(GetScreenResourcesCurrentReply,
                    "xcb_randr_get_screen_resources_current_reply") &&
               take(ScreenResourcesCurrentOutputs,
                    "xcb_randr_get_screen_resources_current_outputs") &&
               take(ScreenResourcesCurrentOutputsLength,
                    "xcb_randr_get_screen_resources_current_outputs_length") &&
               take(GetOutputInfo, "xcb_randr_get_output_info") &&
               take(GetOutputInfoReply, "xcb_randr_get_output_info_reply") &&
               take(OutputInfoName, "xcb_randr_get_output_info_name") &&
               take(OutputInfoNameLength, "xcb_randr_get_output_info_name_length") &&
               take(GetCrtcInfo, "xcb_randr_get_crtc_info") &&
               take(GetCrtcInfoReply, "xcb_randr_get_crtc_info_reply");
    }
};

// Loaded on first use and kept.
TRuntimeLibrary<TRandrSymbols> gRandr;

xcb_connection_t *Connection()
{
    if (!qGuiApp || CurrentPlatform() != TPlatform::X11)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the X server's RandR can tell the monitors: a request of an extension the server
// does not have would close the connection, Qt's with it, and the current screen resources
// came with RandR 1.3. On Qt's connection Qt has asked for the extension, and xcb keeps
// that answer.
bool RandrAnswers(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, gRandr->Id);
    if (!extension || !extension->present)
        return false;
    const Reply<xcb_randr_query_version_reply_t> version(
        gRandr->QueryVersionReply(connection, gRandr->QueryVersion(connection, 1, 3), nullptr));
    return version && (version->major_version > 1 ||
                       (version->major_version == 1 && version->minor_version >= 3));
}

// The screen Qt opened: the one $DISPLAY names, read as xcb_connect reads it; the program
// gives Qt no -display option. Every window of the program is on it.
const xcb_screen_t *QtScreen(xcb_connection_t *connection)
{
    char *host = nullptr;
    int display = 0;
    int number = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &number))
        number = 0;
    std::free(host);
    return ScreenNumbered(connection, number);
}

// The atoms the frame watch uses, asked for together: one round trip for all. Atoms are the
// server's, the same on every connection.
struct TAtoms
{
    xcb_atom_t Check = XCB_ATOM_NONE;
    xcb_atom_t Supported = XCB_ATOM_NONE;
    xcb_atom_t RequestExtents = XCB_ATOM_NONE;
    xcb_atom_t Extents = XCB_ATOM_NONE;
    xcb_atom_t State = XCB_ATOM_NONE;
};

TAtoms InternAtoms(xcb_connection_t *connection)
{
    TAtoms atoms;
    const std::pair<xcb_atom_t *, const char *> names[] = {
        {&atoms.Check, "_NET_SUPPORTING_WM_CHECK"},
        {&atoms.Supported, "_NET_SUPPORTED"},
        {&atoms.RequestExtents, "_NET_REQUEST_FRAME_EXTENTS"},
        {&atoms.Extents, "_NET_FRAME_EXTENTS"},
        {&atoms.State, "WM_STATE"},
    };
    std::vector<xcb_intern_atom_cookie_t> asked;
    for (const auto &[atom, name] : names)
        asked.push_back(xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name));
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, asked[i], nullptr));
        if (reply)
            *names[i].first = reply->atom;
    }
    return atoms;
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
bool WindowManagerRuns(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t check)
{
    const auto onRoot = Cardinals(connection, root, check, XCB_ATOM_WINDOW);
    if (!onRoot || onRoot->isEmpty())
        return false;
    const auto onSelf = Cardinals(connection, onRoot->first(), check, XCB_ATOM_WINDOW);
    return onSelf && !onSelf->isEmpty() && onSelf->first() == onRoot->first();
}

bool WindowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t supported,
                           xcb_atom_t feature)
{
    const auto listed = Cardinals(connection, root, supported, XCB_ATOM_ATOM);
    return listed && listed->contains(feature);
}

// Waits until `property` of `window` changes, or the deadline passes. The connection must
// have selected PropertyChangeMask on the window.
bool PropertyChanged(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                     const QDeadlineTimer &deadline)
{
    const int fd = xcb_get_file_descriptor(connection);
    for (;;) {
        // xcb may already hold the event, read while it waited for a reply.
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if (notify->window == window && notify->atom == property)
                return true;
        }
        if (xcb_connection_has_error(connection) || deadline.hasExpired())
            return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

const xcb_screen_t *ScreenNumbered(xcb_connection_t *connection, int number)
{
    // The setup lists the screens in order.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), --number) {
        if (number == 0)
            return it.data;
    }
    return nullptr;
}

TDeepestVisual DeepestVisual(xcb_connection_t *connection, const xcb_screen_t &screen)
{
    TDeepestVisual deepest;
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
         xcb_depth_next(&depths)) {
        if (xcb_depth_visuals_length(depths.data) > 0 && depths.data->depth > deepest.Depth)
            deepest.Depth = depths.data->depth;
    }
    // A depth's pixels take the bits its pixmap format gives them: depth 15 takes 16.
    deepest.BitsPerPixel = deepest.Depth;
    for (auto formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(connection)); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == deepest.Depth)
            deepest.BitsPerPixel = formats.data->bits_per_pixel;
    }
    return deepest;
}

QSize MonitorPixels(xcb_connection_t *connection, const xcb_screen_t &screen,
                    const QByteArray &output)
{
    const QSize whole(screen.width_in_pixels, screen.height_in_pixels);
    if (output.isEmpty() || !gRandr.Open() || !RandrAnswers(connection))
        return whole;
    const Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        gRandr->GetScreenResourcesCurrentReply(
            connection, gRandr->GetScreenResourcesCurrent(connection, screen.root), nullptr));
    if (!resources)
        return whole;
    const xcb_randr_output_t *outputs = gRandr->ScreenResourcesCurrentOutputs(resources.get());
    const int count = gRandr->ScreenResourcesCurrentOutputsLength(resources.get());
    // Every output is asked at once, and the answers read after: one round trip, not one
    // for each output.
    std::vector<xcb_randr_get_output_info_cookie_t> asked;
    asked.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        asked.push_back(gRandr->GetOutputInfo(connection, outputs[i], resources->config_timestamp));
    xcb_randr_crtc_t crtcOfOutput = XCB_NONE;
    for (const xcb_randr_get_output_info_cookie_t cookie : asked) {
        const Reply<xcb_randr_get_output_info_reply_t> info(
            gRandr->GetOutputInfoReply(connection, cookie, nullptr));
        if (!info || info->crtc == XCB_NONE || crtcOfOutput != XCB_NONE)
            continue; // the remaining answers are still read, and freed
        const QByteArray name(reinterpret_cast<const char *>(gRandr->OutputInfoName(info.get())),
                              gRandr->OutputInfoNameLength(info.get()));
        if (name == output)
            crtcOfOutput = info->crtc;
    }
    if (crtcOfOutput == XCB_NONE)
        return whole;
    // A CRTC's size is on the screen, already turned by its rotation.
    const Reply<xcb_randr_get_crtc_info_reply_t> crtc(gRandr->GetCrtcInfoReply(
        connection, gRandr->GetCrtcInfo(connection, crtcOfOutput, resources->config_timestamp),
        nullptr));
    if (crtc && crtc->width > 0 && crtc->height > 0)
        return QSize(crtc->width, crtc->height);
    return whole;
}

QString PaintingShortfall()
{
    xcb_connection_t *connection = Connection();
    const xcb_screen_t *screen = connection ? QtScreen(connection) : nullptr;
    if (!screen)
        return {};
    const TDeepestVisual deepest = DeepestVisual(connection, *screen);
    if (deepest.BitsPerPixel >= 16)
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    return QStringLiteral("the display \"%1\" offers only %2-bit visuals; at least 16 bits "
                          "per pixel are needed")
        .arg(QString::fromLocal8Bit(display))
        .arg(deepest.Depth);
}

QSize ScreenPixels(const QScreen &screen)
{
    xcb_connection_t *connection = Connection();
    const xcb_screen_t *root = connection ? QtScreen(connection) : nullptr;
    return root ? MonitorPixels(connection, *root, screen.name().toLocal8Bit()) : QSize();
}

std::unique_ptr<TFrameWatch> TFrameWatch::Start(WId window)
{
    xcb_connection_t *qt = Connection();
    const xcb_screen_t *screen = qt ? QtScreen(qt) : nullptr;
    if (!screen)
        return nullptr;
    const TAtoms atoms = InternAtoms(qt);
    if (!WindowManagerRuns(qt, screen->root, atoms.Check))
        return nullptr;
    const auto id = xcb_window_t(window);
    // The window must exist on the server before another client can name it.
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));

    // The frame is followed on a connection of our own: selecting the property's events on
    // Qt's connection would replace the event mask Qt keeps on the window, and its events
    // are Qt's to read. Event masks are per client, so ours leaves Qt's alone. Qt opened
    // the display $DISPLAY names: the program gives it no -display option.
    OwnConnection own(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(own.get()))
        return nullptr;
    const xcb_screen_t *ownScreen = QtScreen(own.get());
    if (!ownScreen || ownScreen->root != screen->root)
        return nullptr; // not the display Qt runs on
    // The window manager's moves of the frame reach the window as the synthetic configure
    // events it sends.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const Reply<xcb_generic_error_t> refused(xcb_request_check(
        own.get(),
        xcb_change_window_attributes_checked(own.get(), id, XCB_CW_EVENT_MASK, &events)));
    if (refused)
        return nullptr;
    std::unique_ptr<TFrameWatch> watch(new TFrameWatch(own.release(), window));
    watch->mRoot = screen->root;
    watch->mSupportedAtom = atoms.Supported;
    watch->mRequestAtom = atoms.RequestExtents;
    watch->mExtentsAtom = atoms.Extents;
    watch->mStateAtom = atoms.State;
    return watch;
}

TFrameWatch::TFrameWatch(xcb_connection_t *connection, WId window)
    : mConnection(connection),
      mWindow(unsigned(window))
{}

TFrameWatch::~TFrameWatch()
{
    delete mNotifier; // before the descriptor it watches is closed
    xcb_disconnect(mConnection);
}

std::optional<QMargins> TFrameWatch::Read() const
{
    const auto values = Cardinals(mConnection, mWindow, mExtentsAtom, XCB_ATOM_CARDINAL);
    if (!values || values->size() != 4) // left, right, top, bottom
        return std::nullopt;
    return QMargins(int((*values)[0]), int((*values)[2]), int((*values)[1]), int((*values)[3]));
}

std::optional<QPoint> TFrameWatch::ClientCorner() const
{
    const Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        mConnection, xcb_translate_coordinates(mConnection, mWindow, mRoot, 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

bool TFrameWatch::Minimised() const
{
    // WM_STATE's first value is the state: 1 normal, 3 iconic.
    constexpr uint32_t Iconic = 3;
    const auto state = Cardinals(mConnection, mWindow, mStateAtom, mStateAtom);
    return state && !state->isEmpty() && state->first() == Iconic;
}

std::optional<QMargins> TFrameWatch::Ask(int timeoutMs)
{
    // The window manager answers by setting the property on the still unmapped window.
    // Asked of every window manager: i3 answers without listing the request as supported.
    // The answer is waited for only where it is listed, and kwin, which never answers, does
    // not list it; an answer that comes later moves the window as a frame set after mapping
    // does.
    const bool listed = WindowManagerSupports(mConnection, mRoot, mSupportedAtom, mRequestAtom);
    const QDeadlineTimer deadline(timeoutMs);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = mWindow;
    request.type = mRequestAtom;
    xcb_send_event(mConnection, 0, mRoot,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(mConnection);
    std::optional<QMargins> answer;
    // Read each time the property changes, and once more at the deadline: a frame set
    // before the request still counts when the window manager does not set it again.
    while (listed) {
        const bool changed = PropertyChanged(mConnection, mWindow, mExtentsAtom, deadline);
        answer = Read();
        if (answer || !changed)
            break;
    }
    // From now on the event loop reads the connection. Events xcb already holds would not
    // wake it, so they are read once it runs.
    mNotifier = new QSocketNotifier(xcb_get_file_descriptor(mConnection), QSocketNotifier::Read);
    connect(mNotifier, &QSocketNotifier::activated, this, &TFrameWatch::ReadEvents);
    QMetaObject::invokeMethod(this, &TFrameWatch::ReadEvents, Qt::QueuedConnection);
    return answer;
}

void TFrameWatch::ReadEvents()
{
    // Reading the property can bring more events into xcb's queue, which the descriptor
    // would not announce: read until nothing is left.
    for (;;) {
        bool changed = false;
        bool moved = false;
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(mConnection)}) {
            switch (event->response_type & 0x7F) {
            case XCB_PROPERTY_NOTIFY: {
                const auto *notify =
                    reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
                changed |= notify->window == mWindow && notify->atom == mExtentsAtom;
                break;
            }
            case XCB_CONFIGURE_NOTIFY:
            case XCB_MAP_NOTIFY:
            case XCB_REPARENT_NOTIFY:
                moved = true;
                break;
            default:
                break;
            }
        }
        if (xcb_connection_has_error(mConnection)) {
            mNotifier->setEnabled(false); // the server has gone; nothing more will come
            return;
        }
        if (!changed && !moved)
            return;
        if (const std::optional<QMargins> frame = changed ? Read() : std::nullopt)
            Q_EMIT FrameChanged(*frame);
        if (moved)
            Q_EMIT Moved();
    }
}

} // namespace X11Display
