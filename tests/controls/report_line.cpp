// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the first line of the display report for a window on the display Qt is given,
// the way the program writes it. tst_real_display starts it on displays of every scale.
// Given a number, it puts the window on that screen (counted from 0) first.

#include "Canvas.h"
#include "DeviceReport.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TDeviceSourceScope display(DisplayDeviceSource());
    QWidget window;
    if (argc > 1) {
        QScreen *screen = QGuiApplication::screens().value(std::atoi(argv[1]));
        if (!screen)
            return 2;
        window.setScreen(screen);
        window.move(screen->geometry().topLeft());
    }
    TCanvas canvas(&window);
    std::string first;
    WriteDeviceReport([&canvas] { return canvas.Handle(); },
                      [&first](const std::string &line) {
                          if (first.empty())
                              first = line;
                      });
    std::printf("%s\n", first.c_str());
    return first.empty() ? 1 : 0;
}
