// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into both start-up benchmark programs: the event loop ends as soon as a
// top-level window receives its first paint, so the process lives from its start to the
// first painted frame of its window, plus its normal shutdown. Nothing else changes: the
// hook installs itself when the application object is constructed.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

class QuitOnFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!mQuitting && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            mQuitting = true;
            // The loop stops once this event is done: the whole window is painted and
            // flushed to the screen by then.
            QCoreApplication::exit(0);
        }
        return false;
    }

private:
    bool mQuitting = false;
};

void InstallQuitOnFirstPaint()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new QuitOnFirstPaint(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQuitOnFirstPaint)
