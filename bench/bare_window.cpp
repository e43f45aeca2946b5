// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up baselines: the cheapest window a Qt Widgets program can show, of the main
// window's size, quitting on its first paint like the program's start-up benchmark.
// Built twice: with one QLabel (huevane_bench_bare_label), the floor for any window that
// shows text, since the first text builds the font database; and with no text at all
// (huevane_bench_bare_window).

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(436, 498);
#ifdef BARE_WITH_LABEL
    QLabel label(QStringLiteral("Bare window"), &window);
    label.move(8, 8);
#endif
    window.show();
    return QApplication::exec();
}
