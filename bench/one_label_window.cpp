// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A start-up baseline: the cheapest window with text a Qt Widgets program can show, of the
// main window's size, quitting on its first paint like the program's start-up benchmark.
// One QLabel: the floor for any window that shows text, since the first text builds the
// font database.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(436, 498);
    QLabel label(QStringLiteral("Bare window"), &window);
    label.move(8, 8);
    window.show();
    return QApplication::exec();
}
