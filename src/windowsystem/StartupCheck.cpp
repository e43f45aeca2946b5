// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSystem.h"

#include "StartupCause.h"
#include "WaylandDisplay.h"
#include "X11Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QString>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUEVANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(HUEVANE_SANITIZED)
#define HUEVANE_SANITIZED 1
#endif
#ifdef HUEVANE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// One message held back: Qt's, with its type and context, or the Wayland library's text.
struct THeldMessage
{
    bool fromQt = true;
    QtMsgType type = QtDebugMsg;
    QByteArray file, function, category;
    int line = 0;
    QString text;
};

// Qt's messages may come from any thread: the list and the flag go under the lock.
const char *gProgram = "";
QtMessageHandler gPrevious = nullptr;
QMutex gLock;
bool gHolding = false;
QList<THeldMessage> gHeld;

// What the libraries below Qt write straight to stderr while the application object comes
// up (the X library writes the X server's reason for refusing a connection, EGL its
// complaints) goes to a file in memory: written out as it was once start-up has succeeded,
// read for the cause if it fails. Plain descriptors only: a crash while it is held must be
// able to give it back from a signal handler.
int gRealStderr = -1;
int gCaptured = -1;

constexpr std::array CrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, CrashSignals.size()> gPreviousActions{};

// Hands what was captured in `captured` to `chunk`, piece by piece, from the start; no
// allocation, so async-signal-safe wherever `chunk` is.
template<class TChunk> void ForEachCapturedChunk(int captured, TChunk &&chunk)
{
    char buffer[4096];
    off_t at = 0;
    for (ssize_t got; (got = pread(captured, buffer, sizeof buffer, at)) > 0; at += got)
        chunk(buffer, got);
}

// Ends the capture; with `replay`, what was captured goes on to the real stderr first.
// Async-signal-safe.
void EndCapture(bool replay)
{
    const int real = gRealStderr;
    const int captured = gCaptured;
    if (real < 0)
        return;
    gRealStderr = gCaptured = -1;
    dup2(real, STDERR_FILENO);
    if (replay) {
        ForEachCapturedChunk(captured, [](const char *chunk, ssize_t size) {
            for (ssize_t done = 0; done < size;) {
                const ssize_t put = write(STDERR_FILENO, chunk + done, size_t(size - done));
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    break;
                done += put;
            }
        });
    }
    close(real);
    close(captured);
}

// A crash while start-up holds the output: the output goes out first, then the crash takes
// its course under the handling that was there before (the default one dumps a core).
void OnCrash(int signal)
{
    EndCapture(true);
    for (std::size_t i = 0; i < CrashSignals.size(); ++i)
        sigaction(CrashSignals[i], &gPreviousActions[i], nullptr);
    raise(signal);
}

// At exit, and where a sanitizer ends the process on an error of its own without a signal.
void ReplayCaptured()
{
    EndCapture(true);
}

void CaptureLibraryOutput()
{
    const int captured = memfd_create("huevane-startup-output", MFD_CLOEXEC);
    if (captured < 0)
        return;
    std::fflush(stderr);
    const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (real < 0 || dup2(captured, STDERR_FILENO) < 0) {
        if (real >= 0)
            close(real);
        close(captured);
        return; // no stderr to speak of, or none to take over
    }
    gRealStderr = real;
    gCaptured = captured;
    static const bool hooked = [] {
        std::atexit(ReplayCaptured);
#ifdef HUEVANE_SANITIZED
        __sanitizer_set_death_callback(ReplayCaptured);
#endif
        return true;
    }();
    (void)hooked;
    struct sigaction action = {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (std::size_t i = 0; i < CrashSignals.size(); ++i)
        sigaction(CrashSignals[i], &action, &gPreviousActions[i]);
}

// Start-up is over: the crash handlers of before come back.
void RestoreCrashHandling()
{
    for (std::size_t i = 0; i < CrashSignals.size(); ++i)
        sigaction(CrashSignals[i], &gPreviousActions[i], nullptr);
}

QString CapturedOutput()
{
    QByteArray text;
    if (gCaptured < 0)
        return {};
    ForEachCapturedChunk(gCaptured,
                         [&text](const char *chunk, ssize_t size) { text.append(chunk, size); });
    return QString::fromLocal8Bit(text);
}

QString Env(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

TStartupFacts Environment()
{
    TStartupFacts facts;
    facts.qpaPlatform = Env("QT_QPA_PLATFORM");
    facts.display = Env("DISPLAY");
    facts.waylandDisplay = Env("WAYLAND_DISPLAY");
    facts.runtimeDir = Env("XDG_RUNTIME_DIR");
    return facts;
}

// What start-up has heard so far; under the lock.
TStartupFacts HeardSoFar()
{
    TStartupFacts facts = Environment();
    for (const THeldMessage &held : std::as_const(gHeld))
        facts.messages.append(held.text);
    facts.libraryOutput = CapturedOutput();
    return facts;
}

void WriteCause(const QString &cause)
{
    std::fprintf(stderr, "%s: %s\n", gProgram, qPrintable(cause));
    std::fflush(stderr);
}

// Once start-up is over, every message goes on to the handler of before, but for two kinds
// that mean no window can be shown, each said once in the program's words, after which the
// process ends with 1:
// - the display gone: Qt says it on each thread that notices, then ends the process;
// - no shell on the Wayland compositor: Qt's Wayland platform may look for it only once
//   the first window is made, after start-up, says so in two lines and then waits for ever.
void PassOn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static QMutex shellLock;
    QMutexLocker shellLocker(&shellLock);
    static QStringList noShell; // Qt's first line, until its second comes
    if (!noShell.isEmpty() || message.contains(QLatin1String("Loading shell integration failed"))) {
        noShell.append(message);
        if (noShell.size() == 1)
            return;
        TStartupFacts facts = Environment();
        facts.messages = std::exchange(noShell, {});
        facts.platform = QGuiApplication::platformName();
        if (const QString cause = StartupCause(facts); !cause.isEmpty()) {
            WriteCause(cause);
            std::_Exit(1);
        }
        for (const QString &held : std::as_const(facts.messages))
            gPrevious(QtWarningMsg, context, held);
        return;
    }
    shellLocker.unlock();
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        if (const QString lost = ConnectionLost(message, Environment()); !lost.isEmpty()) {
            static std::atomic_flag said = ATOMIC_FLAG_INIT;
            if (said.test_and_set()) {
                for (;;) // the thread that said it ends the process
                    pause();
            }
            WriteCause(lost);
            std::_Exit(1);
        }
    }
    gPrevious(type, context, message);
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&gLock);
    if (!gHolding) { // came in while the holding ended
        locker.unlock();
        PassOn(type, context, message);
        return;
    }
    QString cause = type == QtWarningMsg ? ConnectionLost(message, Environment()) : QString();
    if (type == QtFatalMsg) {
        TStartupFacts facts = HeardSoFar();
        facts.fatal = message;
        cause = StartupCause(facts);
    }
    if (!cause.isEmpty()) {
        EndCapture(false);
        WriteCause(cause);
        std::_Exit(1);
    }
    gHeld.append({.fromQt = true,
                  .type = type,
                  .file = context.file,
                  .function = context.function,
                  .category = context.category,
                  .line = context.line,
                  .text = message});
}

void HoldLibraryMessage(const char *text)
{
    THeldMessage message;
    message.fromQt = false;
    message.text = QString::fromLocal8Bit(text);
    QMutexLocker locker(&gLock);
    if (!gHolding) { // came in while the holding ended
        locker.unlock();
        std::fputs(text, stderr);
        return;
    }
    gHeld.append(message);
}

// Stops holding; the held messages go on when `deliver`, else they are dropped.
void Release(bool deliver)
{
    QList<THeldMessage> held;
    {
        const QMutexLocker locker(&gLock);
        if (!gHolding)
            return;
        gHolding = false;
        held = std::exchange(gHeld, {});
    }
    EndCapture(deliver);
    RestoreCrashHandling();
    qInstallMessageHandler(PassOn);
    WaylandDisplay::RouteLibraryMessages(nullptr);
    if (!deliver)
        return;
    for (const THeldMessage &message : held) {
        if (!message.fromQt) {
            std::fputs(message.text.toLocal8Bit().constData(), stderr);
            continue;
        }
        const QMessageLogContext context(
            message.file.isNull() ? nullptr : message.file.constData(), message.line,
            message.function.isNull() ? nullptr : message.function.constData(),
            message.category.isNull() ? nullptr : message.category.constData());
        gPrevious(message.type, context, message.text);
    }
}

} // namespace

TStartupCheck::TStartupCheck(const char *program)
{
    gProgram = program;
    gHolding = true;
    gPrevious = qInstallMessageHandler(HoldMessage);
    CaptureLibraryOutput();
    WaylandDisplay::RouteLibraryMessages(HoldLibraryMessage);
}

TStartupCheck::~TStartupCheck()
{
    Release(true);
}

bool TStartupCheck::Passed()
{
    QString cause;
    {
        const QMutexLocker locker(&gLock);
        TStartupFacts facts = HeardSoFar();
        facts.platform = QGuiApplication::platformName();
        facts.noScreen = QGuiApplication::screens().isEmpty();
        cause = StartupCause(facts);
    }
    // Qt cannot paint on a display without a deep enough visual: it would show a black
    // window and a page of warnings. Say once what is missing, before any window.
    if (cause.isEmpty())
        cause = X11Display::PaintingShortfall();
    if (!cause.isEmpty()) {
        Release(false);
        WriteCause(cause);
        return false;
    }
    Release(true);
    return true;
}
