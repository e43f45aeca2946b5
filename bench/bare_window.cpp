// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up baseline: the cheapest window a Qt Widgets program can show, of the main
// window's size, quitting on its first paint like the program's start-up benchmark.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(436, 498);
    window.show();
    return QApplication::exec();
}
