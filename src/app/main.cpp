// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: the application object, the main window, the event loop. Exit code 0 when
// the window is closed, 1 when it cannot be built or no display can be opened. The
// arguments are ignored.

#include "Application.h"
#include "FormRGB.h"
#include "HandlerGuard.h"
#include "WindowIcon.h"
#include "X11Display.h"

#include <QApplication>
#include <QDirIterator>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt reports a display it cannot open as a fatal error, which aborts. While the
// application object comes up, its chatter is held back and a fatal error becomes one
// clear line and exit code 1.
bool gStartingUp = true;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (!gStartingUp || type != QtFatalMsg)
        return;
    const char *display = std::getenv("DISPLAY");
    if (display && *display)
        std::fprintf(stderr, "huevane: cannot open display \"%s\"\n", display);
    else
        std::fprintf(stderr, "huevane: cannot open a display (DISPLAY is not set)\n");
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
    // The program takes no command line: the application object hears only its name.
    TApplication application(argc > 0 ? argv[0] : nullptr);
    // Qt cannot paint on a display without a deep enough visual: it would show a black
    // window and a page of warnings. Say once what is missing, before any window.
    if (const QString shortfall = X11Display::PaintingShortfall(); !shortfall.isEmpty()) {
        std::fprintf(stderr, "huevane: %s\n", qPrintable(shortfall));
        return 1;
    }
    gStartingUp = false;
    qInstallMessageHandler(previous);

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
