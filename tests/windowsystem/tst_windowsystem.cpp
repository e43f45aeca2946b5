// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window system's side: the messages held while the program starts, where a window
// goes on its screen and how a frame found late moves it, the Wayland outputs, and the
// figures of the X server's screens, read from private X servers. Qt's GUI layer only: no
// widgets.

#include "StartupCause.h"
#include "WaylandDisplay.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"
#include "X11Display.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

// Checks the window-system helpers through Qt Test, largely with tables: a slot ending in _data
// fills rows of inputs with the expected result, and the slot of the same name without that ending
// then runs once per row. The cause, placement and output tests pass fixed values straight to the
// functions under test, so they depend on no real display. Two tests work on live things instead:
// the first swaps the process-wide message handler and collects what reaches it in a shared list,
// and the last starts a private X server per row and asks it over xcb. A failed check returns from
// its slot at once, so whatever must be undone is undone before the checks or by a destructor.
class tst_WindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldMessagesGoOnOnceStarted();
    void startupFailureNamesItsCause_data();
    void startupFailureNamesItsCause();
    void lostConnectionIsSaidOnce_data();
    void lostConnectionIsSaidOnce();
    void windowIsCentredInDevicePixels_data();
    void windowIsCentredInDevicePixels();
    void frameSetAfterMappingRecentres_data();
    void frameSetAfterMappingRecentres();
    void frameToldWhileFramingWaitsForThePlace_data();
    void frameToldWhileFramingWaitsForThePlace();
    void waylandOutputSizeOnTheDesktop_data();
    void waylandOutputSizeOnTheDesktop();
    void waylandOutputMatchesTheScreen_data();
    void waylandOutputMatchesTheScreen();
    void x11ScreenFigures_data();
    void x11ScreenFigures();
};

// A category of its own shows that the category survives the holding, since plain qWarning and
// qDebug come out as "default". Its debug level is on unless logging rules turn it off, which the
// first expected message needs.
Q_LOGGING_CATEGORY(lcPlugins, "test.plugins")

namespace {

// One message as the handler got it, with the three properties that must come through the holding
// unchanged.
struct TReceived
{
    QtMsgType type;
    // A copy of the bytes, because the context hands over only a pointer that need not outlive the
    // handler's call.
    QByteArray category;
    QString text;
};
// Global because a Qt message handler is a plain function with no argument for caller data. The
// test that uses it clears it first.
QList<TReceived> gReceived;

// A private X server, started as the end-to-end tests start theirs: it picks a free display
// number and writes it when ready.
class TXServer
{
public:
    // Blocks until the server has reported its display or has failed to, so a caller must look at
    // Started() before using Name().
    explicit TXServer(const QStringList &arguments)
    {
        mProcess.setProgram(QStringLiteral("Xvfb"));
        // Descriptor 1 is the server's standard output, which QProcess pipes back to this object,
        // so the number can be read as an ordinary line. The caller's arguments come last, after
        // the fixed ones.
        mProcess.setArguments(QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")} +
                              arguments);
        // What the server says on standard error is dropped, so it mixes neither with the number
        // on standard output nor with the test's own report.
        mProcess.setStandardErrorFile(QProcess::nullDevice());
        mProcess.start();
        // Waits for a whole line, since the digits could arrive in pieces. The loop also ends when
        // a wait fails: the server could not be started, has exited, or sent nothing for 20
        // seconds. That limit holds for a single wait, not for the loop as a whole.
        while (!mProcess.canReadLine() && mProcess.waitForReadyRead(20000)) {
        }
        // A server that writes "99" and a newline gives ":99". With nothing to read, the name is
        // the colon alone.
        mName = QByteArray(":") + mProcess.readLine().trimmed();
    }
    ~TXServer()
    {
        // Asks the server to end and then waits for it, so that the QProcess member isn't
        // destroyed with its child still running.
        mProcess.terminate();
        mProcess.waitForFinished();
    }
    TXServer(const TXServer &) = delete;
    TXServer &operator=(const TXServer &) = delete;

    // The colon is there even after a failure, so a usable name has at least two characters.
    bool Started() const { return mName.size() > 1; }
    // The reference points into this object and is good only while the server object lives.
    const QByteArray &Name() const { return mName; }

private:
    QProcess mProcess;
    QByteArray mName;
};

// Deleter that lets a unique_ptr own an xcb connection. xcb_connect returns an object even when
// connecting failed, and that one has to be given to xcb_disconnect as well, so the owner covers
// both outcomes, including an early return from a failed check.
struct TDisconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// Stands in for the handler that was in place before start-up. It only records, and prints
// nothing.
void Receive(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    gReceived.append({type, context.category, text});
}

} // namespace

// While the program starts, Qt's messages wait; once the display has been found usable
// they reach the handler that was in place before, in their order, with their type and
// category, as if they had come then.
void tst_WindowSystem::heldMessagesGoOnOnceStarted()
{
    gReceived.clear();
    // Has to come before the TStartupCheck is made, because the held messages are expected at the
    // handler installed at that moment.
    const QtMessageHandler testsOwn = qInstallMessageHandler(Receive);
    // Results are kept in variables outside the block and checked later. A failing check here
    // would return with Receive still installed, and later tests' messages would end in the list.
    bool passed = false;
    QList<TReceived> whileStarting;
    {
        TStartupCheck startup("tst_windowsystem");
        qCDebug(lcPlugins) << "loading the platform plugin";
        qWarning("a warning");
        qCInfo(lcPlugins) << "loaded";
        // A snapshot taken before Passed() is called. It has to be empty, which shows that the
        // three messages were held and not passed on as they came.
        whileStarting = gReceived;
        passed = startup.Passed(); // the offscreen platform can be painted on
    }
    // Sent after the check has gone out of scope, to show that messages then go to the earlier
    // handler directly, and land behind the released ones.
    qDebug("after start-up");
    // The test framework's own handler goes back before the first check, so that a failure can't
    // leave the recording one in place.
    qInstallMessageHandler(testsOwn);

    QVERIFY(passed);
    QCOMPARE(whileStarting.size(), 0);
    const QList<TReceived> expected = {
        {QtDebugMsg, "test.plugins", QStringLiteral("loading the platform plugin")},
        {QtWarningMsg, "default", QStringLiteral("a warning")},
        {QtInfoMsg, "test.plugins", QStringLiteral("loaded")},
        {QtDebugMsg, "default", QStringLiteral("after start-up")},
    };
    // The sizes are compared first, so the loop below can't index past the end of a shorter list.
    QCOMPARE(gReceived.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(gReceived[i].type, expected[i].type);
        QCOMPARE(gReceived[i].category, expected[i].category);
        QCOMPARE(gReceived[i].text, expected[i].text);
    }
}

// What Qt (and the libraries below it) said while the application object came up, as it
// says it, and the one line the program writes for it. The display is ":7"; the Wayland
// compositor's socket "wayland-1" in "/run/user/1000".
void tst_WindowSystem::startupFailureNamesItsCause_data()
{
    // The value of the platform choice as a user would give it: empty for Qt's default, a plugin
    // with options after a colon, or several plugins parted by semicolons.
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QString>("platform"); // the plugin running, once one runs
    QTest::addColumn<QStringList>("messages");
    // The text of the message that ended the start, kept apart from the ordinary messages. Empty
    // where the program got past that point.
    QTest::addColumn<QString>("fatal");
    // Text that libraries below Qt wrote themselves, not through Qt's message handler.
    QTest::addColumn<QString>("libraryOutput");
    QTest::addColumn<bool>("noScreen");
    // An empty cause means that there is nothing to report and the program may go on.
    QTest::addColumn<QString>("cause");
    // The plugin list in this text matters: the "plugin not installed" row expects it back in the
    // cause, as the list of what is installed.
    const QString loaderFatal = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "eglfs, linuxfb, minimal, offscreen, vnc, xcb.\n");
    const QString noXcb = QStringLiteral(
        "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.");
    // No platform was asked for here, so that an X server was tried shows only in the messages.
    // The display's name is then given in the cause.
    QTest::newRow("X server not there")
        << QString() << QString()
        << QStringList{QStringLiteral("could not connect to display :7"), noXcb} << loaderFatal
        << QString() << false << QStringLiteral("cannot open display \":7\"");
    // The Qt messages are the same as in the row before. Only the library's output tells a refusal
    // from a server that isn't there, and its text is expected on one line without the trailing
    // newlines.
    QTest::newRow("X server refuses: its reason, not the X library's line beside ours")
        << QString() << QString()
        << QStringList{QStringLiteral("could not connect to display :7"), noXcb} << loaderFatal
        << QStringLiteral("Authorization required, but no authorization protocol specified\n\n")
        << false
        << QStringLiteral("the X server of display \":7\" refused the connection: Authorization "
                          "required, but no authorization protocol specified");
    QTest::newRow("plugin not installed")
        << QStringLiteral("wayland") << QString()
        << QStringList{QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\"")}
        << loaderFatal << QString() << false
        << QStringLiteral("the Qt platform plugin \"wayland\" is not installed (installed: "
                          "eglfs, linuxfb, minimal, offscreen, vnc, xcb)");
    // The socket's path is put together from the runtime directory and the display name:
    // "/run/user/1000" and "wayland-1" give "/run/user/1000/wayland-1".
    QTest::newRow("no compositor")
        << QStringLiteral("wayland") << QString()
        << QStringList{QStringLiteral("Failed to create wl_display (No such file or directory)"),
                       QStringLiteral("Could not load the Qt platform plugin \"wayland\" in \"\" "
                                      "even though it was found.")}
        << loaderFatal << QString() << false
        << QStringLiteral("cannot connect to the Wayland compositor at "
                          "\"/run/user/1000/wayland-1\"");
    QTest::newRow("eglfs without a graphics card, beside a working X server")
        << QStringLiteral("eglfs") << QString() << QStringList()
        << QStringLiteral("Could not find DRM device!") << QString() << false
        << QStringLiteral("the Qt platform plugin \"eglfs\" could not start: no DRM device "
                          "(graphics card) was found");
    QTest::newRow("minimalegl on an X server without EGL surfaces")
        << QStringLiteral("minimalegl") << QString()
        << QStringList{QStringLiteral("Opened display 0x55e41b6dbbd0\n"),
                       QStringLiteral("Initialized display 1 5\n"),
                       QStringLiteral("Could not create the egl surface: error = 0x300b\n")}
        << QStringLiteral("EGL error") << QString() << false
        << QStringLiteral("the Qt platform plugin \"minimalegl\" could not start: EGL cannot "
                          "make a window surface on this display");
    // "eglfs:/dev/fb0;xcb" has to be cut at the semicolon and then at the colon to leave "eglfs",
    // the first plugin asked for. As the fatal text is not a known one, it is quoted as it stands.
    QTest::newRow("a plugin's own fatal message, unknown: Qt's words, with the plugin")
        << QStringLiteral("eglfs:/dev/fb0;xcb") << QString() << QStringList()
        << QStringLiteral("Failed to lock the card") << QString() << false
        << QStringLiteral("the Qt platform plugin \"eglfs\" could not start: Qt says \"Failed to "
                          "lock the card\"");
    QTest::newRow("linuxfb finds no framebuffer: no screen, no fatal message yet")
        << QStringLiteral("linuxfb") << QStringLiteral("linuxfb")
        << QStringList{QStringLiteral("Unable to figure out framebuffer device. Specify it "
                                      "manually."),
                       QStringLiteral("linuxfb: Failed to initialize screen")}
        << QString() << QString() << true
        << QStringLiteral("the Qt platform plugin \"linuxfb\" finds no framebuffer device");
    // The device and the system's reason both come out of the message, so the cause can name the
    // framebuffer that was asked for instead of saying that none was found.
    QTest::newRow("linuxfb on a framebuffer that is not there")
        << QStringLiteral("linuxfb:fb=/dev/fb9") << QStringLiteral("linuxfb")
        << QStringList{QStringLiteral("Failed to open framebuffer /dev/fb9 (No such file or "
                                      "directory)"),
                       QStringLiteral("linuxfb: Failed to initialize screen")}
        << QString() << QString() << true
        << QStringLiteral("cannot open the framebuffer \"/dev/fb9\" (No such file or directory)");
    QTest::newRow("no screen, no reason given")
        << QStringLiteral("vnc") << QStringLiteral("vnc") << QStringList() << QString() << QString()
        << true << QStringLiteral("the Qt platform plugin \"vnc\" finds no screen");
    // The plugin runs and a screen exists, yet no window could be shown, so this has to be found
    // from the messages alone. The shells tried are taken from Qt's list, without its quotes and
    // brackets.
    QTest::newRow("compositor without a desktop shell")
        << QStringLiteral("wayland") << QStringLiteral("wayland")
        << QStringList{QStringLiteral("Loading shell integration failed."),
                       QStringLiteral("Attempted to load the following shells QList(\"xdg-shell\", "
                                      "\"wl-shell\", \"ivi-shell\", \"qt-shell\")")}
        << QString() << QString() << false
        << QStringLiteral("the Wayland compositor at \"/run/user/1000/wayland-1\" offers no shell "
                          "that a window can be shown in (none of xdg-shell, wl-shell, ivi-shell, "
                          "qt-shell)");
    // Must give the same cause as the row before, although no plugin runs and a loader fatal
    // follows. The closing "Could not load" message and the hint about the deprecated shell must
    // not win over the missing shell.
    QTest::newRow("compositor without a desktop shell, where Qt gives up at once")
        << QStringLiteral("wayland") << QString()
        << QStringList{QStringLiteral("\"wl-shell\" is a deprecated shell extension, prefer using "
                                      "\"xdg-shell\" if supported by the compositor by setting the "
                                      "environment variable QT_WAYLAND_SHELL_INTEGRATION"),
                       QStringLiteral("Loading shell integration failed."),
                       QStringLiteral("Attempted to load the following shells QList(\"xdg-shell\", "
                                      "\"wl-shell\", \"ivi-shell\", \"qt-shell\")"),
                       QStringLiteral("Could not load the Qt platform plugin \"wayland\" in \"\" "
                                      "even though it was found.")}
        << loaderFatal << QString() << false
        << QStringLiteral("the Wayland compositor at \"/run/user/1000/wayland-1\" offers no shell "
                          "that a window can be shown in (none of xdg-shell, wl-shell, ivi-shell, "
                          "qt-shell)");
    // Qt went on from a plugin that failed to the next one asked for, and runs.
    QTest::newRow("a fallback that works")
        << QStringLiteral("wayland;xcb") << QStringLiteral("xcb")
        << QStringList{QStringLiteral("Could not load the Qt platform plugin \"wayland\" in \"\" "
                                      "even though it was found.")}
        << QString() << QString() << false << QString();
    // Messages and library output alone are no failure: with a platform running, a screen there
    // and no fatal message, harmless warnings give an empty cause.
    QTest::newRow("a display that works, and its chatter")
        << QString() << QStringLiteral("xcb")
        << QStringList{QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")} << QString()
        << QStringLiteral("libEGL warning: DRI2: failed to authenticate\n") << false << QString();
}

// Fills a TStartupFacts from the row and compares the one line made of it.
void tst_WindowSystem::startupFailureNamesItsCause()
{
    TStartupFacts facts;
    QFETCH(QString, qpaPlatform);
    facts.qpaPlatform = qpaPlatform;
    QFETCH(QString, platform);
    facts.platform = platform;
    QFETCH(QStringList, messages);
    facts.messages = messages;
    QFETCH(QString, fatal);
    facts.fatal = fatal;
    QFETCH(QString, libraryOutput);
    facts.libraryOutput = libraryOutput;
    QFETCH(bool, noScreen);
    facts.noScreen = noScreen;
    // Set here and not read from the environment, so the names in the expected lines hold on
    // whatever machine the test runs.
    facts.display = QStringLiteral(":7");
    facts.waylandDisplay = QStringLiteral("wayland-1");
    facts.runtimeDir = QStringLiteral("/run/user/1000");
    QTEST(StartupCause(facts), "cause");
}

// Two messages that mean the connection is gone, and one that also speaks of Wayland but doesn't.
// The last must give an empty line, so the word alone can't be what decides.
void tst_WindowSystem::lostConnectionIsSaidOnce_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    QTest::newRow("compositor gone")
        << QStringLiteral("The Wayland connection broke. Did the Wayland compositor die?")
        << QStringLiteral("the Wayland compositor at \"/run/user/1000/wayland-1\" closed the "
                          "connection");
    // The reason after the colon is carried over to the end of the line written.
    QTest::newRow("protocol error")
        << QStringLiteral("The Wayland connection experienced a fatal error: Protocol error")
        << QStringLiteral("the connection to the Wayland compositor at "
                          "\"/run/user/1000/wayland-1\" failed: Protocol error");
    QTest::newRow("any other warning")
        << QStringLiteral("Wayland does not support QWindow::requestActivate()") << QString();
}

// Only the two facts that make up the compositor's socket path are set, as the expected lines name
// nothing else.
void tst_WindowSystem::lostConnectionIsSaidOnce()
{
    QFETCH(QString, message);
    TStartupFacts environment;
    environment.waylandDisplay = QStringLiteral("wayland-1");
    environment.runtimeDir = QStringLiteral("/run/user/1000");
    QTEST(ConnectionLost(message, environment), "line");
}

// The window is 436 x 498 logical pixels; openbox frames it with 1, 20, 1 and 1 device
// pixels (left, top, right, bottom). The whole window, frame included, is centred in device
// pixels, the odd pixel left over going right and down; the corners are then given back in
// logical pixels, rounded.
void tst_WindowSystem::windowIsCentredInDevicePixels_data()
{
    QTest::addColumn<QSize>("screen"); // device pixels
    // The screen's corner on the desktop, in logical pixels, unlike the screen size: it is added
    // without being divided by the ratio.
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("frameCorner");
    QTest::addColumn<QPoint>("clientCorner");
    const QSize xga(1024, 768);
    const QSize uxga(1600, 1200);
    const QMargins none;
    const QMargins openbox(1, 20, 1, 1);
    QTest::newRow("no frame") << xga << QPoint() << none << 1.0 << QPoint(294, 135)
                              << QPoint(294, 135);
    // Framed, the window is 438 x 519 device pixels. That leaves 586 and 249 to share, so the
    // corner is at (293, 124) with the odd pixel below, and the client area lies 1 and 20 further
    // in, at (294, 144).
    QTest::newRow("openbox's frame")
        << xga << QPoint() << openbox << 1.0 << QPoint(293, 124) << QPoint(294, 144);
    QTest::newRow("no frame at 2")
        << QSize(2048, 1536) << QPoint() << none << 2.0 << QPoint(294, 135) << QPoint(294, 135);
    // 545 x 623 device pixels: 527.5 and 288.5 to either side, which centring in logical
    // pixels (422, 231) misses by a device pixel vertically.
    QTest::newRow("no frame at 1.25")
        << uxga << QPoint() << none << 1.25 << QPoint(422, 230) << QPoint(422, 230);
    QTest::newRow("no frame at 1.5")
        << uxga << QPoint() << none << 1.5 << QPoint(315, 151) << QPoint(315, 151);
    // The client is 654 x 747 device pixels, framed 656 x 768. The corner (472, 216) divided by
    // 1.5 rounds to (315, 144), and the client corner (473, 236) to (315, 157). Each is rounded
    // from device pixels by itself; adding a rounded frame to a rounded corner could be off by
    // one.
    QTest::newRow("openbox's frame at 1.5")
        << uxga << QPoint() << openbox << 1.5 << QPoint(315, 144) << QPoint(315, 157);
    QTest::newRow("no frame at 1.75")
        << QSize(1920, 1080) << QPoint() << none << 1.75 << QPoint(330, 59) << QPoint(330, 59);
    QTest::newRow("openbox's frame at 1.75")
        << QSize(1920, 1080) << QPoint() << openbox << 1.75 << QPoint(330, 53) << QPoint(330, 65);
    // The row at 1.5 without a frame gave (315, 151); the origin of 1024 is added to that, giving
    // 1339. Scaling the origin too would put the window on the wrong screen.
    QTest::newRow("second screen to the right")
        << uxga << QPoint(1024, 0) << none << 1.5 << QPoint(1339, 151) << QPoint(1339, 151);
    // The height left over is 400 - 498, which is negative, so the top is held at 0. The two
    // directions are treated apart: the window is still centred sideways at 294.
    QTest::newRow("screen lower than the window")
        << QSize(1024, 400) << QPoint() << none << 1.0 << QPoint(294, 0) << QPoint(294, 0);
    QTest::newRow("screen smaller than the window")
        << QSize(400, 300) << QPoint() << none << 1.0 << QPoint(0, 0) << QPoint(0, 0);
    // It is the frame's corner that is held at the screen's corner, so the title bar stays in view
    // and the client area starts at (1, 20).
    QTest::newRow("screen smaller than the framed window")
        << QSize(400, 300) << QPoint() << openbox << 1.0 << QPoint(0, 0) << QPoint(1, 20);
    QTest::newRow("screen smaller than the framed window at 1.5")
        << QSize(600, 450) << QPoint() << openbox << 1.5 << QPoint(0, 0) << QPoint(1, 13);
}

void tst_WindowSystem::windowIsCentredInDevicePixels()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, origin);
    QFETCH(QMargins, frame);
    QFETCH(qreal, ratio);
    QFETCH(QPoint, frameCorner);
    QFETCH(QPoint, clientCorner);
    // The size is fixed for the table, so the rows differ only in screen, origin, frame and ratio.
    const TWindowPlace place = CentredPlace(screen, origin, frame, QSize(436, 498), ratio);
    QCOMPARE(place.frame, frameCorner);
    QCOMPARE(place.client, clientCorner);
}

// The same window, placed for the frame the window manager named before mapping (or for
// none), then told the frame it really drew. kwin's Breeze frame is 41 device pixels of
// title bar; mutter's 37.
void tst_WindowSystem::frameSetAfterMappingRecentres_data()
{
    QTest::addColumn<QSize>("screen"); // device pixels
    QTest::addColumn<qreal>("ratio");
    // The frame the first placing reckoned with, as opposed to the one found afterwards.
    QTest::addColumn<QMargins>("assumed");
    QTest::addColumn<QMargins>("actual");
    QTest::addColumn<QPoint>("clientNow");
    QTest::addColumn<QPoint>("movedTo"); // (-1, -1): stays
    const QSize xga(1024, 768);
    const QPoint stays(-1, -1);
    const QMargins none;
    const QMargins openbox(1, 20, 1, 1);
    const QMargins breeze(0, 41, 0, 0);
    const QMargins mutter(0, 37, 0, 0);
    // Placed for no frame at (294, 135); for openbox's with the client area at (294, 144).
    QTest::newRow("frame named before mapping")
        << xga << 1.0 << openbox << openbox << QPoint(294, 144) << stays;
    // The window manager put the frame's corner at (294, 135), so the client area is 41 lower, at
    // 176. Centred with that frame, the corner is at (768 - 539) / 2 = 114.5, taken as 114, and
    // the client area at 114 + 41 = 155.
    QTest::newRow("kwin: the frame's corner where the window was put")
        << xga << 1.0 << none << breeze << QPoint(294, 176) << QPoint(294, 155);
    // Here the client area kept its place and the frame grew upwards from it. The height left is
    // 768 - 535 = 233, so the corner is at 116 and the client area at 116 + 37 = 153.
    QTest::newRow("mutter: the client area where it was put")
        << xga << 1.0 << none << mutter << QPoint(294, 135) << QPoint(294, 153);
    QTest::newRow("a frame other than the one named")
        << xga << 1.0 << openbox << breeze << QPoint(294, 144) << QPoint(294, 155);
    // The client area is at neither of the two places that the placing could have led to, so
    // someone else has moved it, and it must not be pulled back.
    QTest::newRow("moved by the user") << xga << 1.0 << none << breeze << QPoint(100, 80) << stays;
    // Three pixels off the expected 294 already count as a move by the user, so the allowance for
    // rounding has to be smaller than that.
    QTest::newRow("moved by the user by a few pixels")
        << xga << 1.0 << none << breeze << QPoint(297, 176) << stays;
    QTest::newRow("already where the frame is centred")
        << xga << 1.0 << none << breeze << QPoint(294, 155) << stays;
    // 654 x 807 device pixels framed: corner (473, 196), client area at (473, 256).
    QTest::newRow("kwin at 1.5") << QSize(1600, 1200) << 1.5 << none << QMargins(0, 60, 0, 0)
                                 << QPoint(315, 191) << QPoint(315, 171);
}

void tst_WindowSystem::frameSetAfterMappingRecentres()
{
    QFETCH(QSize, screen);
    QFETCH(qreal, ratio);
    QFETCH(QMargins, assumed);
    QFETCH(QMargins, actual);
    QFETCH(QPoint, clientNow);
    QFETCH(QPoint, movedTo);
    const QSize client(436, 498);
    // Both places come from the same function and differ only in the frame: where the window was
    // put, and where it would have been put had the real frame been known.
    const TWindowPlace placed = CentredPlace(screen, QPoint(), assumed, client, ratio);
    const TWindowPlace centred = CentredPlace(screen, QPoint(), actual, client, ratio);
    const std::optional<QPoint> moved =
        CorrectedClientPlace(placed, assumed, actual, clientNow, centred, ratio);
    // An empty result means that the window stays, and (-1, -1) stands for it in the table. No row
    // expects a real move to that point.
    QCOMPARE(moved.value_or(QPoint(-1, -1)), movedTo);
}

// The frame can be told while the window is still passing through another place. The rows give
// successive sightings of the client area, and say whether a move follows and whether the
// correction is then finished.
void tst_WindowSystem::frameToldWhileFramingWaitsForThePlace_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QList<QPoint>>("seen"); // the client area's places, in order
    QTest::addColumn<QPoint>("movedTo");     // (-1, -1): stays
    QTest::addColumn<bool>("done");
    const QPoint stays(-1, -1);
    const QMargins breeze(0, 41, 0, 0);
    // Placed for no frame with the client area at (294, 135); centred in breeze's frame at
    // (294, 155). kwin keeps the client area at (294, 135) or puts the frame's corner there.
    QTest::newRow("in place when the frame is told")
        << breeze << QList<QPoint>{{294, 176}} << QPoint(294, 155) << true;
    // At (0, 0) the window is at neither expected place, but the first such sighting may be only a
    // passing one. The correction waits, and moves once (294, 135) is seen.
    QTest::newRow("kwin: framed at the screen's corner, then moved into place")
        << breeze << QList<QPoint>{{0, 0}, {294, 135}} << QPoint(294, 155) << true;
    QTest::newRow("seen at the passing place again before its place")
        << breeze << QList<QPoint>{{0, 0}, {0, 0}, {294, 176}} << QPoint(294, 155) << true;
    // Seeing the same passing place again says nothing new, so it neither moves the window nor
    // ends the waiting.
    QTest::newRow("still at the passing place")
        << breeze << QList<QPoint>{{0, 0}, {0, 0}} << stays << false;
    // A second unexpected place, different from the first, means that the window is being moved.
    // That ends the correction for good, so reaching (294, 135) later must not set it off.
    QTest::newRow("moved by the user, then dragged across its old place")
        << breeze << QList<QPoint>{{100, 80}, {200, 100}, {294, 135}} << stays << true;
    // As long as the frame equals the assumed one there is nothing to correct, and the places seen
    // don't count against the window. It stays unfinished, ready for a different frame told later.
    QTest::newRow("a frame as assumed says nothing")
        << QMargins() << QList<QPoint>{{0, 0}, {100, 80}, {294, 135}} << stays << false;
}

// One correction object serves the whole row, since what it makes of a sighting depends on the
// ones before.
void tst_WindowSystem::frameToldWhileFramingWaitsForThePlace()
{
    QFETCH(QMargins, frame);
    QFETCH(QList<QPoint>, seen);
    QFETCH(QPoint, movedTo);
    QFETCH(bool, done);
    TPlaceCorrection correction(QSize(1024, 768), QPoint(), QSize(436, 498), 1.0, QMargins());
    QPoint moved(-1, -1);
    for (const QPoint clientNow : seen) {
        // A move that comes too early shows as a wrong place in the comparison after the loop, and
        // a second move fails inside it.
        if (const std::optional<QPoint> to = correction.Seen(frame, clientNow)) {
            QCOMPARE(moved, QPoint(-1, -1)); // once at most
            moved = *to;
        }
    }
    QCOMPARE(moved, movedTo);
    QCOMPARE(correction.Done(), done);
}

// Quarter turns, the odd transform numbers, swap width and height. Half turns and mirroring leave
// the size alone.
void tst_WindowSystem::waylandOutputSizeOnTheDesktop_data()
{
    QTest::addColumn<int>("transform");
    QTest::addColumn<QSize>("size");
    QTest::newRow("normal") << 0 << QSize(2048, 1536);
    QTest::newRow("90") << 1 << QSize(1536, 2048);
    QTest::newRow("180") << 2 << QSize(2048, 1536);
    QTest::newRow("270") << 3 << QSize(1536, 2048);
    QTest::newRow("flipped") << 4 << QSize(2048, 1536);
    QTest::newRow("flipped 90") << 5 << QSize(1536, 2048);
    QTest::newRow("flipped 270") << 7 << QSize(1536, 2048);
}

// The mode is wider than high, so a missing or needless swap shows in the result.
void tst_WindowSystem::waylandOutputSizeOnTheDesktop()
{
    QFETCH(int, transform);
    QFETCH(QSize, size);
    WaylandDisplay::TOutput output;
    output.mode = QSize(2048, 1536);
    output.transform = transform;
    QCOMPARE(WaylandDisplay::PixelsOnDesktop(output), size);
}

void tst_WindowSystem::waylandOutputMatchesTheScreen_data()
{
    using WaylandDisplay::TOutput;
    QTest::addColumn<QList<TOutput>>("outputs");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("model");
    // The position in the list, or -1 for no match. Test data is typed, so the rows have to give a
    // qsizetype and not a plain int.
    QTest::addColumn<qsizetype>("index");
    // Builds an output with only the three properties that the matching is given; the others keep
    // their defaults.
    const auto output = [](const char *name, const char *maker, const char *model) {
        TOutput o;
        o.name = QString::fromLatin1(name);
        o.manufacturer = QString::fromLatin1(maker);
        o.model = QString::fromLatin1(model);
        return o;
    };
    const QList<TOutput> two{output("DP-1", "Acme", "A1"), output("HDMI-1", "Brand", "B2")};
    const QList<TOutput> twins{output("", "Acme", "A1"), output("", "Acme", "A1")};
    // The maker and model are those of the first output on purpose: the name has to win over them
    // and pick the second.
    QTest::newRow("by name") << two << QStringLiteral("HDMI-1") << QStringLiteral("Acme")
                             << QStringLiteral("A1") << qsizetype(1);
    QTest::newRow("unnamed output, by maker and model")
        << QList<TOutput>{output("", "Acme", "A1"), output("", "Brand", "B2")}
        << QStringLiteral("WL-2") << QStringLiteral("Brand") << QStringLiteral("B2")
        << qsizetype(1);
    // Maker and model fit both outputs and no name decides, so the answer is none rather than a
    // guess at the first.
    QTest::newRow("two of one model cannot be told apart")
        << twins << QStringLiteral("WL-1") << QStringLiteral("Acme") << QStringLiteral("A1")
        << qsizetype(-1);
    QTest::newRow("nothing alike among two")
        << two << QStringLiteral("eDP-1") << QStringLiteral("Other") << QStringLiteral("X")
        << qsizetype(-1);
    // With a single output there is no choice to get wrong, so it is taken although its name
    // differs from the screen's.
    QTest::newRow("the only output")
        << QList<TOutput>{output("WL-1", "", "")} << QStringLiteral("screen0") << QString()
        << QString() << qsizetype(0);
    QTest::newRow("no outputs") << QList<TOutput>{} << QStringLiteral("WL-1") << QString()
                                << QString() << qsizetype(-1);
}

void tst_WindowSystem::waylandOutputMatchesTheScreen()
{
    QFETCH(QList<WaylandDisplay::TOutput>, outputs);
    QFETCH(QString, name);
    QFETCH(QString, manufacturer);
    QFETCH(QString, model);
    QFETCH(qsizetype, index);
    QCOMPARE(WaylandDisplay::MatchingOutput(outputs, name, manufacturer, model), index);
}

// The figures of the screen a program is given: the one its display name numbers, its size
// from RandR where the server has it and from the core protocol where it has none (asking an
// extension the server lacks would break the connection), and its deepest visual.
void tst_WindowSystem::x11ScreenFigures_data()
{
    QTest::addColumn<QStringList>("server");
    // The number after the dot in the display name, and the index among the server's screens.
    QTest::addColumn<int>("screen");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("depth"); // one screen of 24 bits has a 32-bit visual for alpha
    // The room a pixel takes in memory, which can be more than its depth: a depth of 24 is stored
    // in 32 bits here.
    QTest::addColumn<int>("bitsPerPixel");
    // Cuts at single spaces with no regard for quotes, so an argument can't itself hold a space.
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("RandR: the monitor's size")
        << args("-screen 0 1024x768x24") << 0 << QSize(1024, 768) << 32 << 32;
    QTest::newRow("no RandR: the core screen's size")
        << args("-extension RANDR -screen 0 1280x1024x24") << 0 << QSize(1280, 1024) << 32 << 32;
    QTest::newRow("the first of two screens")
        << args("-screen 0 640x480x24 -screen 1 1600x1200x8") << 0 << QSize(640, 480) << 24 << 32;
    // The two screens differ in size and depth, so figures read from the wrong screen can't pass.
    QTest::newRow("the second of two screens")
        << args("-screen 0 640x480x24 -screen 1 1600x1200x8") << 1 << QSize(1600, 1200) << 8 << 8;
    QTest::newRow("the second of two screens, without RandR")
        << args("-extension RANDR -screen 0 640x480x8 -screen 1 1600x1200x16") << 1
        << QSize(1600, 1200) << 16 << 16;
}

void tst_WindowSystem::x11ScreenFigures()
{
    QFETCH(QStringList, server);
    QFETCH(int, screen);
    QFETCH(QSize, pixels);
    QFETCH(int, depth);
    QFETCH(int, bitsPerPixel);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("needs Xvfb");
    // Declared before the connection and so destroyed after it: the client disconnects while its
    // server is still running.
    const TXServer x(server);
    QVERIFY2(x.Started(), "Xvfb did not report a display number");
    // Display ":99" and screen 1 make ":99.1".
    const QByteArray name = x.Name() + '.' + QByteArray::number(screen);
    // The second argument would return the screen number parsed from the name, which the row
    // already gives.
    const std::unique_ptr<xcb_connection_t, TDisconnect> connection(
        xcb_connect(name.constData(), nullptr));
    QVERIFY(!xcb_connection_has_error(connection.get()));

    const xcb_screen_t *numbered = X11Display::ScreenNumbered(connection.get(), screen);
    QVERIFY(numbered);
    // Xvfb names the one output of each screen "screen".
    QCOMPARE(X11Display::MonitorPixels(connection.get(), *numbered, "screen"), pixels);
    const X11Display::TDeepestVisual deepest =
        X11Display::DeepestVisual(connection.get(), *numbered);
    QCOMPARE(deepest.Depth, depth);
    QCOMPARE(deepest.BitsPerPixel, bitsPerPixel);
    // Checked again after the queries, since a request the server doesn't know would have broken
    // the connection on the way.
    QVERIFY2(!xcb_connection_has_error(connection.get()), "the X connection broke");
    // The servers in the table have two screens at most, numbered 0 and 1, so 2 is past the end
    // and must give null.
    QVERIFY(!X11Display::ScreenNumbered(connection.get(), 2));
}

// Makes the application object before it runs the slots, so the start-up check in the first test
// meets an application that is already up. The moc output is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_WindowSystem)
#include "tst_windowsystem.moc"
