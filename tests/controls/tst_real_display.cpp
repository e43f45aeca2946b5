// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The display devices of the real (offscreen) display, the window canvas, and the report
// they give. The display is one screen configured here: 640 x 480 at two device pixels to
// the pixel, so that its device size is 1280 x 960, and 32 bits deep (the only depth the
// offscreen platform has).

#include "Canvas.h"
#include "DeviceReport.h"
#include "Exceptions.h"
#include "ScriptedDevices.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixelFormat>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class tst_RealDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();
    void summaryLine();
    void deviceSizeAtEveryScale_data();
    void deviceSizeAtEveryScale();
    void windowDeviceAnswersForTheWindowsScreen();
    void handleCreatesTheNativeWindow();
    void handleIsObtainedAnewAndCanFail();
    void unknownWindowHasNoDevice();

private:
    QScreen *screen() const { return QGuiApplication::primaryScreen(); }
};

void tst_RealDisplay::initTestCase()
{
    QVERIFY(screen());
    // The screen configured in main(), whose figures the tests expect.
    QCOMPARE(screen()->geometry(), QRect(0, 0, 640, 480));
    QCOMPARE(screen()->devicePixelRatio(), 2.0);
    QCOMPARE(screen()->depth(), 32);
}

void tst_RealDisplay::answers_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");

    // Measured apart from the device: the pixel format Qt's pixmaps take on this display.
    const QPixelFormat format = QImage::toPixelFormat(QPixmap(1, 1).toImage().format());

    QTest::newRow("width in device pixels") << HORZRES << 1280;
    QTest::newRow("height in device pixels") << VERTRES << 960;
    QTest::newRow("bits per pixel is the depth") << BITSPIXEL << screen()->depth();
    QTest::newRow("one plane") << PLANES << 1;
    QTest::newRow("what QPainter on a widget provides, no palette")
        << RASTERCAPS
        << (RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
            RC_STRETCHDIB);
    QTest::newRow("no system palette") << SIZEPALETTE << 0;
    QTest::newRow("no reserved entries") << NUMRESERVED << 0;
    QTest::newRow("colour bits of the pixel format")
        << COLORRES << format.redSize() + format.greenSize() + format.blueSize();
    QTest::newRow("an index no device knows") << 0 << 0;
}

void tst_RealDisplay::answers()
{
    QFETCH(int, index);
    QFETCH(int, expected);

    TDeviceSourceScope display(DisplayDeviceSource());
    QWidget window;
    TCanvas canvas(&window);

    const HDC screenDevice = GetDC(nullptr);
    QVERIFY(screenDevice);
    QCOMPARE(GetDeviceCaps(screenDevice, index), expected);
    ReleaseDC(nullptr, screenDevice);
    QCOMPARE(GetDeviceCaps(canvas.Handle(), index), expected);
}

void tst_RealDisplay::summaryLine()
{
    TDeviceSourceScope display(DisplayDeviceSource());
    QWidget window;
    TCanvas canvas(&window);

    std::vector<std::string> lines;
    WriteDeviceReport([&canvas] { return canvas.Handle(); },
                      [&lines](const std::string &line) { lines.push_back(line); });

    // 32 bits, of which 24 are colour.
    QCOMPARE(lines.size(), 20u);
    QCOMPARE(
        QString::fromStdString(lines[0]),
        QStringLiteral("True Color Device; Color Depth = 16777216 Colors; Pixels:  1280 x 960"));
    QCOMPARE(QString::fromStdString(lines[12]), QStringLiteral("No:   supports a palette"));
}

void tst_RealDisplay::deviceSizeAtEveryScale_data()
{
    // The screen as the window system describes it: its size in the window system's units,
    // the Xft.dpi it announces, and the platform's own pixel ratio (a Wayland output's
    // scale); and what QT_SCALE_FACTOR adds on top.
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("outputScale");
    QTest::addColumn<QString>("scaleFactor");
    QTest::addColumn<QSize>("devicePixels");

    const QSize uxga(1600, 1200);
    // A platform without a window system to ask (this one) has only Qt's logical size,
    // which a scale that divides the screen gives back exactly; otherwise the X server's
    // and the compositor's own figures are read instead (see the end-to-end desks).
    for (const int dpi : {96, 120, 192})
        QTest::addRow("Xft.dpi %d", dpi) << uxga << dpi << 1 << QString() << uxga;
    for (const char *factor : {"1.25", "2"})
        QTest::addRow("QT_SCALE_FACTOR %s", factor)
            << uxga << 96 << 1 << QString::fromLatin1(factor) << uxga;
    for (const int scale : {1, 2, 3})
        QTest::addRow("Wayland output scale %d", scale)
            << uxga << 96 << scale << QString() << uxga * scale;
    QTest::newRow("Wayland output scale 2 and QT_SCALE_FACTOR 2")
        << uxga << 96 << 2 << QStringLiteral("2") << uxga * 2;
}

// The report's figures are the screen's device pixels, exact at any scale. Each row runs
// the report in a program of its own: the scale is fixed when Qt starts.
void tst_RealDisplay::deviceSizeAtEveryScale()
{
    QFETCH(QSize, screenSize);
    QFETCH(int, dpi);
    QFETCH(int, outputScale);
    QFETCH(QString, scaleFactor);
    QFETCH(QSize, devicePixels);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": %4}]})")
                   .arg(screenSize.width())
                   .arg(screenSize.height())
                   .arg(dpi)
                   .arg(outputScale)
                   .toUtf8());
    file.close();

    QProcess report;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config);
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scaleFactor.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
    report.setProcessEnvironment(environment);
    report.start(QStringLiteral(REPORT_LINE_PROGRAM), {});
    QVERIFY(report.waitForFinished(30000));
    QCOMPARE(report.exitStatus(), QProcess::NormalExit);
    QCOMPARE(report.exitCode(), 0);
    const QString line = QString::fromUtf8(report.readAllStandardOutput()).trimmed();
    QVERIFY2(line.endsWith(QStringLiteral("; Pixels:  %1 x %2")
                               .arg(devicePixels.width())
                               .arg(devicePixels.height())),
             qPrintable(line));
}

// On a display of two screens, a window not yet shown answers for the screen it is put on,
// not for the primary one.
void tst_RealDisplay::windowDeviceAnswersForTheWindowsScreen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96},
        {"name": "right", "x": 1600, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})");
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config);
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    for (const auto &[screen, pixels] :
         {std::pair("0", "1600 x 1200"), std::pair("1", "1024 x 768")}) {
        QProcess report;
        report.setProcessEnvironment(environment);
        report.start(QStringLiteral(REPORT_LINE_PROGRAM), {QString::fromLatin1(screen)});
        QVERIFY(report.waitForFinished(30000));
        QCOMPARE(report.exitCode(), 0);
        const QString line = QString::fromUtf8(report.readAllStandardOutput()).trimmed();
        QVERIFY2(line.endsWith(QStringLiteral("; Pixels:  ") + QLatin1String(pixels)),
                 qPrintable(line));
    }
}

void tst_RealDisplay::handleCreatesTheNativeWindow()
{
    TDeviceSourceScope display(DisplayDeviceSource());
    QWidget window;
    TCanvas canvas(&window);
    QCOMPARE(window.internalWinId(), WId(0));

    const HDC device = canvas.Handle();

    QVERIFY(device);
    QVERIFY(window.internalWinId() != 0);
    QVERIFY(!window.isVisible());
    QCOMPARE(GetDeviceCaps(device, BITSPIXEL), window.screen()->depth());
}

void tst_RealDisplay::handleIsObtainedAnewAndCanFail()
{
    TScriptedDevices devices({}, {{HORZRES, 640}});
    QWidget window;
    TCanvas canvas(&window);

    QCOMPARE(GetDeviceCaps(canvas.Handle(), HORZRES), 640);
    QCOMPARE(GetDeviceCaps(canvas.Handle(), HORZRES), 640);
    QCOMPARE(devices.WindowObtains(), 2);

    devices.FailWindowDeviceFrom(3);
    QString message;
    try {
        canvas.Handle();
    } catch (const EOutOfResources &e) {
        message = QString::fromStdString(e.Message());
    }
    QCOMPARE(message, QStringLiteral("Error creating window device context"));
    QCOMPARE(devices.WindowObtains(), 3);
}

void tst_RealDisplay::unknownWindowHasNoDevice()
{
    TDeviceSourceScope display(DisplayDeviceSource());
    QVERIFY_THROWS_EXCEPTION(EOutOfResources, GetWindowDevice(0));
}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 640, "height": 480,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    qunsetenv("QT_SCALE_FACTOR");
    QApplication application(argc, argv);
    tst_RealDisplay test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_real_display.moc"
