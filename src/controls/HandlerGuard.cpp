// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HandlerGuard.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

TErrorReport &InstalledReport()
{
    static TErrorReport report;
    return report;
}

// A grab any widget holds is given up, and every control is told to end its mouse action:
// the error box must not come up over a slider that still follows the pointer.
void ReleaseMouseCapture()
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QEvent::Type cancel = CancelModeEvent();
    for (QWidget *widget : QApplication::allWidgets()) {
        QEvent event(cancel);
        QCoreApplication::sendEvent(widget, &event);
    }
}

// Modal, stop icon, one OK button.
void ShowErrorBox(const QString &title, const std::string &message, QWidget *fallbackParent)
{
    QPointer<QWidget> parent = QApplication::activeWindow();
    if (!parent)
        parent = fallbackParent;
    QMessageBox box(QMessageBox::Critical, title, ErrorBoxText(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
    // The window the box came up over takes the keyboard back, with its focus where it
    // was, so the user goes on typing where they left off.
    if (parent && parent->isVisible())
        parent->activateWindow();
}

void Report(const Exception &error)
{
    if (const TErrorReport &report = InstalledReport())
        report(error);
    else
        ReportError(ExecutableTitle(), error, nullptr);
}

int gBeeps = 0;

} // namespace

void CallHandler(const TNotifyEvent &handler, QObject *sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const Exception &error) {
        Report(error);
    } catch (const std::exception &error) {
        // Not one of ours (out of memory, say): reported the same way, never let through
        // Qt's event dispatch.
        Report(Exception(error.what()));
    }
}

void SetErrorReport(TErrorReport report)
{
    InstalledReport() = std::move(report);
}

void ReportError(const QString &title, const Exception &error, QWidget *fallbackParent)
{
    ReleaseMouseCapture();
    if (!dynamic_cast<const EAbort *>(&error))
        ShowErrorBox(title, error.Message(), fallbackParent);
}

QString ExecutableTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString ErrorBoxText(const std::string &message)
{
    QString text = QString::fromStdString(message);
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    return text;
}

QEvent::Type CancelModeEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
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
