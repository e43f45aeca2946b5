// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowIcon.h"

#include <QApplication>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace {

// Files that cannot be opened or decoded are skipped, so one bad size leaves the others in place;
// if none can be read the icon is null.
QIcon ReadIcon(const QStringList &pngFiles)
{
    QIcon icon;
    for (const QString &fileName : pngFiles) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QImageReader reader(&file, QByteArrayLiteral("png"));
        // Only the PNG reader: a broken image must not send Qt probing its plugins.
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Waits for the first paint of a window, then sets the icon from the event loop, after
// that paint has reached the screen.
class TIconAfterFirstFrame : public QObject
{
public:
    TIconAfterFirstFrame(const QStringList &pngFiles, QObject *parent)
        : QObject(parent),
          mFiles(pngFiles)
    {}

protected:
    // Installed on the application, so it sees the events of other objects too. It returns false
    // so that each event still reaches its receiver, and tests isWidgetType() before the cast,
    // which would be invalid for a plain QObject.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!mPainted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            // Set before the call is queued: another paint may arrive before that call runs and
            // would queue a second reading of the files.
            mPainted = true;
            // The filter runs before the widget handles its paint event, so reading the icons here
            // would hold up the first frame.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(ReadIcon(mFiles));
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QStringList mFiles;
    bool mPainted = false;
};

} // namespace

void SetWindowIconAfterFirstFrame(const QStringList &pngFiles)
{
    QCoreApplication *application = QCoreApplication::instance();
    // The application is the parent, so the filter is freed with it even if no window ever paints.
    application->installEventFilter(new TIconAfterFirstFrame(pngFiles, application));
}

QStringList ResourceIconFiles(const QString &appId)
{
    QStringList files;
    for (QDirIterator it(QStringLiteral(":/icons"), {appId + QStringLiteral(".png")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    // For ":/icons/48x48/apps/..." section 2 is "48x48" and the part before the x gives 48. A
    // directory name that is no number gives 0 and sorts first.
    const auto size = [](const QString &file) {
        return file.section(u'/', 2, 2).section(u'x', 0, 0).toInt();
    };
    // Compared as numbers: as text, "128x128" would come before "16x16".
    std::sort(files.begin(), files.end(),
              [&size](const QString &a, const QString &b) { return size(a) < size(b); });
    return files;
}
