// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The guard every event handler runs under. Qt does not let an exception cross its event
// dispatch, so a control calls its handlers through CallHandler, which catches the error,
// ends whatever the user was doing with the mouse, and reports it: nothing for EAbort,
// the error box for the rest. The guard knows no control and no window: it asks every
// widget to cancel its mouse action (CancelModeEvent), and whoever installed a report
// (the application object) decides the box's caption and the window it comes up over.

#include "Events.h"
#include "Exceptions.h"

#include <QEvent>
#include <QString>

#include <functional>
#include <string>

class QWidget;

// Runs handler(sender) under the guard. Every control calls its handlers this way.
void CallHandler(const TNotifyEvent &handler, QObject *sender);

// How an error the guard catches is reported. Empty restores the guard's own report,
// which captions the box with the executable's name.
using TErrorReport = std::function<void(const Exception &error)>;
void SetErrorReport(TErrorReport report);

// Ends any mouse action, then shows the error box captioned `title` (nothing for EAbort).
// The box comes up over the active window, else over `fallbackParent`.
void ReportError(const QString &title, const Exception &error, QWidget *fallbackParent);

// The executable's file name without its directory and extension: the error box's caption
// when no report is installed, and the application's title.
QString ExecutableTitle();

// The error box's text: the message, with "." added when its last character sorts above
// "." (letters and digits); empty stays empty.
QString ErrorBoxText(const std::string &message);

// Sent to every widget before the error box comes up: a control in the middle of a mouse
// action (a slider's drag) ends it there, without running its handlers.
QEvent::Type CancelModeEvent();

// The default system beep, for refused input. BeepCount tells how many have sounded.
void Beep();
int BeepCount();
