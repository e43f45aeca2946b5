// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object: the errors it reports, the windows it creates and owns, and the
// window icon it sets once the first frame is up.

#include "Application.h"
#include "Form.h"
#include "WindowIcon.h"

#include "../support/ErrorBoxWatcher.h"
#include "../support/EventCounter.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <memory>
#include <stdexcept>

class tst_Application : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { mApplication = std::make_unique<TApplication>(); }
    void cleanupTestCase() { mApplication.reset(); }

    void errorBoxLooksRight();
    void creationErrorIsShownOnceAndConstructionGoesOn();
    void failedConstructionClearsTheGlobal();
    void everyCreatedFormIsOwned();
    void windowIconComesAfterTheFirstFrame();
    void answerToAWithdrawnMaximiseRepaintsTheWindow();
    void maximiseIsTakenBackEachTimeItIsGranted();
    void maximiseTheWindowSystemInsistsOnIsLetBe();
    void showingTheWindowSaysNothing();

private:
    std::unique_ptr<TApplication> mApplication;
};

void tst_Application::errorBoxLooksRight()
{
    TErrorBoxWatcher watcher;
    CallHandler([](QObject *) { throw ERangeError(); }, nullptr);
    QCOMPARE(watcher.Boxes().size(), 1);
    const TErrorBoxWatcher::TBox box = watcher.Boxes().front();
    QCOMPARE(box.Title, QStringLiteral("tst_application")); // the executable's name
    QCOMPARE(box.Text, QStringLiteral("Range check error."));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons, 1);
}

namespace {
class FailingForm : public TForm
{
public:
    static inline FailingForm *Global = nullptr;
    static inline bool GlobalWasSet = false;
    static inline bool WasVisible = true;
    FailingForm()
    {
        OnCreate = [this](QObject *) {
            GlobalWasSet = Global == this;
            WasVisible = isVisible();
            throw EIntOverflow();
        };
        DoCreate();
    }
};
} // namespace

void tst_Application::creationErrorIsShownOnceAndConstructionGoesOn()
{
    TErrorBoxWatcher watcher;
    TApplication application;
    application.CreateForm(FailingForm::Global);
    QVERIFY(FailingForm::Global);
    QVERIFY(FailingForm::GlobalWasSet);
    QVERIFY(!FailingForm::WasVisible);
    QCOMPARE(watcher.Texts(), QStringList{"Integer overflow."});
    QCOMPARE(application.MainForm(), FailingForm::Global);
    FailingForm::Global->ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(FailingForm::Global));
    QCOMPARE(watcher.Boxes().size(), 1);
}

namespace {
class UnbuildableForm : public TForm
{
public:
    static inline UnbuildableForm *Global = nullptr;
    static inline bool GlobalWasSet = false;
    UnbuildableForm()
    {
        GlobalWasSet = Global == this;
        throw EOutOfResources("Cannot create the window");
    }
};
} // namespace

void tst_Application::failedConstructionClearsTheGlobal()
{
    TErrorBoxWatcher watcher;
    TApplication application;
    QVERIFY_THROWS_EXCEPTION(EOutOfResources, application.CreateForm(UnbuildableForm::Global));
    QVERIFY(UnbuildableForm::GlobalWasSet);
    QVERIFY(!UnbuildableForm::Global);
    QVERIFY(!application.MainForm());
    QCOMPARE(application.Run(), 0);     // no main window: nothing to run
    QVERIFY(watcher.Boxes().isEmpty()); // the caller reports it, not the guard
}

void tst_Application::everyCreatedFormIsOwned()
{
    QPointer<TForm> main;
    QPointer<TForm> second;
    {
        TApplication application;
        TForm *first = nullptr;
        TForm *other = nullptr;
        application.CreateForm(first);
        application.CreateForm(other);
        QCOMPARE(application.MainForm(), first);
        main = first;
        second = other;
        QVERIFY(second);
    }
    QVERIFY(!main);
    QVERIFY(!second); // the second window goes with the application, not leaked
}

void tst_Application::windowIconComesAfterTheFirstFrame()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (const int size : {16, 32}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        files << dir.filePath(QStringLiteral("%1.png").arg(size));
        QVERIFY(image.save(files.back(), "PNG"));
    }
    // A missing image and one that is no PNG are left out, quietly.
    files << dir.filePath(QStringLiteral("missing.png"));
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("GIF89a not a png");
    broken.close();
    files << broken.fileName();

    QApplication::setWindowIcon(QIcon());
    SetWindowIconAfterFirstFrame(files);
    QWidget window;
    window.resize(100, 100);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::windowIcon().isNull()); // nothing painted yet

    TEventCounter painted(&window, QEvent::Paint);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(painted.Count > 0);
    QTRY_COMPARE(QApplication::windowIcon().availableSizes(),
                 (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    QCOMPARE(window.windowIcon().availableSizes().size(), 2);
    QApplication::setWindowIcon(QIcon());
}

// The compositor's answer to a maximised state taken back (the window's state goes from
// maximised to normal) repaints the whole window, so that the answer is committed with a
// frame of its own; other state changes do not.
void tst_Application::answerToAWithdrawnMaximiseRepaintsTheWindow()
{
    TForm form;
    form.SetClientSize(120, 80);
    TEventCounter painted(&form, QEvent::Paint);
    form.ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(painted.Count > 0);
    QCoreApplication::processEvents();
    painted.Count = 0;

    QWindowStateChangeEvent answer(Qt::WindowMaximized);
    QCoreApplication::sendEvent(form.windowHandle(), &answer);
    QTRY_VERIFY(painted.Count > 0);
    QCOMPARE(form.windowState() & Qt::WindowMaximized, Qt::WindowStates());
}

namespace {

bool Maximised(const TForm &form)
{
    return form.windowHandle()->windowStates() & Qt::WindowMaximized;
}

// A window system that answers every withdrawal of the maximised state with that state
// again, as a kiosk compositor does, and counts how often. (The offscreen platform grants
// the withdrawal; its word on it is kept from the window.)
class TInsistingWindowSystem : public QObject
{
public:
    explicit TInsistingWindowSystem(QWindow *window) : mWindow(window)
    {
        window->installEventFilter(this);
    }
    int remaximised = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::WindowStateChange || !event->spontaneous() ||
            (mWindow->windowStates() & Qt::WindowMaximized))
            return false;
        ++remaximised;
        QMetaObject::invokeMethod(
            mWindow, [this] { mWindow->setWindowStates(Qt::WindowMaximized); },
            Qt::QueuedConnection);
        return true;
    }

private:
    QWindow *mWindow;
};

} // namespace

// The maximise button of a title bar the toolkit draws itself asks the window system at
// once (the offscreen platform grants it, as GNOME does): the form takes it back every
// time, not only the first, and keeps its size.
void tst_Application::maximiseIsTakenBackEachTimeItIsGranted()
{
    TForm form;
    form.SetClientSize(120, 80);
    form.ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int press = 1; press <= 3; ++press) {
        form.windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTRY_VERIFY2(!Maximised(form) && !(form.windowState() & Qt::WindowMaximized),
                     qPrintable(QStringLiteral("press %1").arg(press)));
        QCOMPARE(form.size(), QSize(120, 80));
    }
}

// A window system that answers every withdrawal with the maximised state again would keep
// the program busy for ever: after its second refusal the state is let be. (The offscreen
// platform gives a maximised window the screen's size whatever its limits; Wayland's keeps
// a fixed size, which the real window shows.)
void tst_Application::maximiseTheWindowSystemInsistsOnIsLetBe()
{
    TForm form;
    form.SetClientSize(120, 80);
    form.ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TInsistingWindowSystem kiosk(form.windowHandle());
    form.windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTRY_VERIFY2(kiosk.remaximised >= 2 && Maximised(form),
                 qPrintable(QString::number(kiosk.remaximised)));
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    QVERIFY(Maximised(form));
    QCOMPARE(kiosk.remaximised, 2);
}

// Showing the window puts nothing on stderr, also where the platform has no window stack
// to raise it in (offscreen, as here).
void tst_Application::showingTheWindowSaysNothing()
{
    static QStringList said;
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { said << text; });
    TForm form;
    form.SetClientSize(120, 80);
    form.ShowFirstTime();
    const bool exposed = QTest::qWaitForWindowExposed(&form);
    form.ShowFirstTime();
    qInstallMessageHandler(previous);
    QVERIFY(exposed);
    QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_Application)
#include "tst_application.moc"
