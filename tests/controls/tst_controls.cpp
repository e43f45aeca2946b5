// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The controls and the guard their handlers run under, driven as a user drives them.

#include "ComboBox.h"
#include "DisplayColors.h"
#include "Fonts.h"
#include "GroupBox.h"
#include "HandlerGuard.h"
#include "Label.h"
#include "Memo.h"
#include "Shape.h"
#include "SpinEdit.h"
#include "TrackBar.h"

#include "../support/ControlGeometry.h"
#include "../support/ErrorBoxWatcher.h"
#include "../support/EventCounter.h"
#include "../support/Wheel.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScopeGuard>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A window with one control of each kind that takes input, and a plain line edit to
// move the focus to.
struct Window
{
    QWidget top;
    TTrackBar *trackBar = new TTrackBar(&top);
    TSpinEdit *spin = new TSpinEdit(&top);
    TComboBox *combo = new TComboBox(&top);
    TMemo *memo = new TMemo(&top);
    QLineEdit *other = new QLineEdit(&top);

    Window()
    {
        auto *layout = new QVBoxLayout(&top);
        for (QWidget *w : std::initializer_list<QWidget *>{trackBar, spin, combo, memo, other})
            layout->addWidget(w);
        trackBar->setMaximum(255);
        trackBar->SetPosition(100);
        trackBar->setFixedWidth(256);
        spin->SetMinValue(0);
        spin->SetMaxValue(2);
        spin->setLocale(QLocale::c());
        combo->addItems({"Black", "Maroon", "Dark Green"});
        combo->SetItemIndex(-1);
        top.show();
        QVERIFY(QTest::qWaitForWindowActive(&top));
    }
};

// A widget and its children as a screen at 'ratio' device pixels a pixel shows them.
QImage RenderAt(QWidget &widget, qreal ratio)
{
    QImage image(qCeil(widget.width() * ratio), qCeil(widget.height() * ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// The runs of one colour along a row or a column of device pixels, in order.
struct Run
{
    QRgb colour;
    int start;
    int length;
};

std::vector<Run> Runs(const QImage &image, bool row, int at)
{
    std::vector<Run> runs;
    const int count = row ? image.width() : image.height();
    for (int i = 0; i < count; ++i) {
        const QRgb colour = (row ? image.pixel(i, at) : image.pixel(at, i)) & 0xFFFFFF;
        if (runs.empty() || runs.back().colour != colour)
            runs.push_back({colour, i, 0});
        ++runs.back().length;
    }
    return runs;
}

QString Describe(const std::vector<Run> &runs)
{
    QStringList parts;
    for (const Run &run : runs)
        parts << QStringLiteral("%1@%2x%3")
                     .arg(run.colour, 6, 16, QLatin1Char('0'))
                     .arg(run.start)
                     .arg(run.length);
    return parts.join(QLatin1Char(' '));
}

// The runs between the first and the last of one colour, both included.
std::vector<Run> Between(const std::vector<Run> &runs, QRgb colour)
{
    const auto first =
        std::find_if(runs.begin(), runs.end(), [&](const Run &r) { return r.colour == colour; });
    const auto last =
        std::find_if(runs.rbegin(), runs.rend(), [&](const Run &r) { return r.colour == colour; });
    if (first == runs.end())
        return {};
    return {first, last.base()};
}

int LineAt(qreal ratio)
{
    return std::max(1, static_cast<int>(std::floor(ratio + 0.5)));
}

} // namespace

class tst_Controls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void errorBoxText_data();
    void errorBoxText();
    void abortIsSilent();
    void otherErrorsAreReportedToo();

    void trackBarFiresOncePerStepAndOnceAtTheEnd_data();
    void trackBarFiresOncePerStepAndOnceAtTheEnd();
    void trackBarFromCodeIsSilentAndClamps();
    void trackBarClickBesideTheThumbStepsByAPage();
    void trackBarDragFiresWhileMovingAndEndsOnRelease();
    void errorDuringDragEndsTheDrag();

    void spinEditFiresOncePerTextChange();
    void spinEditTypingFilter_data();
    void spinEditTypingFilter();
    void spinEditEnterBeepsAndChangesNothing();
    void spinEditStepsClamp_data();
    void spinEditStepsClamp();
    void spinEditUpButtonAndHoldRepeats();
    void spinEditPasteTakesAnyText();
    void spinEditLeavingClamps_data();
    void spinEditLeavingClamps();
    void spinEditEnteringByTabSelectsAll();
    void spinEditContextMenuHasNoSteps();

    void wheelTakesTheFocusBeforeItSteps();

    void comboBoxPickAndTypingFireCodeDoesNot();
    void memoAddsLinesAndTabMovesOn();

    void swatchPaintsWhatTheDisplayMakesOfTheValue_data();
    void swatchPaintsWhatTheDisplayMakesOfTheValue();
    void swatchRepaintsOnlyOnChange();
    void swatchOnPaletteDisplay();

    void swatchFrameAtEveryScale_data() { ScaleRows(); }
    void swatchFrameAtEveryScale();
    void groupBoxFrameAtEveryScale_data() { ScaleRows(); }
    void groupBoxFrameAtEveryScale();
    void trackBarTicksAtEveryScale_data() { ScaleRows(); }
    void trackBarTicksAtEveryScale();
    void labelBackgroundAtEveryScale_data() { ScaleRows(); }
    void labelBackgroundAtEveryScale();
    void trackBarTicksAtOneAreTheStyles();
    void trackBarTicksReadOnEveryPalette_data();
    void trackBarTicksReadOnEveryPalette();

private:
    static void ScaleRows();
};

// The look the application object gives the program: one style and the layout's typeface.
void tst_Controls::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(LayoutFont(11));
}

void tst_Controls::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gains a full stop") << "Range check error"
                                              << "Range check error.";
    QTest::newRow("digit gains a full stop") << "Error 42"
                                             << "Error 42.";
    QTest::newRow("full stop stays") << "Done."
                                     << "Done.";
    QTest::newRow("exclamation stays") << "Stop!"
                                       << "Stop!";
    QTest::newRow("closing parenthesis stays") << "(sic)"
                                               << "(sic)";
    QTest::newRow("trailing space stays") << "Space "
                                          << "Space ";
    QTest::newRow("hyphen stays") << "A-"
                                  << "A-";
    QTest::newRow("slash sorts above the full stop") << "a/"
                                                     << "a/.";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void tst_Controls::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message.toStdString()), shown);
    TErrorBoxWatcher watcher;
    CallHandler([&](QObject *) { throw Exception(message.toStdString()); }, nullptr);
    QCOMPARE(watcher.Texts(), QStringList{shown});
}

void tst_Controls::abortIsSilent()
{
    TErrorBoxWatcher watcher;
    bool after = false;
    CallHandler([](QObject *) { throw EAbort(); }, nullptr);
    CallHandler([&](QObject *) { after = true; }, nullptr);
    // The box is modal and would have come and gone within CallHandler.
    QVERIFY(watcher.Boxes().isEmpty());
    QVERIFY(after);
}

void tst_Controls::otherErrorsAreReportedToo()
{
    TErrorBoxWatcher watcher;
    CallHandler([](QObject *) { throw std::runtime_error("Out of something"); }, nullptr);
    QCOMPARE(watcher.Texts(), QStringList{"Out of something."});
}

void tst_Controls::trackBarFiresOncePerStepAndOnceAtTheEnd_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("after");
    QTest::newRow("right arrow") << 100 << int(Qt::Key_Right) << 101;
    QTest::newRow("left arrow") << 100 << int(Qt::Key_Left) << 99;
    QTest::newRow("page up") << 100 << int(Qt::Key_PageUp) << 102;
    QTest::newRow("page down") << 100 << int(Qt::Key_PageDown) << 98;
    QTest::newRow("home") << 100 << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << 100 << int(Qt::Key_End) << 255;
    QTest::newRow("right arrow at the end stays") << 255 << int(Qt::Key_Right) << 255;
    QTest::newRow("home at the start stays") << 0 << int(Qt::Key_Home) << 0;
}

void tst_Controls::trackBarFiresOncePerStepAndOnceAtTheEnd()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, after);
    Window w;
    w.trackBar->SetPosition(start);
    w.trackBar->setFocus();
    QList<int> seen;
    w.trackBar->OnChange = [&](QObject *sender) {
        QCOMPARE(sender, w.trackBar);
        seen << w.trackBar->Position();
    };
    QTest::keyPress(w.trackBar, Qt::Key(key));
    QCOMPARE(seen, QList<int>{after}); // the position is already new
    QTest::keyRelease(w.trackBar, Qt::Key(key));
    QCOMPARE(seen, (QList<int>{after, after})); // and once more at the end
    QTest::keyClick(w.trackBar, Qt::Key_A);
    QCOMPARE(seen.size(), 2); // other keys are no scrolling
}

void tst_Controls::trackBarFromCodeIsSilentAndClamps()
{
    Window w;
    int fired = 0;
    w.trackBar->OnChange = [&](QObject *) { ++fired; };
    w.trackBar->SetPosition(300);
    QCOMPARE(w.trackBar->Position(), 255);
    w.trackBar->SetPosition(-5);
    QCOMPARE(w.trackBar->Position(), 0);
    w.trackBar->SetPosition(0);
    QCOMPARE(fired, 0);
}

void tst_Controls::trackBarClickBesideTheThumbStepsByAPage()
{
    Window w;
    QList<int> seen;
    w.trackBar->OnChange = [&](QObject *) { seen << w.trackBar->Position(); };
    const QRect thumb = ThumbRect(w.trackBar);
    QTest::mouseClick(w.trackBar, Qt::LeftButton, {},
                      QPoint(thumb.left() - 20, thumb.center().y()));
    QCOMPARE(seen, (QList<int>{98, 98}));
    QVERIFY(w.trackBar->hasFocus()); // working a slider takes the focus
    seen.clear();
    QTest::mouseClick(w.trackBar, Qt::LeftButton, {},
                      QPoint(thumb.right() + 20, thumb.center().y()));
    QCOMPARE(seen, (QList<int>{100, 100}));
}

void tst_Controls::trackBarDragFiresWhileMovingAndEndsOnRelease()
{
    Window w;
    QList<int> seen;
    w.trackBar->OnChange = [&](QObject *) { seen << w.trackBar->Position(); };
    const QPoint start = ThumbRect(w.trackBar).center();
    QTest::mousePress(w.trackBar, Qt::LeftButton, {}, start);
    seen.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 0)),
                     QPointF(w.trackBar->mapToGlobal(start + QPoint(30, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.trackBar, &move);
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.front() > 100);
    QTest::mouseRelease(w.trackBar, Qt::LeftButton, {}, start + QPoint(30, 0));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.back(), seen.front());
}

void tst_Controls::errorDuringDragEndsTheDrag()
{
    Window w;
    TErrorBoxWatcher watcher;
    w.trackBar->OnChange = [](QObject *) { throw ERangeError(); };
    const QPoint start = ThumbRect(w.trackBar).center();
    QTest::mousePress(w.trackBar, Qt::LeftButton, {}, start);
    QVERIFY(w.trackBar->isSliderDown());
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 0)),
                     QPointF(w.trackBar->mapToGlobal(start + QPoint(30, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.trackBar, &move);
    QCOMPARE(watcher.Boxes().size(), 1);
    QVERIFY(!w.trackBar->isSliderDown());
    QVERIFY(!QWidget::mouseGrabber());
    // The next action is handled normally.
    int fired = 0;
    w.trackBar->OnChange = [&](QObject *) { ++fired; };
    QTest::keyClick(w.trackBar, Qt::Key_Left);
    QCOMPARE(fired, 2);
}

void tst_Controls::spinEditFiresOncePerTextChange()
{
    Window w;
    QStringList seen;
    w.spin->OnChange = [&](QObject *) { seen << w.spin->Text(); };
    w.spin->SetText(QStringLiteral("0")); // the text it holds: nothing
    QVERIFY(seen.isEmpty());
    w.spin->SetText(QStringLiteral("7")); // from code: once
    QCOMPARE(seen, QStringList{"7"});
    w.spin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.spin, QStringLiteral("12"));
    QTest::keyClick(w.spin, Qt::Key_Backspace);
    QCOMPARE(seen, (QStringList{"7", "1", "12", "1"}));
    QCOMPARE(w.spin->Value(), 1);
}

void tst_Controls::spinEditTypingFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QTest::newRow("digits and signs") << "+-0123456789" << none << "+-0123456789" << 0;
    QTest::newRow("decimal separator") << "1." << none << "1." << 0;
    QTest::newRow("letters are refused") << "1a2" << none << "12" << 1;
    QTest::newRow("space is refused") << " 2" << none << "2" << 1;
    QTest::newRow("dollar is refused when typed") << "$80" << none << "80" << 1;
    QTest::newRow("comma is not this locale's separator") << "1,5" << none << "15" << 1;
    QTest::newRow("format character is refused") << "1\u200B2" << none << "12" << 1;
    QTest::newRow("private-use character is refused") << "1\uE0002" << none << "12" << 1;
    // Whatever modifier is held, the text the key brings is what is filtered.
    QTest::newRow("alt+letter is refused") << "1a" << alt << "1" << 1;
    QTest::newRow("ctrl+alt+letter is refused") << "1a" << ctrlAlt << "1" << 1;
    QTest::newRow("ctrl+alt+letter as X sends it is refused") << "1\u0001" << ctrlAlt << "1" << 1;
    QTest::newRow("altgr letter is refused")
        << "1\u00E6" << int(Qt::GroupSwitchModifier) << "1" << 1;
    QTest::newRow("alt+digit types the digit") << "12" << alt << "12" << 0;
}

void tst_Controls::spinEditTypingFilter()
{
    QFETCH(QString, typed);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Window w;
    w.spin->setFocus(Qt::TabFocusReason); // selects "0", so typing replaces it
    const int before = BeepCount();
    for (const QChar c : typed) {
        // The key as the keyboard reports it: a letter's key is its capital, a control
        // character's the letter typed with Ctrl.
        const int key = c.unicode() < 0x20 ? c.unicode() + 0x40 : c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, w.spin, Qt::Key(key), QString(c),
                            Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(w.spin->Text(), text);
    QCOMPARE(BeepCount() - before, beeps);
    if (modifiers != Qt::NoModifier)
        return;
    // Text an input method composes goes through the same filter.
    QInputMethodEvent composed;
    composed.setCommitString(typed);
    QApplication::sendEvent(w.spin->findChild<QLineEdit *>(), &composed);
    QCOMPARE(w.spin->Text(), beeps ? text : text + typed);
    QCOMPARE(BeepCount() - before, 2 * beeps);
}

void tst_Controls::spinEditEnterBeepsAndChangesNothing()
{
    Window w;
    w.spin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.spin, QStringLiteral("5"));
    int fired = 0;
    w.spin->OnChange = [&](QObject *) { ++fired; };
    const int before = BeepCount();
    QTest::keyClick(w.spin, Qt::Key_Return);
    QTest::keyClick(w.spin, Qt::Key_Enter);
    QCOMPARE(BeepCount() - before, 2);
    QCOMPARE(w.spin->Text(), QStringLiteral("5"));
    QCOMPARE(fired, 0);
    QVERIFY(w.spin->hasFocus());
}

void tst_Controls::spinEditStepsClamp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key"); // with its modifiers
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changes");
    QTest::newRow("0 up") << "0" << int(Qt::Key_Up) << "1" << 1;
    QTest::newRow("2 up stays") << "2" << int(Qt::Key_Up) << "2" << 0;
    QTest::newRow("0 down stays") << "0" << int(Qt::Key_Down) << "0" << 0;
    QTest::newRow("5 up clamps") << "5" << int(Qt::Key_Up) << "2" << 1;
    QTest::newRow("128 up clamps") << "128" << int(Qt::Key_Up) << "2" << 1;
    QTest::newRow("empty up") << "" << int(Qt::Key_Up) << "1" << 1;
    QTest::newRow("junk down") << "abc" << int(Qt::Key_Down) << "0" << 1;
    QTest::newRow("-7 down clamps") << "-7" << int(Qt::Key_Down) << "0" << 1;
    QTest::newRow("max int up") << "2147483647" << int(Qt::Key_Up) << "2" << 1;
    QTest::newRow("ctrl+up steps by one")
        << "0" << (Qt::CTRL | Qt::Key_Up).toCombined() << "1" << 1;
    QTest::newRow("page up does nothing") << "0" << int(Qt::Key_PageUp) << "0" << 0;
    QTest::newRow("page down does nothing") << "2" << int(Qt::Key_PageDown) << "2" << 0;
    QTest::newRow("page up leaves 128") << "128" << int(Qt::Key_PageUp) << "128" << 0;
}

void tst_Controls::spinEditStepsClamp()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(int, changes);
    Window w;
    w.spin->SetText(text);
    w.spin->setFocus();
    int fired = 0;
    w.spin->OnChange = [&](QObject *) { ++fired; };
    const int beeps = BeepCount();
    const QKeyCombination combination = QKeyCombination::fromCombined(key);
    QTest::keyClick(w.spin, combination.key(), combination.keyboardModifiers());
    QCOMPARE(w.spin->Text(), after);
    QCOMPARE(fired, changes);
    QCOMPARE(BeepCount(), beeps);
}

void tst_Controls::spinEditUpButtonAndHoldRepeats()
{
    Window w;
    QStringList seen;
    w.spin->OnChange = [&](QObject *) { seen << w.spin->Text(); };
    const QPoint up = SpinButtonRect(w.spin, QStyle::SC_SpinBoxUp).center();
    QTest::mouseClick(w.spin, Qt::LeftButton, {}, up);
    QCOMPARE(seen, QStringList{"1"});
    // Held down, the button steps again on its own and stops at the maximum.
    TEventCounter repeats(w.spin, QEvent::Timer);
    QTest::mousePress(w.spin, Qt::LeftButton, {}, up);
    QTRY_COMPARE_WITH_TIMEOUT(w.spin->Text(), QStringLiteral("2"), 5000);
    // Still held at the maximum: a few more repeats come and change nothing.
    const int atMaximum = repeats.Count;
    QTRY_VERIFY_WITH_TIMEOUT(repeats.Count >= atMaximum + 3, 5000);
    QTest::mouseRelease(w.spin, Qt::LeftButton, {}, up);
    QCOMPARE(seen, (QStringList{"1", "2"}));
    const QPoint down = SpinButtonRect(w.spin, QStyle::SC_SpinBoxDown).center();
    QTest::mouseClick(w.spin, Qt::LeftButton, {}, down);
    QCOMPARE(w.spin->Text(), QStringLiteral("1"));
}

void tst_Controls::spinEditPasteTakesAnyText()
{
    Window w;
    int fired = 0;
    w.spin->OnChange = [&](QObject *) { ++fired; };
    w.spin->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral(" $7f junk"));
    QTest::keyClick(w.spin, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.spin->Text(), QStringLiteral(" $7f junk"));
    QCOMPARE(fired, 1);
    QCOMPARE(w.spin->Value(), 0);
    QTest::keyClick(w.spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.spin, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.spin->Text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" $7f junk"));
    QCOMPARE(fired, 2);
}

void tst_Controls::spinEditLeavingClamps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("200 becomes 2") << "200"
                                   << "2";
    QTest::newRow("-1 becomes 0") << "-1"
                                  << "0";
    QTest::newRow("$80 becomes 2") << "$80"
                                   << "2";
    QTest::newRow("1 stays") << "1"
                             << "1";
    QTest::newRow("empty stays") << ""
                                 << "";
    QTest::newRow("junk stays") << "1."
                                << "1.";
    QTest::newRow("002 stays") << "002"
                               << "002";
}

void tst_Controls::spinEditLeavingClamps()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    Window w;
    w.spin->setFocus(Qt::TabFocusReason);
    w.spin->SetText(text);
    QStringList seen;
    w.spin->OnChange = [&](QObject *) { seen << w.spin->Text(); };
    // Leaving by a click on another control.
    QTest::mouseClick(w.other, Qt::LeftButton);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.spin->Text(), after);
    QCOMPARE(seen, after == text ? QStringList{} : QStringList{after});
    // Switching to another window is not leaving for another control.
    w.spin->setFocus(Qt::TabFocusReason);
    w.spin->SetText(QStringLiteral("9"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.spin, &away);
    QCOMPARE(w.spin->Text(), QStringLiteral("9"));
}

void tst_Controls::spinEditEnteringByTabSelectsAll()
{
    Window w;
    w.spin->SetText(QStringLiteral("128"));
    w.other->setFocus();
    w.spin->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.spin->findChild<QLineEdit *>()->selectedText(), QStringLiteral("128"));
    w.other->setFocus();
    w.spin->setFocus(Qt::MouseFocusReason);
    QVERIFY(w.spin->findChild<QLineEdit *>()->selectedText().isEmpty());
}

void tst_Controls::spinEditContextMenuHasNoSteps()
{
    Window w;
    QStringList actions;
    QTimer::singleShot(0, [&actions] {
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        for (QAction *action : popup->actions())
            actions << action->text();
        popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, w.spin->rect().center(),
                            w.spin->mapToGlobal(w.spin->rect().center()));
    QApplication::sendEvent(w.spin, &event);
    QVERIFY(actions.filter(QStringLiteral("Paste")).size() == 1);
    QVERIFY2(actions.filter(QStringLiteral("Step")).isEmpty(), qPrintable(actions.join(u',')));
}

// A wheel notch over a control first gives it the focus, as a click does, so the box's
// leaving rule runs before the control steps; then the control steps as its keys do.
void tst_Controls::wheelTakesTheFocusBeforeItSteps()
{
    Window w;
    QStringList seen; // every handler run: what changed, and where the focus was
    const auto focus = [&w] {
        QWidget *f = QApplication::focusWidget();
        return f == w.trackBar ? "slider" : f == w.combo ? "list" : f == w.spin ? "box" : "other";
    };
    w.trackBar->OnChange = [&](QObject *) {
        seen << QStringLiteral("slider %1, focus %2").arg(w.trackBar->Position()).arg(focus());
    };
    w.combo->OnChange = [&](QObject *) {
        seen << QStringLiteral("list %1, focus %2").arg(w.combo->ItemIndex()).arg(focus());
    };
    w.spin->OnChange = [&](QObject *) {
        seen << QStringLiteral("box \"%1\", focus %2").arg(w.spin->Text(), focus());
    };
    const auto boxHolding = [&](const char *text) {
        w.spin->setFocus(Qt::TabFocusReason);
        w.spin->SetText(QString::fromLatin1(text));
        seen.clear();
    };

    // Over the slider: the box clamps, then one step of at most a page, then its end.
    boxHolding("9");
    WheelNotch(w.trackBar, ThumbRect(w.trackBar).center(), false);
    QCOMPARE(seen, (QStringList{"box \"2\", focus slider", "slider 98, focus slider",
                                "slider 98, focus slider"}));
    // Over the list: the box clamps, then the next item is picked.
    boxHolding("9");
    WheelNotch(w.combo, w.combo->rect().center(), false);
    QCOMPARE(seen, (QStringList{"box \"2\", focus list", "list 0, focus list"}));
    // Over the box from elsewhere: the box takes the focus and steps by one, clamped;
    // Ctrl makes the step no bigger.
    boxHolding("9");
    w.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(seen, QStringList{"box \"2\", focus other"});
    WheelNotch(w.spin, w.spin->rect().center(), false, Qt::ControlModifier);
    QCOMPARE(seen, (QStringList{"box \"2\", focus other", "box \"1\", focus box"}));
    WheelNotch(w.spin, w.spin->rect().center(), true);
    QCOMPARE(w.spin->Text(), QStringLiteral("2"));
}

void tst_Controls::comboBoxPickAndTypingFireCodeDoesNot()
{
    Window w;
    QList<QPair<int, QString>> seen;
    w.combo->OnChange = [&](QObject *) { seen.append({w.combo->ItemIndex(), w.combo->Text()}); };
    QCOMPARE(w.combo->ItemIndex(), -1);
    w.combo->SetItemIndex(1); // from code: silent
    QCOMPARE(w.combo->Text(), QStringLiteral("Maroon"));
    w.combo->SetItemIndex(-1);
    QCOMPARE(w.combo->Text(), QString());
    QVERIFY(seen.isEmpty());

    // Picking by keyboard: the text and the index are already the item's.
    w.combo->setFocus();
    QTest::keyClick(w.combo, Qt::Key_Down);
    QCOMPARE(seen, (QList<QPair<int, QString>>{{0, "Black"}}));
    // Picking with the mouse from the opened list.
    w.combo->showPopup();
    QAbstractItemView *view = w.combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 0)).center());
    QCOMPARE(seen.back(), (QPair<int, QString>{2, "Dark Green"}));
    // Typing: fires with whatever index the list reports, and never picks or adds.
    seen.clear();
    w.combo->lineEdit()->selectAll();
    QTest::keyClicks(w.combo->lineEdit(), QStringLiteral("Mar"));
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.back(), (QPair<int, QString>{2, "Mar"}));
    QTest::keyClicks(w.combo->lineEdit(), QStringLiteral("oon"));
    QTest::keyClick(w.combo->lineEdit(), Qt::Key_Return);
    w.other->setFocus();
    QCOMPARE(w.combo->ItemIndex(), 2);
    QCOMPARE(w.combo->count(), 3);
    // Clearing the selection when there is none leaves the typed text alone.
    w.combo->SetItemIndex(-1);
    w.combo->lineEdit()->setText(QStringLiteral("typed"));
    w.combo->SetItemIndex(-1);
    QCOMPARE(w.combo->Text(), QStringLiteral("typed"));
}

void tst_Controls::memoAddsLinesAndTabMovesOn()
{
    Window w;
    w.memo->Lines()->Add(QStringLiteral("first"));
    w.memo->Lines()->Add(QStringLiteral("second  line"));
    QCOMPARE(w.memo->Text(), QStringLiteral("first\nsecond  line\n"));
    QCOMPARE(w.memo->Lines()->Count(), 2);
    QCOMPARE((*w.memo->Lines())[1], QStringLiteral("second  line"));
    w.memo->setFocus();
    QTest::keyClick(w.memo, Qt::Key_Tab);
    QVERIFY(!w.memo->hasFocus());
    QCOMPARE(w.memo->Text(), QStringLiteral("first\nsecond  line\n"));
    // Text typed after the last line break: the next line goes on after it, at the end.
    QTextCursor typing = w.memo->textCursor();
    typing.movePosition(QTextCursor::End);
    typing.insertText(QStringLiteral("typed "));
    w.memo->Lines()->Add(QStringLiteral("third"));
    QCOMPARE(w.memo->Text(), QStringLiteral("first\nsecond  line\ntyped third\n"));
    QCOMPARE(w.memo->Lines()->Count(), 3);
}

void tst_Controls::swatchPaintsWhatTheDisplayMakesOfTheValue_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("painted");
    QTest::newRow("explicit RGB") << 0x00123456u << QColor(0x56, 0x34, 0x12);
    QTest::newRow("palette index 0") << 0x01000000u << QColor(0, 0, 0);
    QTest::newRow("palette index 13 is red") << 0x0100000Du << QColor(255, 0, 0);
    QTest::newRow("palette index 9 is sky blue") << 0x01000009u << QColor(166, 202, 240);
    QTest::newRow("palette index 19 is white") << 0x01000013u << QColor(255, 255, 255);
    QTest::newRow("blue byte takes no part") << 0x01FF000Du << QColor(255, 0, 0);
    QTest::newRow("index past the palette is black") << 0x01000014u << QColor(0, 0, 0);
    QTest::newRow("index 65535 is black") << 0x01FFFFFFu << QColor(0, 0, 0);
    QTest::newRow("palette-relative RGB") << 0x02123456u << QColor(0x56, 0x34, 0x12);
    QTest::newRow("high byte 3") << 0x03123456u << QColor(0x56, 0x34, 0x12);
    QTest::newRow("high byte 127") << 0x7F00FF00u << QColor(0, 255, 0);
}

void tst_Controls::swatchPaintsWhatTheDisplayMakesOfTheValue()
{
    QFETCH(quint32, value);
    QFETCH(QColor, painted);
    QWidget parent;
    TShape shape(&parent);
    shape.resize(70, 70);
    shape.SetBrushColor(static_cast<TColor>(value));
    QCOMPARE(static_cast<quint32>(shape.BrushColor()), value); // exactly what was written
    const QImage image = shape.grab().toImage();
    QCOMPARE(image.pixelColor(35, 35), painted);
    QCOMPARE(image.pixelColor(1, 1), painted);
    for (const QPoint frame : {QPoint(0, 0), QPoint(69, 69), QPoint(0, 35), QPoint(35, 69)})
        QCOMPARE(image.pixelColor(frame), QColor(Qt::black));
}

void tst_Controls::swatchRepaintsOnlyOnChange()
{
    QWidget top;
    auto *shape = new TShape(&top);
    shape->resize(70, 70);
    // A window repaints all its pending widgets in one pass: once this one has repainted,
    // a repaint the swatch had asked for would have come too.
    auto *marker = new QWidget(&top);
    marker->setGeometry(80, 0, 10, 10);
    TEventCounter markerPaints(marker, QEvent::Paint);
    const auto repaintPassed = [&] {
        const int before = markerPaints.Count;
        marker->update();
        return QTest::qWaitFor([&] { return markerPaints.Count > before; });
    };
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QVERIFY(repaintPassed());
    TEventCounter counter(shape, QEvent::Paint);
    shape->SetBrushColor(0x00FFFFFF); // the default it already holds
    QVERIFY(repaintPassed());
    QCOMPARE(counter.Count, 0);
    shape->SetBrushColor(0x000000FF);
    QTRY_COMPARE(counter.Count, 1);
    shape->SetBrushColor(0x000000FF);
    QVERIFY(repaintPassed());
    QCOMPARE(counter.Count, 1);
}

void tst_Controls::swatchOnPaletteDisplay()
{
    // System colours come from the application's palette (the style sets it): here one
    // whose roles all differ, so that each element shows which role it reads.
    const QPalette styled = QGuiApplication::palette();
    const auto restore = qScopeGuard([&styled] { QGuiApplication::setPalette(styled); });
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::ColorRole(role),
                             QColor(role * 8, int(group) * 64, 200));
    }
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);
    const QColor buttonFace(0x12, 0x34, 0x56);
    QCOMPARE(DisplayColor(static_cast<TColor>(0x8000000Fu), false), buttonFace);
    QCOMPARE(DisplayColor(static_cast<TColor>(0xFFFFFF0Fu), false), buttonFace); // low byte only
    QCOMPARE(DisplayColor(static_cast<TColor>(0x80000063u), false), QColor(Qt::black));

    // Palette-relative RGB takes the nearest static colour, solid.
    QCOMPARE(DisplayColor(0x02F0C8A0, true), QColor(166, 202, 240));
    QCOMPARE(FillBrush(0x02F0C8A0, true).style(), Qt::SolidPattern);
    // A static colour stays solid; any other explicit RGB is dithered from static colours,
    // the 4x4 pattern repeating across the fill.
    QCOMPARE(FillBrush(0x00C0DCC0, true).style(), Qt::SolidPattern);
    const QBrush dithered = FillBrush(0x00606060, true);
    QCOMPARE(dithered.style(), Qt::TexturePattern);
    const QRgb k = qRgb(0, 0, 0), g = qRgb(128, 128, 128), m = qRgb(160, 160, 164);
    const QRgb expected[4][4] = {{k, g, k, g}, {g, k, g, g}, {k, g, k, g}, {m, g, g, g}};
    const QImage pattern = dithered.textureImage();
    QCOMPARE(pattern.size(), QSize(4, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            QCOMPARE(pattern.pixel(x, y), expected[y][x]);
    }
    // Without a palette, the same value is painted exactly.
    QCOMPARE(FillBrush(0x00606060, false).color(), QColor(0x60, 0x60, 0x60));
}

// The device pixel ratios the controls are drawn at: whole and fractional. Each control sits
// at a place in its window where its edges fall between device pixels at fractional ratios.
void tst_Controls::ScaleRows()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
        QTest::addRow("%g", ratio) << ratio;
}

// The black frame is round(ratio) device pixels, at least 1, on all four sides; the fill
// covers the rest with no gap; the outer size is the scaled size within one pixel.
void tst_Controls::swatchFrameAtEveryScale()
{
    QFETCH(qreal, ratio);
    const int line = LineAt(ratio);
    QWidget window;
    window.resize(120, 100);
    auto *shape = new TShape(&window);
    shape->setGeometry(17, 11, 70, 70);
    shape->SetBrushColor(0x000000FF);
    const QImage image = RenderAt(window, ratio);
    const QRgb black = 0x000000, red = 0xFF0000;

    const int middle = static_cast<int>((11 + 35) * ratio);
    const int centre = static_cast<int>((17 + 35) * ratio);
    QRect outer;
    for (const bool row : {true, false}) {
        const std::vector<Run> runs = Between(Runs(image, row, row ? middle : centre), black);
        QCOMPARE(runs.size(), 3u);
        QVERIFY2(runs[0].length == line && runs[1].colour == red && runs[2].length == line,
                 qPrintable(Describe(runs)));
        const int size = runs[2].start + runs[2].length - runs[0].start;
        QVERIFY2(std::abs(size - 70 * ratio) <= 1, qPrintable(Describe(runs)));
        (row ? outer.setLeft(runs[0].start) : outer.setTop(runs[0].start));
        (row ? outer.setWidth(size) : outer.setHeight(size));
    }
    // Just inside the top and bottom edges, and just inside the left and right ones: the
    // corners are neither doubled nor missing.
    for (const auto &[row, at] :
         {std::pair(true, outer.top() + line), std::pair(true, outer.bottom() - line),
          std::pair(false, outer.left() + line), std::pair(false, outer.right() - line)}) {
        const std::vector<Run> runs = Between(Runs(image, row, at), black);
        QVERIFY2(runs.size() == 3 && runs[0].length == line && runs[1].colour == red &&
                     runs[2].length == line,
                 qPrintable(Describe(runs)));
    }
}

// The etched frame: a shadow line and a light line, each round(ratio) device pixels, on
// all four sides.
void tst_Controls::groupBoxFrameAtEveryScale()
{
    QFETCH(qreal, ratio);
    const int line = LineAt(ratio);
    QWidget window;
    window.resize(180, 120);
    auto *box = new TGroupBox(&window);
    box->setGeometry(7, 5, 150, 90);
    box->setTitle(QStringLiteral("Red"));
    const QImage image = RenderAt(window, ratio);
    const QRgb face = box->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    const QRgb mid = box->palette().color(QPalette::Mid).rgb() & 0xFFFFFF;
    const QRgb light = box->palette().color(QPalette::Light).rgb() & 0xFFFFFF;

    const int column = static_cast<int>((7 + 120) * ratio); // right of the caption
    const int row = static_cast<int>((5 + 60) * ratio);
    for (const auto &[alongRow, at] : {std::pair(true, row), std::pair(false, column)}) {
        const std::vector<Run> runs = Runs(image, alongRow, at);
        std::vector<Run> lines;
        std::copy_if(runs.begin(), runs.end(), std::back_inserter(lines),
                     [&](const Run &r) { return r.colour != face; });
        QVERIFY2(lines.size() == 4 && lines[0].colour == mid && lines[1].colour == light &&
                     lines[2].colour == mid && lines[3].colour == light,
                 qPrintable(Describe(runs)));
        for (const Run &r : lines)
            QVERIFY2(r.length == line, qPrintable(Describe(runs)));
        // The shadow and the light line touch; the frame ends at the box's scaled edge.
        QCOMPARE(lines[1].start, lines[0].start + line);
        QCOMPARE(lines[3].start, lines[2].start + line);
        const qreal end = ((alongRow ? 7 + 150 : 5 + 90)) * ratio;
        QVERIFY2(std::abs(lines[3].start + line - end) <= 1, qPrintable(Describe(runs)));
    }
}

// Each tick is round(ratio) device pixels wide, the inner ticks all of one length.
void tst_Controls::trackBarTicksAtEveryScale()
{
    QFETCH(qreal, ratio);
    const int line = LineAt(ratio);
    QWidget window;
    window.resize(290, 60);
    auto *trackBar = new TTrackBar(&window);
    trackBar->setGeometry(9, 5, 256, 45);
    trackBar->setMaximum(255);
    trackBar->setTickInterval(64);
    const QImage image = RenderAt(window, ratio);
    const QRgb tick = 0xABABAB; // a mid grey, well darker than the window's 0xEFEFEF

    // The row with the most ticks crossing it, below the groove.
    std::vector<Run> best;
    for (int y = static_cast<int>((5 + 30) * ratio); y < image.height(); ++y) {
        std::vector<Run> ticks;
        for (const Run &r : Runs(image, true, y))
            if (r.colour == tick)
                ticks.push_back(r);
        if (ticks.size() > best.size())
            best = ticks;
    }
    QVERIFY2(best.size() == 5, qPrintable(Describe(best))); // 0, 64, 128, 192 and 255
    std::vector<int> lengths;
    for (const Run &r : best) {
        QVERIFY2(r.length == line, qPrintable(Describe(best)));
        int length = 0;
        for (const Run &down : Runs(image, false, r.start))
            if (down.colour == tick && down.start > (5 + 25) * ratio)
                length = std::max(length, down.length);
        lengths.push_back(length);
    }
    QVERIFY(lengths[1] == lengths[2] && lengths[2] == lengths[3]);
    QVERIFY(lengths[0] == lengths[4] && lengths[0] > lengths[1]);
    // Each tick lies under the thumb's centre at its value, within one pixel: the thumb is
    // found in the pixels that change when it moves from that value to the far end.
    const int values[] = {0, 64, 128, 192, 255};
    for (std::size_t i = 0; i < best.size(); ++i) {
        const bool farRight = values[i] < 128;
        trackBar->setValue(values[i]);
        const QImage here = RenderAt(window, ratio);
        trackBar->setValue(farRight ? 255 : 0);
        const QImage there = RenderAt(window, ratio);
        // Halfway between this tick and the far end's tick parts the two thumbs.
        const Run &farTick = farRight ? best.back() : best.front();
        const int split = (best[i].start + farTick.start) / 2;
        // Fusion fills the groove up to the thumb, so the rows through the groove change
        // all the way between the two thumbs; the thumb is what changes in the other rows
        // on its side of the split, its centre the middle of their widest extent.
        int first = here.width(), last = -1;
        for (int y = 0; y < static_cast<int>((5 + 30) * ratio); ++y) {
            int changed = 0, rowFirst = here.width(), rowLast = -1;
            for (int x = 0; x < here.width(); ++x) {
                if (here.pixel(x, y) == there.pixel(x, y))
                    continue;
                ++changed;
                if (farRight ? x < split : x > split) {
                    rowFirst = std::min(rowFirst, x);
                    rowLast = std::max(rowLast, x);
                }
            }
            if (changed > std::abs(farTick.start - best[i].start) / 2)
                continue; // through the groove
            first = std::min(first, rowFirst);
            last = std::max(last, rowLast);
        }
        QVERIFY(last >= first);
        const qreal thumbCentre = (first + last + 1) / 2.0;
        const qreal tickCentre = best[i].start + line / 2.0;
        QVERIFY2(std::abs(tickCentre - thumbCentre) <= 1,
                 qPrintable(QStringLiteral("value %1: thumb from %2 to %3, ticks %4")
                                .arg(values[i])
                                .arg(first)
                                .arg(last)
                                .arg(Describe(best))));
    }
}

// A label's background covers its scaled area, within one pixel on each edge.
void tst_Controls::labelBackgroundAtEveryScale()
{
    QFETCH(qreal, ratio);
    QWidget window;
    window.resize(120, 40);
    auto *label = new TLabel(&window);
    label->move(13, 7);
    label->SetCaption(QStringLiteral("255"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    label->setPalette(palette);
    const QImage image = RenderAt(window, ratio);
    const QRect area = label->geometry();
    const QRgb yellow = 0xFFFF00;
    for (const bool row : {true, false}) {
        const int at = static_cast<int>((row ? area.top() + 1 : area.left() + 1) * ratio);
        const std::vector<Run> runs = Between(Runs(image, row, at), yellow);
        QVERIFY2(!runs.empty(), qPrintable(Describe(Runs(image, row, at))));
        const qreal start = (row ? area.left() : area.top()) * ratio;
        const qreal end = (row ? area.right() + 1 : area.bottom() + 1) * ratio;
        QVERIFY2(std::abs(runs.front().start - start) <= 1 &&
                     std::abs(runs.back().start + runs.back().length - end) <= 1,
                 qPrintable(Describe(runs)));
    }
}

// At a ratio of 1 the slider looks exactly as the style itself draws it, but for where a
// tick stands where the style draws the thumb off the middle of its rectangle (the style's
// own ticks follow the rectangle, ours the thumb): there each tick is at most one column
// off the style's. (The style's first paint of a groove takes the tick colour from the
// groove's highlight, later ones the outline colour; ours are always the outline colour, so
// the style's second paint counts.)
void tst_Controls::trackBarTicksAtOneAreTheStyles()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget ours;
    QWidget theirs;
    for (QWidget *window : {&ours, &theirs})
        window->resize(290, 60);
    auto *trackBar = new TTrackBar(&ours);
    auto *slider = new QSlider(Qt::Horizontal, &theirs);
    slider->setStyle(fusion.get());
    slider->setTickPosition(QSlider::TicksBelow);
    for (QSlider *s : {static_cast<QSlider *>(trackBar), slider}) {
        s->setGeometry(9, 5, 256, 45);
        s->setMaximum(255);
        s->setTickInterval(64);
        s->setValue(100);
    }
    RenderAt(theirs, 1);
    const QImage mine = RenderAt(ours, 1);
    const QImage style = RenderAt(theirs, 1);
    QCOMPARE(mine.size(), style.size());
    const QRgb window = style.pixel(0, 0) & 0xFFFFFF;
    for (int y = 0; y < style.height(); ++y) {
        const std::vector<Run> a = Runs(mine, true, y);
        const std::vector<Run> b = Runs(style, true, y);
        const auto marks = [&](const std::vector<Run> &runs) {
            std::vector<Run> found;
            for (const Run &r : runs)
                if (r.colour != window)
                    found.push_back(r);
            return found;
        };
        const bool tickRow = y >= 5 + 30 && !(marks(a).empty() && marks(b).empty());
        if (!tickRow) {
            QVERIFY2(
                mine.copy(0, y, mine.width(), 1) == style.copy(0, y, style.width(), 1),
                qPrintable(QStringLiteral("row %1: %2 / %3").arg(y).arg(Describe(a), Describe(b))));
            continue;
        }
        const std::vector<Run> ticks = marks(a), styles = marks(b);
        QVERIFY2(ticks.size() == styles.size(), qPrintable(Describe(ticks)));
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            QVERIFY2(ticks[i].colour == styles[i].colour && ticks[i].length == styles[i].length &&
                         std::abs(ticks[i].start - styles[i].start) <= 1,
                     qPrintable(QStringLiteral("row %1: %2 / %3")
                                    .arg(y)
                                    .arg(Describe(ticks), Describe(styles))));
        }
    }
}

namespace {

// The relative luminance of a colour, and the contrast of two, as the accessibility
// guidelines define them.
qreal Luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const qreal c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

qreal Contrast(QRgb a, QRgb b)
{
    const qreal la = Luminance(a);
    const qreal lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The ticks read on a light palette and a dark one alike: on the style's own light palette
// they are its grey, (171, 171, 171) on (239, 239, 239), 2.0:1; on a dark one (KDE's Breeze
// Dark) they stand out at least as much, where the window colour darkened would not (1.1:1).
void tst_Controls::trackBarTicksReadOnEveryPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QRgb>("expected"); // 0: any colour of at least the light contrast
    QTest::newRow("the style's light palette")
        << QColor(239, 239, 239) << QColor(0, 0, 0) << QRgb(0xABABAB);
    QTest::newRow("Breeze Dark") << QColor(32, 35, 38) << QColor(252, 252, 252) << QRgb(0);
    QTest::newRow("black on white") << QColor(255, 255, 255) << QColor(0, 0, 0) << QRgb(0);
    QTest::newRow("white on black") << QColor(0, 0, 0) << QColor(255, 255, 255) << QRgb(0);
}

void tst_Controls::trackBarTicksReadOnEveryPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QRgb, expected);
    QWidget form;
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    form.setPalette(palette);
    form.resize(290, 60);
    auto *trackBar = new TTrackBar(&form);
    trackBar->setGeometry(9, 5, 256, 45);
    trackBar->setMaximum(255);
    trackBar->setTickInterval(64);
    trackBar->setValue(100);
    const QImage image = RenderAt(form, 1);
    // The row below the groove with the most runs of one colour other than the window's.
    std::vector<Run> best;
    for (int y = 5 + 30; y < 5 + 45; ++y) {
        std::vector<Run> marks;
        for (const Run &r : Runs(image, true, y))
            if (r.colour != (window.rgb() & 0xFFFFFF) && r.start >= 9 && r.start < 9 + 256)
                marks.push_back(r);
        if (marks.size() > best.size())
            best = marks;
    }
    QVERIFY2(best.size() == 5, qPrintable(Describe(best)));
    for (const Run &r : best)
        QCOMPARE(r.colour, best.front().colour);
    const QRgb tick = best.front().colour;
    if (expected)
        QCOMPARE(tick, expected);
    const qreal contrast = Contrast(tick, window.rgb());
    QVERIFY2(contrast >= 1.99, qPrintable(QStringLiteral("%1:1 (%2)")
                                              .arg(contrast, 0, 'f', 2)
                                              .arg(tick, 6, 16, QLatin1Char('0'))));
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
