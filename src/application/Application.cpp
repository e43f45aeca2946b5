// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "Fonts.h"
#include "Form.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

// Under the leak checker the early exit on Wayland checks for leaks itself: _Exit skips the
// checker's own exit hook.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUEVANE_LEAK_CHECK_AT_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(HUEVANE_LEAK_CHECK_AT_EXIT)
#define HUEVANE_LEAK_CHECK_AT_EXIT 1
#endif
#ifdef HUEVANE_LEAK_CHECK_AT_EXIT
#include <sanitizer/lsan_interface.h>
#endif

TApplication *Application = nullptr;

namespace {

void UseFusionStyle()
{
    // One style everywhere, so the window looks and measures the same on every desktop.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
}

} // namespace

TApplication::TApplication(const char *programName)
    : mProgramName(programName && *programName ? programName : ProgramName),
      mArgv{mProgramName.data(), nullptr}
{
    mOwnedApp = std::make_unique<QApplication>(mArgc, mArgv);
    Init();
}

TApplication::TApplication()
{
    Init();
}

void TApplication::Init()
{
    mTitle = ExecutableTitle();
    UseFusionStyle();
    // The window's typeface everywhere (error box included): one face to load, not two.
    QApplication::setFont(LayoutFont(11));
    // Device queries are answered by the display the program runs on.
    mPreviousDevices = InstallDeviceSource(&DisplayDeviceSource());
    Application = this;
    SetErrorReport([this](const Exception &error) { HandleException(error); });
}

TApplication::~TApplication()
{
    // The windows and their controls go before the Qt application.
    mOtherForms.clear();
    mMainForm.reset();
    InstallDeviceSource(mPreviousDevices);
    if (Application == this) {
        Application = nullptr;
        SetErrorReport(nullptr);
    }
}

void TApplication::SetMainForm(TForm *form)
{
    if (!mMainForm) {
        form->winId(); // its native window exists from here on, still hidden
        mMainForm.reset(form);
    } else {
        mOtherForms.emplace_back(form);
    }
}

int TApplication::Run()
{
    if (!mMainForm)
        return 0;
    mMainForm->ShowFirstTime();
    // Closing the main window closes the last window: the loop ends with exit code 0.
    const int code = QApplication::exec();
    EndNowIfTeardownMayHang(code);
    return code;
}

void TApplication::EndNowIfTeardownMayHang(int code)
{
    // Qt's Wayland platform reads from the compositor on two threads (since the change
    // for QTBUG-66075) and, on the way out, stops one after the other. If the stop of the
    // first comes just after the main thread has prepared a read for it, the first leaves
    // without cancelling that read; the second, as soon as the compositor sends anything,
    // waits in its own read for that one, which nobody ends; the application object waits
    // for the second: the window is gone, the process stays. Seen with Qt 6.4; no Qt
    // release is known to have it fixed, so this holds for every release we build with.
    // Once one is, compare QLibraryInfo::version() with it here. Not disconnecting loses
    // nothing: the compositor cleans up after a client that has gone.
    if (!mOwnedApp || CurrentPlatform() != TPlatform::Wayland)
        return;
    mOtherForms.clear();
    mMainForm.reset();
    std::fflush(nullptr);
#ifdef HUEVANE_LEAK_CHECK_AT_EXIT
    // Everything the program still holds is reachable from here; a leak ends the process
    // with the checker's report and its exit code.
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

void TApplication::HandleException(const Exception &error)
{
    // With no window active, the box still belongs to the main window once it is up.
    QWidget *owner = mMainForm && mMainForm->isVisible() ? mMainForm.get() : nullptr;
    ReportError(mTitle, error, owner);
}
