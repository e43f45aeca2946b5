// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The application object: one per process. It builds the main window with the global
// that refers to it set before construction, runs the event loop (which blocks when
// idle), and reports the errors the handlers' guard (HandlerGuard.h) catches: the error
// box carries the application's title and comes up over the main window.

#include "Exceptions.h"
#include "HandlerGuard.h"

#include <QString>

#include <memory>
#include <new>
#include <string>
#include <vector>

class QApplication;
class QWidget;
class TDeviceSource;
class TForm;

// The program's name: the start of every line it writes to the error output, and what
// the Qt application hears as its name when the command line gives none.
inline constexpr char ProgramName[] = "huevane";

class TApplication
{
public:
    // Creates the Qt application with the program's name alone: the program takes no
    // command line, so none of Qt's own options (-reverse, -qwindowtitle, -stylesheet...)
    // reach it. The platform and the scale still follow the environment.
    explicit TApplication(const char *programName);
    // Uses the Qt application that already exists (the tests create their own).
    TApplication();
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Allocates the window, stores it in ref, then constructs it; if construction fails
    // ref is cleared and the error goes on to the caller. The first window created is the
    // main window; the application owns every window it creates.
    template<class T> void CreateForm(T *&ref)
    {
        void *memory = ::operator new(sizeof(T));
        ref = static_cast<T *>(memory);
        try {
            new (memory) T();
        } catch (...) {
            ref = nullptr;
            ::operator delete(memory);
            throw;
        }
        SetMainForm(ref);
    }

    TForm *MainForm() const { return mMainForm.get(); }

    // Shows the main window centred with the focus on its first control, then runs the
    // event loop until the main window is closed. Returns the exit code, or, where the
    // platform's own teardown can hang, ends the process with it (see below).
    int Run();

    // The guard's report: nothing for EAbort, else the error box.
    void HandleException(const Exception &error);

private:
    // Ends the process at once with `code` where the platform's own teardown can hang:
    // on Wayland, Qt may wait for ever for its event threads while it disconnects from the
    // compositor. The windows are destroyed first, the output flushed and, under the leak
    // checker, leaks checked; the compositor drops the connection and everything on it.
    // Elsewhere it returns, and the application object is destroyed as usual.
    void EndNowIfTeardownMayHang(int code);
    void SetMainForm(TForm *form);
    void Init();

    // What the Qt application is given as its command line; it must outlive it.
    std::string mProgramName;
    int mArgc = 1;
    char *mArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> mOwnedApp;
    TDeviceSource *mPreviousDevices = nullptr;
    QString mTitle;
    std::unique_ptr<TForm> mMainForm;
    std::vector<std::unique_ptr<TForm>> mOtherForms;
};

extern TApplication *Application;
