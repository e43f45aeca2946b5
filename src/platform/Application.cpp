// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "DisplayDevices.h"
#include "Fonts.h"
#include "Form.h"
#include "TrackBar.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>

TApplication *Application = nullptr;

namespace {

QString TitleFromExecutable()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ReportUnder(const QString &title, const Exception &error);

void UseFusionStyle()
{
    // One style everywhere, so the window looks and measures the same on every desktop.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
}

} // namespace

TApplication::TApplication(const char *programName)
    : mProgramName(programName && *programName ? programName : "huevane"),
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
    mTitle = TitleFromExecutable();
    UseFusionStyle();
    // The window's typeface everywhere (error box included): one face to load, not two.
    QApplication::setFont(LayoutFont(11));
    // Device queries are answered by the display the program runs on.
    mPreviousDevices = InstallDeviceSource(&DisplayDeviceSource());
    Application = this;
}

TApplication::~TApplication()
{
    // The main window and its controls go before the Qt application.
    mMainForm.reset();
    InstallDeviceSource(mPreviousDevices);
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetMainForm(TForm *form)
{
    if (!mMainForm) {
        form->winId(); // its native window exists from here on, still hidden
        mMainForm.reset(form);
    }
}

int TApplication::Run()
{
    if (!mMainForm)
        return 0;
    mMainForm->ShowFirstTime();
    // Closing the main window closes the last window: the loop ends with exit code 0.
    return QApplication::exec();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}

QString TApplication::ErrorBoxText(const std::string &message)
{
    QString text = QString::fromStdString(message);
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    return text;
}

void TApplication::HandleException(const Exception &error, QObject * /*sender*/)
{
    ReportUnder(mTitle, error);
}

namespace {

// Modal, stop icon, one OK button, the application title as caption.
void ShowErrorBox(const QString &title, const std::string &message)
{
    QPointer<QWidget> parent = QApplication::activeWindow();
    if (!parent && Application && Application->MainForm() && Application->MainForm()->isVisible())
        parent = Application->MainForm();
    QMessageBox box(QMessageBox::Critical, title, TApplication::ErrorBoxText(message),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
    // The window the box came up over takes the keyboard back, with its focus where it
    // was, so the user goes on typing where they left off.
    if (parent && parent->isVisible())
        parent->activateWindow();
}

// The guard's report: any drag ends; nothing is shown for EAbort, the error box for the
// rest.
void ReportUnder(const QString &title, const Exception &error)
{
    ReleaseMouseCapture();
    if (!dynamic_cast<const EAbort *>(&error))
        ShowErrorBox(title, error.Message());
}

void Report(const Exception &error, QObject *sender)
{
    if (Application)
        Application->HandleException(error, sender);
    else
        ReportUnder(TitleFromExecutable(), error);
}

} // namespace

void CallHandler(const TNotifyEvent &handler, QObject *sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const Exception &error) {
        Report(error, sender);
    } catch (const std::exception &error) {
        // Not one of ours (out of memory, say): reported the same way, never let through
        // Qt's event dispatch.
        Report(Exception(error.what()), sender);
    }
}

namespace {
int gBeeps = 0;
}

void Beep()
{
    ++gBeeps;
    QApplication::beep();
}

int BeepCount()
{
    return gBeeps;
}

void ReleaseMouseCapture()
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *trackBar = qobject_cast<TTrackBar *>(widget))
            trackBar->CancelDrag();
    }
}
