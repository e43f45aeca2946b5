// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: the application object, the main window, the event loop. Exit code 0 when
// the window is closed, 1 when it cannot be built or no display can be opened. The
// arguments are ignored.

#include "Application.h"
#include "FormRGB.h"
#include "HandlerGuard.h"
#include "WindowIcon.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

int LastResort(const char *className, const std::string &message)
{
    const QString text =
        QStringLiteral("%1: %2").arg(QString::fromLatin1(className), ErrorBoxText(message));
    std::fprintf(stderr, "%s: %s\n", ProgramName, qPrintable(text));
    QMessageBox::critical(nullptr, QStringLiteral("Application Error"), text);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // A display that cannot be opened or painted on is named in one line, exit code 1.
    TStartupCheck startup(ProgramName);
    // Ties the program to its desktop entry, which names the icon the desktop shows for
    // it. Before the application object: while it comes up, Qt may already introduce the
    // program to the desktop portal under that name, and only once.
    const QString appId = QStringLiteral("io.github.huevane.Huevane");
    QGuiApplication::setDesktopFileName(appId);
    // The program takes no command line: the application object hears only its name.
    TApplication application(argc > 0 ? argv[0] : nullptr);
    if (!startup.Passed())
        return 1;

    // The window's own icon comes from the program's resources after the first frame.
    SetWindowIconAfterFirstFrame(ResourceIconFiles(appId));

    try {
        application.CreateForm(FormRGB);
    } catch (const Exception &error) {
        return LastResort(error.ClassName(), error.Message());
    } catch (const std::exception &error) {
        return LastResort("std::exception", error.what());
    }
    return application.Run();
}
