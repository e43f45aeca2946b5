// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a Wayland compositor tells about its outputs that Qt keeps to itself: the mode an
// output shows, in device pixels. Qt gives only a logical size, which at a fractional
// scale cannot be turned back into pixels, and which some releases compute wrongly. The
// outputs are read when asked, and the display devices keep what they read: on Qt's
// connection where the Qt release gives it out, otherwise on a connection of the program's
// own, closed again at once.

#include <QList>
#include <QSize>
#include <QString>

class QScreen;

namespace WaylandDisplay {

// One output, as the compositor announces it.
struct TOutput
{
    QString name; // the connector's name ("DP-1"); empty before wl_output version 4
    QString manufacturer;
    QString model;
    QSize mode;        // the current mode, as the monitor counts its pixels
    int transform = 0; // wl_output's transform: 1, 3, 5 and 7 turn the output on its side
};

// The Wayland client library writes its complaints straight to stderr. With a sink, each
// goes to it instead (while the program starts and holds every message back); without
// one, to stderr as before.
void RouteLibraryMessages(void (*sink)(const char *text));

// The size in device pixels of the output Qt calls `screen`, read from the compositor at
// each call. Empty when the program does not run on Wayland or the output cannot be told.
QSize ScreenPixels(const QScreen &screen);

// The output's size on the desktop, its mode turned by its transform.
QSize PixelsOnDesktop(const TOutput &output);

// Which of `outputs` is the screen Qt names `name` with the monitor's `manufacturer` and
// `model`: by the connector's name (which Qt takes from the output, or from xdg-output
// that names it alike), else by a maker and model no other output has, else the only
// output. -1 when none can be told.
qsizetype MatchingOutput(const QList<TOutput> &outputs, const QString &name,
                         const QString &manufacturer, const QString &model);

} // namespace WaylandDisplay
