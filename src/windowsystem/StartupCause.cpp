// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartupCause.h"

#include <QRegularExpression>

namespace {

// The name in quotes after `lead` in one of `messages`, or empty.
QString QuotedAfter(const QStringList &messages, QLatin1String lead)
{
    for (const QString &message : messages) {
        const qsizetype at = message.indexOf(lead);
        if (at < 0)
            continue;
        const qsizetype open = at + lead.size();
        const qsizetype close = message.indexOf(QLatin1Char('"'), open);
        if (close > open)
            return message.mid(open, close - open);
    }
    return {};
}

const QString *MessageWith(const QStringList &messages, QLatin1String part)
{
    for (const QString &message : messages)
        if (message.contains(part))
            return &message;
    return nullptr;
}

QString DisplayCause(const TStartupFacts &facts)
{
    if (facts.display.isEmpty())
        return QStringLiteral("cannot open a display (DISPLAY is not set)");
    // The X server's own reason for refusing, which the X library writes out as it comes.
    const QString reason = facts.libraryOutput.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!reason.isEmpty())
        return QStringLiteral("the X server of display \"%1\" refused the connection: %2")
            .arg(facts.display, reason);
    return QStringLiteral("cannot open display \"%1\"").arg(facts.display);
}

// Where the Wayland client library looks for the compositor's socket, or why it cannot.
QString WaylandSocket(const TStartupFacts &facts, bool *runtimeMissing = nullptr)
{
    const QString name =
        facts.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : facts.waylandDisplay;
    if (runtimeMissing)
        *runtimeMissing = !name.startsWith(QLatin1Char('/')) && facts.runtimeDir.isEmpty();
    if (name.startsWith(QLatin1Char('/')) || facts.runtimeDir.isEmpty())
        return name;
    return facts.runtimeDir + QLatin1Char('/') + name;
}

QString WaylandCause(const TStartupFacts &facts)
{
    bool runtimeMissing = false;
    const QString socket = WaylandSocket(facts, &runtimeMissing);
    if (runtimeMissing)
        return QStringLiteral("cannot connect to the Wayland compositor \"%1\" "
                              "(XDG_RUNTIME_DIR is not set)")
            .arg(socket);
    return QStringLiteral("cannot connect to the Wayland compositor at \"%1\"").arg(socket);
}

// The plugin asked for: the first of QT_QPA_PLATFORM's choices, without its options.
QString RequestedPlugin(const TStartupFacts &facts)
{
    if (!facts.platform.isEmpty())
        return facts.platform;
    return facts.qpaPlatform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
}

// What a plugin's own fatal message means, where Qt's words name it for a developer.
QString PluginReason(const TStartupFacts &facts)
{
    const QString fatal = facts.fatal.trimmed();
    if (fatal.startsWith(QLatin1String("Could not find DRM device")))
        return QStringLiteral("no DRM device (graphics card) was found");
    if (fatal == QLatin1String("EGL error") &&
        MessageWith(facts.messages, QLatin1String("Could not create the egl surface")))
        return QStringLiteral("EGL cannot make a window surface on this display");
    return QStringLiteral("Qt says \"%1\"").arg(fatal);
}

QString ShellCause(const TStartupFacts &facts, const QString *attempted)
{
    QStringList shells;
    if (attempted) {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        for (const QRegularExpressionMatch &match : quoted.globalMatch(*attempted))
            shells.append(match.captured(1));
    }
    const QString where = WaylandSocket(facts);
    if (shells.isEmpty())
        return QStringLiteral("the Wayland compositor at \"%1\" offers no shell that a window "
                              "can be shown in")
            .arg(where);
    return QStringLiteral("the Wayland compositor at \"%1\" offers no shell that a window can "
                          "be shown in (none of %2)")
        .arg(where, shells.join(QLatin1String(", ")));
}

QString ScreenCause(const TStartupFacts &facts)
{
    const QString plugin = RequestedPlugin(facts);
    if (const QString *failed =
            MessageWith(facts.messages, QLatin1String("Failed to open framebuffer "))) {
        // "Failed to open framebuffer /dev/fb9 (No such file or directory)"
        static const QRegularExpression parts(
            QStringLiteral("Failed to open framebuffer (\\S+) \\((.*)\\)"));
        const QRegularExpressionMatch match = parts.match(*failed);
        if (match.hasMatch())
            return QStringLiteral("cannot open the framebuffer \"%1\" (%2)")
                .arg(match.captured(1), match.captured(2));
    }
    if (MessageWith(facts.messages, QLatin1String("Unable to figure out framebuffer device")))
        return QStringLiteral("the Qt platform plugin \"%1\" finds no framebuffer device")
            .arg(plugin);
    return QStringLiteral("the Qt platform plugin \"%1\" finds no screen").arg(plugin);
}

} // namespace

QString StartupCause(const TStartupFacts &facts)
{
    if (facts.fatal.isEmpty()) {
        // Qt carried on, but has nowhere to show a window.
        if (facts.platform.startsWith(QLatin1String("wayland")) &&
            MessageWith(facts.messages, QLatin1String("Loading shell integration failed")))
            return ShellCause(facts,
                              MessageWith(facts.messages,
                                          QLatin1String("Attempted to load the following shells")));
        if (facts.noScreen)
            return ScreenCause(facts);
        return {};
    }
    const QString missing =
        QuotedAfter(facts.messages, QLatin1String("Could not find the Qt platform plugin \""));
    if (!missing.isEmpty()) {
        // Qt's own message lists the ones there are.
        const QLatin1String lead("Available platform plugins are: ");
        const qsizetype at = facts.fatal.indexOf(lead);
        QString available = at < 0 ? QString() : facts.fatal.mid(at + lead.size()).trimmed();
        if (available.endsWith(QLatin1Char('.')))
            available.chop(1);
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed%2")
            .arg(missing, available.isEmpty() ? QString()
                                              : QStringLiteral(" (installed: %1)").arg(available));
    }
    const QString failed =
        QuotedAfter(facts.messages, QLatin1String("Could not load the Qt platform plugin \""));
    if (failed.startsWith(QLatin1String("wayland"))) {
        // Connected, but the compositor has no shell: some releases give up on it here.
        if (MessageWith(facts.messages, QLatin1String("Loading shell integration failed")))
            return ShellCause(facts,
                              MessageWith(facts.messages,
                                          QLatin1String("Attempted to load the following shells")));
        return WaylandCause(facts);
    }
    if (failed == QLatin1String("xcb"))
        return DisplayCause(facts);
    if (!failed.isEmpty())
        return QStringLiteral("the Qt platform plugin \"%1\" could not start").arg(failed);
    // A plugin that gives up on its own, inside its start.
    const QString plugin = RequestedPlugin(facts);
    if (plugin.isEmpty() || plugin == QLatin1String("xcb"))
        return DisplayCause(facts);
    return QStringLiteral("the Qt platform plugin \"%1\" could not start: %2")
        .arg(plugin, PluginReason(facts));
}

QString ConnectionLost(const QString &message, const TStartupFacts &environment)
{
    // Each of Qt's threads that reads from the compositor says it, then ends the process.
    if (message.startsWith(QLatin1String("The Wayland connection broke")))
        return QStringLiteral("the Wayland compositor at \"%1\" closed the connection")
            .arg(WaylandSocket(environment));
    const QLatin1String fatal("The Wayland connection experienced a fatal error: ");
    if (message.startsWith(fatal))
        return QStringLiteral("the connection to the Wayland compositor at \"%1\" failed: %2")
            .arg(WaylandSocket(environment), message.mid(fatal.size()).trimmed());
    return {};
}
