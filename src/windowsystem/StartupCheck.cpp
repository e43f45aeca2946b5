// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSystem.h"

#include "WaylandDisplay.h"
#include "X11Display.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// One message held back: Qt's, with its type and context, or the Wayland library's text.
struct THeldMessage
{
    bool fromQt = true;
    QtMsgType type = QtDebugMsg;
    QByteArray file, function, category;
    int line = 0;
    QString text;
};

// Qt's messages may come from any thread: the list and the flag go under the lock.
const char *gProgram = "";
QtMessageHandler gPrevious = nullptr;
QMutex gLock;
bool gHolding = false;
QList<THeldMessage> gHeld;

// The name in quotes after `lead` in one of the held-back messages, or empty.
QString QuotedAfter(const QString &lead)
{
    for (const THeldMessage &held : std::as_const(gHeld)) {
        const qsizetype at = held.text.indexOf(lead);
        if (at < 0)
            continue;
        const qsizetype open = at + lead.size();
        const qsizetype close = held.text.indexOf(QLatin1Char('"'), open);
        if (close > open)
            return held.text.mid(open, close - open);
    }
    return {};
}

QString Env(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString DisplayCause()
{
    const QString display = Env("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("cannot open a display (DISPLAY is not set)");
    return QStringLiteral("cannot open display \"%1\"").arg(display);
}

// Where the Wayland client library looks for the compositor's socket.
QString WaylandCause()
{
    QString name = Env("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("cannot connect to the Wayland compositor at \"%1\"").arg(name);
    const QString runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QStringLiteral("cannot connect to the Wayland compositor \"%1\" "
                              "(XDG_RUNTIME_DIR is not set)")
            .arg(name);
    return QStringLiteral("cannot connect to the Wayland compositor at \"%1/%2\"")
        .arg(runtime, name);
}

QString StartupFailure(const QString &fatal)
{
    const QString missing = QuotedAfter(QStringLiteral("Could not find the Qt platform plugin \""));
    if (!missing.isEmpty()) {
        // Qt's own message lists the ones there are.
        const QString lead = QStringLiteral("Available platform plugins are: ");
        const qsizetype at = fatal.indexOf(lead);
        QString available = at < 0 ? QString() : fatal.mid(at + lead.size()).trimmed();
        if (available.endsWith(QLatin1Char('.')))
            available.chop(1);
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed%2")
            .arg(missing, available.isEmpty() ? QString()
                                              : QStringLiteral(" (installed: %1)").arg(available));
    }
    const QString failed = QuotedAfter(QStringLiteral("Could not load the Qt platform plugin \""));
    if (failed.startsWith(QLatin1String("wayland")))
        return WaylandCause();
    if (!failed.isEmpty() && failed != QLatin1String("xcb"))
        return QStringLiteral("the Qt platform plugin \"%1\" could not start").arg(failed);
    return DisplayCause();
}

void WriteCause(const QString &cause)
{
    std::fprintf(stderr, "%s: %s\n", gProgram, qPrintable(cause));
    std::fflush(stderr);
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&gLock);
    if (!gHolding) { // came in while the holding ended
        locker.unlock();
        gPrevious(type, context, message);
        return;
    }
    if (type == QtFatalMsg) {
        WriteCause(StartupFailure(message));
        std::_Exit(1);
    }
    gHeld.append({.fromQt = true,
                  .type = type,
                  .file = context.file,
                  .function = context.function,
                  .category = context.category,
                  .line = context.line,
                  .text = message});
}

void HoldLibraryMessage(const char *text)
{
    THeldMessage message;
    message.fromQt = false;
    message.text = QString::fromLocal8Bit(text);
    QMutexLocker locker(&gLock);
    if (!gHolding) { // came in while the holding ended
        locker.unlock();
        std::fputs(text, stderr);
        return;
    }
    gHeld.append(message);
}

// Stops holding; the held messages go on when `deliver`, else they are dropped.
void Release(bool deliver)
{
    QList<THeldMessage> held;
    {
        const QMutexLocker locker(&gLock);
        if (!gHolding)
            return;
        gHolding = false;
        held = std::exchange(gHeld, {});
    }
    qInstallMessageHandler(gPrevious);
    WaylandDisplay::RouteLibraryMessages(nullptr);
    if (!deliver)
        return;
    for (const THeldMessage &message : held) {
        if (!message.fromQt) {
            std::fputs(message.text.toLocal8Bit().constData(), stderr);
            continue;
        }
        const QMessageLogContext context(
            message.file.isNull() ? nullptr : message.file.constData(), message.line,
            message.function.isNull() ? nullptr : message.function.constData(),
            message.category.isNull() ? nullptr : message.category.constData());
        gPrevious(message.type, context, message.text);
    }
}

} // namespace

TStartupCheck::TStartupCheck(const char *program)
{
    gProgram = program;
    gHolding = true;
    gPrevious = qInstallMessageHandler(HoldMessage);
    WaylandDisplay::RouteLibraryMessages(HoldLibraryMessage);
}

TStartupCheck::~TStartupCheck()
{
    Release(true);
}

bool TStartupCheck::Passed()
{
    // Qt cannot paint on a display without a deep enough visual: it would show a black
    // window and a page of warnings. Say once what is missing, before any window.
    if (const QString shortfall = X11Display::PaintingShortfall(); !shortfall.isEmpty()) {
        Release(false);
        WriteCause(shortfall);
        return false;
    }
    Release(true);
    return true;
}
