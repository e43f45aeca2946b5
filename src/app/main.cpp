// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: the application object, the main window, the event loop. Exit code 0 when
// the window is closed, 1 when it cannot be built or no display can be opened. The
// arguments are ignored.

#include "Application.h"
#include "FormRGB.h"
#include "HandlerGuard.h"
#include "WaylandDisplay.h"
#include "WindowIcon.h"
#include "X11Display.h"

#include <QApplication>
#include <QDirIterator>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Qt reports a display it cannot open as a fatal error, which aborts. While the
// application object comes up, its chatter is held back and a fatal error becomes one
// clear line and exit code 1, naming what could not be reached or loaded.
bool gStartingUp = true;
QStringList gHeldBack;

// The name in quotes after `lead` in one of the held-back messages, or empty.
QString QuotedAfter(const QString &lead)
{
    for (const QString &message : std::as_const(gHeldBack)) {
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

void StartupMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (!gStartingUp)
        return;
    if (type != QtFatalMsg) {
        gHeldBack.append(message);
        return;
    }
    std::fprintf(stderr, "huevane: %s\n", qPrintable(StartupFailure(message)));
    std::fflush(stderr);
    std::_Exit(1);
}

int LastResort(const char *className, const std::string &message)
{
    const QString text =
        QStringLiteral("%1: %2").arg(QString::fromLatin1(className), ErrorBoxText(message));
    std::fprintf(stderr, "huevane: %s\n", qPrintable(text));
    QMessageBox::critical(nullptr, QStringLiteral("Application Error"), text);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    // The Wayland library writes its own complaints to stderr; the line above says it.
    WaylandDisplay::HoldBackLibraryMessages(true);
    // The program takes no command line: the application object hears only its name.
    TApplication application(argc > 0 ? argv[0] : nullptr);
    // Qt cannot paint on a display without a deep enough visual: it would show a black
    // window and a page of warnings. Say once what is missing, before any window.
    if (const QString shortfall = X11Display::PaintingShortfall(); !shortfall.isEmpty()) {
        std::fprintf(stderr, "huevane: %s\n", qPrintable(shortfall));
        return 1;
    }
    gStartingUp = false;
    gHeldBack.clear();
    qInstallMessageHandler(previous);
    WaylandDisplay::HoldBackLibraryMessages(false);

    // Ties the window to its desktop entry, which names the icon the desktop shows for
    // it. The window's own icon comes from the program's resources after the first frame.
    const QString appId = QStringLiteral("io.github.huevane.Huevane");
    QGuiApplication::setDesktopFileName(appId);
    // Every size the resources hold (data/CMakeLists.txt), smallest first.
    QStringList iconFiles;
    for (QDirIterator it(QStringLiteral(":/icons"), {appId + QStringLiteral(".png")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        iconFiles << it.next();
    std::sort(iconFiles.begin(), iconFiles.end(), [](const QString &a, const QString &b) {
        return a.section(u'/', 2, 2).section(u'x', 0, 0).toInt() <
               b.section(u'/', 2, 2).section(u'x', 0, 0).toInt();
    });
    SetWindowIconAfterFirstFrame(iconFiles);

    try {
        application.CreateForm(FormRGB);
    } catch (const Exception &error) {
        return LastResort(error.ClassName(), error.Message());
    } catch (const std::exception &error) {
        return LastResort("std::exception", error.what());
    }
    const int code = application.Run();
    application.EndNowIfTeardownMayHang(code);
    return code;
}
