// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether the program can start on the display it is given, and if not, why, in one line.
// Qt reports a display it cannot open as a fatal error, which aborts. While the application
// object comes up, Qt's messages (and the Wayland library's) are held back: a fatal one
// ends the process with one line on stderr naming what could not be reached or loaded, and
// exit code 1. Once start-up has succeeded, the held messages go on to the handler that was
// in place before, in their order, as if they had never been held.

class TStartupCheck
{
public:
    // Before the application object is created. `program` begins the line written.
    explicit TStartupCheck(const char *program);
    // Lets the messages through again, as Passed() does, if it has not been asked.
    ~TStartupCheck();
    TStartupCheck(const TStartupCheck &) = delete;
    TStartupCheck &operator=(const TStartupCheck &) = delete;

    // After the application object: whether its display can be painted on. If so, the held
    // messages go on; if not, the cause is the one line written, the held messages dropped.
    bool Passed();
};
