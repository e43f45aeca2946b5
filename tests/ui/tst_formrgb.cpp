// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window, driven through its real controls as a user drives it.

#include "Application.h"
#include "FindControl.h"
#include "Fonts.h"
#include "FormRGB.h"

#include "../support/ControlGeometry.h"
#include "../support/ErrorBoxWatcher.h"
#include "../support/ExampleDisplays.h"
#include "../support/ListItems.h"
#include "../support/Wheel.h"
#include "ScriptedDevices.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

// What the four swatches and the colour name show.
struct Shown
{
    quint32 red, green, blue, composite;
    QString name;
    bool operator==(const Shown &) const = default;
};

char *toString(const Shown &s)
{
    const auto hex = [](quint32 v) {
        return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
    };
    return qstrdup(
        qPrintable(QStringLiteral("red %1, green %2, blue %3, composite %4, name %5")
                       .arg(hex(s.red), hex(s.green), hex(s.blue), hex(s.composite), s.name)));
}

// One window per test, built the way the program builds it.
struct Window
{
    TApplication application;
    TErrorBoxWatcher watcher; // closes every error box, so no test can hang on one
    TFormRGB *form = nullptr;

    Window()
    {
        application.CreateForm(FormRGB);
        form = FormRGB;
        form->SpinEditHighByte->setLocale(QLocale::c());
    }
    ~Window() { FormRGB = nullptr; }

    void show()
    {
        form->ShowFirstTime();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    // After an error box the window takes the keyboard back; the window system tells Qt
    // so a moment later.
    void settle() { QTRY_COMPARE(QApplication::activeWindow(), form); }

    quint32 colour(TShape *shape) const { return static_cast<quint32>(shape->BrushColor()); }
    QString name() const { return form->LabelColorName->Caption(); }
    Shown shown() const
    {
        return {colour(form->ShapeRed), colour(form->ShapeGreen), colour(form->ShapeBlue),
                colour(form->ShapeRGB), name()};
    }

    // Focus the high-byte box as the Tab key does: its whole text is selected.
    void enterHighByte()
    {
        if (form->SpinEditHighByte->hasFocus())
            form->SpinEditHighByte->findChild<QLineEdit *>()->selectAll();
        else
            form->SpinEditHighByte->setFocus(Qt::TabFocusReason);
    }

    // Types "128" into the high-byte box: its first update fails, one error box comes and
    // goes, and the window takes the keyboard back with "128" still in the box.
    void typeFailingHighByte()
    {
        enterHighByte();
        QTest::keyClicks(form->SpinEditHighByte, QStringLiteral("128"));
        QCOMPARE(watcher.Boxes().size(), 1);
        settle();
    }

    void pick(int row)
    {
        TComboBox *combo = form->ComboBoxNonDither;
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QCOMPARE(combo->ItemIndex(), row);
    }
};

// A window whose display answers from a script.
struct ReportWindow
{
    TApplication application;
    TErrorBoxWatcher watcher;
    TScriptedDevices devices;
    TFormRGB *form = nullptr;

    ReportWindow(const TScriptedDevices::TAnswers &screen, const TScriptedDevices::TAnswers &window,
                 int failWindowDeviceFrom = 0)
        : devices(screen, window)
    {
        devices.FailWindowDeviceFrom(failWindowDeviceFrom);
        application.CreateForm(FormRGB);
        form = FormRGB;
    }
    ~ReportWindow() { FormRGB = nullptr; }

    QStringList lines() const { return form->MemoInfo->Text().split(u'\n'); }
};

// A window laid out for another font height, with the global set first as the program
// sets it.
std::unique_ptr<TFormRGB> BuildForm(int textHeight)
{
    void *memory = ::operator new(sizeof(TFormRGB));
    FormRGB = static_cast<TFormRGB *>(memory);
    new (memory) TFormRGB(textHeight);
    return std::unique_ptr<TFormRGB>(FormRGB);
}

} // namespace

class tst_FormRGB : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAt96Dpi();
    void layoutScalesWithTheFont();
    void windowIsFixedSizeAndCentred();
    void tabCycleBothWays();
    void startsAsStoredWithoutAnyChangeEvent();
    void aMissingControlStopsTheWindow();

    void reportOfATrueColourDisplay();
    void reportOfAPaletteDisplay();
    void reportEndsAtAnOverflowAndTheWindowStillOpens();
    void reportKeepsTheLinesBeforeAFailingWindowDevice();
    void reportOfTheRealDisplay();

    void workedExampleGreenTo128();
    void allSlidersToZeroGiveBlack();
    void highByte2TintsEverySwatch();
    void typingTheHighByte_data();
    void typingTheHighByte();
    void clickingASliderAfterAFailingHighByteClampsFirst();
    void aFurtherDigitCanComposeAgain();
    void enterInTheHighByteBoxBeepsAndChangesNothing();
    void pastingIntoTheHighByteBox_data();
    void pastingIntoTheHighByteBox();
    void decimalSeparatorReadsAsZero();
    void upButtonAt128GivesTwoWithoutABox();
    void sliderMovedWhileTheHighByteFails();
    void wheelWithAFailingHighByte_data();
    void wheelWithAFailingHighByte();

    void pickingEveryRow_data();
    void pickingEveryRow();
    void pickingWithAHighByte();
    void selectionKeptOnHighByteClearedOnSlider();
    void typingInTheListWithoutSelectionChangesNothing();
    void openedListShowsEightRows();
};

void tst_FormRGB::aMissingControlStopsTheWindow()
{
    QWidget form;
    auto *label = new TLabel(&form);
    label->setObjectName(QStringLiteral("Label1"));
    QCOMPARE(FindControl<TLabel>(form, "Label1"), label);
    const auto messageOf = [&](auto find) -> QString {
        try {
            find();
        } catch (const Exception &error) {
            return QString::fromStdString(error.Message());
        }
        return {};
    };
    QCOMPARE(messageOf([&] { FindControl<TLabel>(form, "Label2"); }),
             QStringLiteral("The window has no TLabel named Label2"));
    QCOMPARE(messageOf([&] { FindControl<TTrackBar>(form, "Label1"); }),
             QStringLiteral("The window has no TTrackBar named Label1"));
}

void tst_FormRGB::layoutAt96Dpi()
{
    QCOMPARE(TextHeightOf(LayoutFont(11)), 13); // nothing to scale on this machine
    Window w;
    QCOMPARE(w.form->size(), QSize(436, 498));
    // The controls of fixed size, each in its parent ("" is the window): x, y, width, height.
    const struct
    {
        const char *name, *parent;
        QRect place;
    } fixedSize[] = {
        {"GroupBoxRed", "", {11, 34, 417, 90}},
        {"GroupBoxGreen", "", {11, 124, 417, 90}},
        {"GroupBoxBlue", "", {11, 214, 417, 90}},
        {"GroupBoxRGB", "", {11, 314, 417, 90}},
        {"TrackBarRed", "GroupBoxRed", {12, 30, 256, 45}},
        {"TrackBarGreen", "GroupBoxGreen", {12, 30, 256, 45}},
        {"TrackBarBlue", "GroupBoxBlue", {12, 30, 256, 45}},
        {"LabelRedValue", "GroupBoxRed", {279, 51, 33, 20}},
        {"LabelGreenValue", "GroupBoxGreen", {279, 51, 33, 20}},
        {"LabelBlueValue", "GroupBoxBlue", {279, 51, 33, 20}},
        {"ShapeRed", "GroupBoxRed", {324, 15, 70, 70}},
        {"ShapeGreen", "GroupBoxGreen", {324, 15, 70, 70}},
        {"ShapeBlue", "GroupBoxBlue", {324, 15, 70, 70}},
        {"ShapeRGB", "GroupBoxRGB", {324, 15, 70, 70}},
        {"ComboBoxNonDither", "", {107, 4, 185, 21}},
        {"SpinEditHighByte", "", {360, 4, 41, 22}},
        {"MemoInfo", "", {11, 431, 417, 58}},
    };
    // Auto-sized labels keep their left and top edges and fit their text: the width of
    // their caption in their face, one line of it high (the colour name is larger).
    const struct
    {
        const char *name, *parent;
        QRect place;
    } autoSized[] = {
        {"Label1", "", {3, 7, 100, 13}},
        {"Label2", "", {11, 416, 95, 13}},
        {"Label3", "", {307, 7, 48, 13}},
        {"LabelColorName", "GroupBoxRGB", {45, 44, 42, 19}},
    };
    QStringList expectedNames;
    for (const auto &c : fixedSize) {
        expectedNames << QString::fromLatin1(c.name);
        const auto *control = w.form->findChild<QWidget *>(QString::fromLatin1(c.name));
        QVERIFY2(control, c.name);
        QCOMPARE(control->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        QCOMPARE(control->geometry(), c.place);
    }
    for (const auto &c : autoSized) {
        expectedNames << QString::fromLatin1(c.name);
        const auto *label = w.form->findChild<TLabel *>(QString::fromLatin1(c.name));
        QVERIFY2(label, c.name);
        QCOMPARE(label->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        QCOMPARE(label->geometry(), c.place);
    }
    // No control besides these.
    QStringList names;
    for (const QWidget *control : w.form->findChildren<QWidget *>())
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_"))
            names << control->objectName();
    names.sort();
    expectedNames.sort();
    QCOMPARE(names, expectedNames);
    QCOMPARE(w.form->Label1->height(), 13);
    // No two controls of one parent overlap.
    for (QWidget *parent :
         std::initializer_list<QWidget *>{w.form, w.form->GroupBoxRed, w.form->GroupBoxGreen,
                                          w.form->GroupBoxBlue, w.form->GroupBoxRGB}) {
        const auto children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *a : children) {
            for (QWidget *b : children) {
                if (a != b && !a->objectName().isEmpty() && !b->objectName().isEmpty())
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " overlaps " + b->objectName()));
            }
        }
    }
    // Fonts: bold 16-pixel group captions, 16-pixel value labels, the window's 11 pixels.
    QCOMPARE(w.form->GroupBoxRed->font().pixelSize(), 16);
    QVERIFY(w.form->GroupBoxRGB->font().bold());
    QCOMPARE(w.form->LabelGreenValue->font().pixelSize(), 16);
    QVERIFY(!w.form->LabelGreenValue->font().bold());
    QCOMPARE(w.form->Label3->font().pixelSize(), 11);
    QCOMPARE(w.form->LabelRedValue->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Sliders: 0..255, ticks every 64 below the channel.
    QCOMPARE(w.form->TrackBarBlue->minimum(), 0);
    QCOMPARE(w.form->TrackBarBlue->maximum(), 255);
    QCOMPARE(w.form->TrackBarBlue->tickInterval(), 64);
    QCOMPARE(w.form->TrackBarBlue->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(w.form->ComboBoxNonDither->maxVisibleItems(), 8);
    QCOMPARE(w.form->ComboBoxNonDither->count(), 20); // pickingEveryRow reads each item
}

void tst_FormRGB::layoutScalesWithTheFont()
{
    TApplication application;
    const auto form = BuildForm(26); // a window font twice as tall as the layout's
    QCOMPARE(form->size(), QSize(872, 996));
    QCOMPARE(form->GroupBoxBlue->geometry(), QRect(22, 428, 834, 180));
    QCOMPARE(form->TrackBarBlue->geometry(), QRect(24, 60, 512, 90));
    QCOMPARE(form->SpinEditHighByte->geometry(), QRect(720, 8, 82, 44));
    QCOMPARE(form->GroupBoxBlue->font().pixelSize(), 32);
    QCOMPARE(form->font().pixelSize(), 22);
    QCOMPARE(form->LabelColorName->pos(), QPoint(90, 88));
    const auto odd = BuildForm(15); // rounded to whole pixels
    QCOMPARE(odd->size(), QSize(503, 575));
    QCOMPARE(odd->ShapeRed->geometry(), QRect(374, 17, 81, 81));
    FormRGB = nullptr;
}

void tst_FormRGB::windowIsFixedSizeAndCentred()
{
    Window w;
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Huevane"));
    QCOMPARE(w.form->minimumSize(), w.form->maximumSize());
    const Qt::WindowFlags flags = w.form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    w.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = w.form->frameGeometry();
    QCOMPARE(frame.left(), std::max(0, (screen.width() - frame.width()) / 2));
    QCOMPARE(frame.top(), std::max(0, (screen.height() - frame.height()) / 2));
    // Never centred again.
    w.form->move(10, 20);
    w.form->hide();
    w.form->ShowFirstTime();
    QCOMPARE(w.form->pos(), QPoint(10, 20));
    // A maximise request from a title bar that offers the button anyway is taken back.
    const QSize size = w.form->size();
    w.form->setWindowState(Qt::WindowMaximized);
    QCOMPARE(w.form->windowState(), Qt::WindowNoState);
    QCOMPARE(w.form->size(), size);
}

void tst_FormRGB::tabCycleBothWays()
{
    Window w;
    w.show();
    TFormRGB *f = w.form;
    const QList<QWidget *> cycle = {f->TrackBarRed,       f->TrackBarBlue, f->TrackBarGreen,
                                    f->ComboBoxNonDither, f->MemoInfo,     f->SpinEditHighByte};
    QCOMPARE(QApplication::focusWidget(), f->TrackBarRed);
    const auto focused = [] {
        QWidget *control = QApplication::focusWidget();
        // The list and the spin box type into their own editors.
        while (control && !qobject_cast<TComboBox *>(control) &&
               !qobject_cast<TSpinEdit *>(control) && !qobject_cast<TTrackBar *>(control) &&
               !qobject_cast<TMemo *>(control))
            control = control->parentWidget();
        return control;
    };
    const auto count = static_cast<int>(cycle.size());
    for (int i = 1; i <= count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), cycle[i % count]);
    }
    for (int i = count - 1; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), cycle[i]);
    }
}

void tst_FormRGB::startsAsStoredWithoutAnyChangeEvent()
{
    Window w;
    TFormRGB *f = w.form;
    // A handler would have written "clWhite" here; the stored text is "White".
    QCOMPARE(w.shown(), (Shown{.red = 0x000000FF,
                               .green = 0x0000FF00,
                               .blue = 0x00FF0000,
                               .composite = 0x00FFFFFF,
                               .name = "White"}));
    for (TTrackBar *t : {f->TrackBarRed, f->TrackBarGreen, f->TrackBarBlue})
        QCOMPARE(t->Position(), 255);
    for (TLabel *l : {f->LabelRedValue, f->LabelGreenValue, f->LabelBlueValue})
        QCOMPARE(l->Caption(), QStringLiteral("255"));
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), -1);
    QCOMPARE(f->ComboBoxNonDither->Text(), QString());
    QCOMPARE(f->SpinEditHighByte->Text(), QStringLiteral("0"));
    QCOMPARE(f->Label1->Caption(), QStringLiteral("Non-Dithered Colors"));
    QCOMPARE(f->Label2->Caption(), QStringLiteral("Device Capabilities"));
    QCOMPARE(f->Label3->Caption(), QStringLiteral("High Byte"));
    QCOMPARE(f->GroupBoxRGB->title(), QStringLiteral("RGB Composite"));
    QCOMPARE(f->TrackBarGreen->accessibleName(), QStringLiteral("Green"));
    QCOMPARE(f->ShapeRGB->accessibleName(), QStringLiteral("Composite colour"));
    QCOMPARE(f->SpinEditHighByte->accessibleName(), QStringLiteral("High Byte"));
    // The first update writes the identifier.
    w.show();
    QTest::keyClick(f->TrackBarRed, Qt::Key_End);
    QCOMPARE(w.name(), QStringLiteral("clWhite"));
}

void tst_FormRGB::reportOfATrueColourDisplay()
{
    ReportWindow w(TrueColour, TrueColour);
    QStringList expected;
    for (const std::string &line : TrueColourReport)
        expected << QString::fromStdString(line);
    expected << QString(); // the text ends with a line break
    const QStringList lines = w.lines();
    for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i)
        QCOMPARE(lines.value(i), expected.value(i));
    QCOMPARE(w.form->MemoInfo->Lines()->Count(), 20);
    QVERIFY(w.watcher.Boxes().isEmpty());
    // Every window figure was asked of the window's device anew, through the global.
    QCOMPARE(w.devices.WindowObtains(), 2 + 3 + 16);
    QCOMPARE(w.devices.ScreenObtains(), 2);
    QCOMPARE(w.devices.ScreenReleases(), 2);
    // The palette question comes first, then the colour count.
    const std::vector<std::string> &journal = w.devices.Journal();
    const std::vector<std::string> start(journal.begin(), journal.begin() + 7);
    QCOMPARE(start, (std::vector<std::string>{"GetDC", "screen 38", "ReleaseDC", "GetDC",
                                              "screen 12", "screen 14", "ReleaseDC"}));
}

void tst_FormRGB::reportOfAPaletteDisplay()
{
    const TScriptedDevices::TAnswers palette = {
        {BITSPIXEL, 8}, {PLANES, 1},       {HORZRES, 640},     {VERTRES, 480},
        {COLORRES, 18}, {NUMRESERVED, 20}, {SIZEPALETTE, 256}, {RASTERCAPS, 256},
    };
    ReportWindow w(palette, palette);
    const QStringList lines = w.lines();
    QCOMPARE(lines.mid(0, 4),
             (QStringList{"Palette Device; Color Depth = 256 Colors; Pixels:  640 x 480",
                          "Actual Color Resolution = 18", "Reserved Entries in Palette = 20",
                          "Physical Size of Palette = 256"}));
    QCOMPARE(lines[12], QStringLiteral("Yes:  supports a palette"));
    QCOMPARE(lines.count(u"Yes:  supports a palette"), 1);

    // The kind comes from the screen, the palette line from the window's device; bits
    // above the sixteen never show, and a negative answer keeps its sign.
    TScriptedDevices::TAnswers window = TrueColour;
    window[RASTERCAPS] = 65535 | 0x10000;
    window[NUMRESERVED] = -1;
    ReportWindow mixed(TrueColour, window);
    const QStringList mixedLines = mixed.lines();
    QVERIFY(mixedLines[0].startsWith(u"True Color Device"));
    QCOMPARE(mixedLines[2], QStringLiteral("Reserved Entries in Palette = -1"));
    for (int i = 4; i < 20; ++i)
        QVERIFY2(mixedLines[i].startsWith(u"Yes:  "), qPrintable(mixedLines[i]));
}

void tst_FormRGB::reportEndsAtAnOverflowAndTheWindowStillOpens()
{
    TScriptedDevices::TAnswers screen = TrueColour;
    screen[BITSPIXEL] = 24;
    screen[PLANES] = 100000000; // 24 x 100000000 leaves the 32-bit range
    ReportWindow w(screen, TrueColour);
    QCOMPARE(w.form->MemoInfo->Text(), QString());
    QCOMPARE(w.watcher.Texts(), QStringList{"Integer overflow."});
    QCOMPARE(w.devices.ScreenObtains(), w.devices.ScreenReleases());
    w.form->ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QCOMPARE(w.form->LabelColorName->Caption(), QStringLiteral("White"));
    QCOMPARE(w.form->TrackBarGreen->Position(), 255);
    QCOMPARE(w.watcher.Boxes().size(), 1);
}

void tst_FormRGB::reportKeepsTheLinesBeforeAFailingWindowDevice()
{
    // Line 1 takes two window devices; the third cannot be had.
    ReportWindow w(TrueColour, TrueColour, 3);
    QCOMPARE(
        w.form->MemoInfo->Text(),
        QStringLiteral("True Color Device; Color Depth = 16777216 Colors; Pixels:  1024 x 768\n"));
    QCOMPARE(w.watcher.Texts(), QStringList{"Error creating window device context."});
}

void tst_FormRGB::reportOfTheRealDisplay()
{
    Window w; // answered by the offscreen platform's screen: 800 x 800, 32 bits a pixel
    QCOMPARE(w.form->MemoInfo->Lines()->Count(), 20);
    QCOMPARE(
        (*w.form->MemoInfo->Lines())[0],
        QStringLiteral("True Color Device; Color Depth = 16777216 Colors; Pixels:  800 x 800"));
    QVERIFY(w.watcher.Boxes().isEmpty());
}

void tst_FormRGB::workedExampleGreenTo128()
{
    Window w;
    w.show();
    TFormRGB *f = w.form;
    w.pick(19); // a selection that moving the slider must clear
    f->TrackBarGreen->SetPosition(129);
    f->TrackBarGreen->setFocus();
    QTest::keyClick(f->TrackBarGreen, Qt::Key_Left);
    QCOMPARE(f->LabelGreenValue->Caption(), QStringLiteral("128"));
    QCOMPARE(w.colour(f->ShapeGreen), 0x00008000u);
    QCOMPARE(w.colour(f->ShapeRGB), 0x00FF80FFu);
    QCOMPARE(w.name(), QStringLiteral("$00FF80FF"));
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), -1);
    QCOMPARE(f->ComboBoxNonDither->Text(), QString());
}

void tst_FormRGB::allSlidersToZeroGiveBlack()
{
    Window w;
    w.show();
    for (TTrackBar *t : {w.form->TrackBarRed, w.form->TrackBarGreen, w.form->TrackBarBlue}) {
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Home);
    }
    QCOMPARE(w.name(), QStringLiteral("clBlack"));
    QCOMPARE(w.colour(w.form->ShapeRGB), 0u);
    QCOMPARE(w.form->LabelBlueValue->Caption(), QStringLiteral("0"));
}

void tst_FormRGB::highByte2TintsEverySwatch()
{
    Window w;
    w.show();
    TFormRGB *f = w.form;
    for (TTrackBar *t : {f->TrackBarGreen, f->TrackBarBlue}) {
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Home);
    }
    w.enterHighByte();
    QTest::keyClicks(f->SpinEditHighByte, QStringLiteral("2"));
    QCOMPARE(w.shown(), (Shown{.red = 0x020000FF,
                               .green = 0x02000000,
                               .blue = 0x02000000,
                               .composite = 0x020000FF,
                               .name = "$020000FF"}));
}

void tst_FormRGB::typingTheHighByte_data()
{
    QTest::addColumn<QString>("typed");     // "\b" is Backspace
    QTest::addColumn<QStringList>("names"); // the colour name after each key
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("textAfterLeaving");
    QTest::addColumn<QString>("nameAfterLeaving");
    QTest::newRow("5") << "5" << QStringList{"$05FFFFFF"} << 0 << "2"
                       << "$02FFFFFF";
    QTest::newRow("127") << "127" << QStringList{"$01FFFFFF", "$0CFFFFFF", "$7FFFFFFF"} << 0 << "2"
                         << "$02FFFFFF";
    QTest::newRow("128") << "128" << QStringList{"$01FFFFFF", "$0CFFFFFF", "$0CFFFFFF"} << 1 << "2"
                         << "$02FFFFFF";
    QTest::newRow("256") << "256" << QStringList{"$02FFFFFF", "$19FFFFFF", "clWhite"} << 0 << "2"
                         << "$02FFFFFF";
    QTest::newRow("31") << "31" << QStringList{"$03FFFFFF", "clNone"} << 0 << "2"
                        << "$02FFFFFF";
    QTest::newRow("-1") << "-1" << QStringList{"clWhite", "clWhite"} << 1 << "0"
                        << "clWhite";
    QTest::newRow("backspace on 0") << "\b" << QStringList{"clWhite"} << 0 << ""
                                    << "clWhite";
}

void tst_FormRGB::typingTheHighByte()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(int, boxes);
    QFETCH(QString, textAfterLeaving);
    QFETCH(QString, nameAfterLeaving);
    Window w;
    w.show();
    TErrorBoxWatcher &watcher = w.watcher;
    TSpinEdit *spin = w.form->SpinEditHighByte;
    if (typed == u"\b")
        spin->setFocus(Qt::MouseFocusReason); // the caret after the "0"
    else
        w.enterHighByte();
    QStringList seen;
    for (const QChar c : typed) {
        if (c == u'\b')
            QTest::keyClick(spin, Qt::Key_Backspace);
        else
            QTest::keyClick(spin, c.toLatin1());
        seen << w.name();
    }
    QCOMPARE(seen, names);
    QCOMPARE(watcher.Boxes().size(), boxes);
    w.settle();
    for (const TErrorBoxWatcher::TBox &box : watcher.Boxes())
        QCOMPARE(box.Text, QStringLiteral("Range check error."));
    // Leaving by Tab moves on to the red slider.
    QTest::keyClick(spin, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.form->TrackBarRed);
    QCOMPARE(spin->Text(), textAfterLeaving);
    QCOMPARE(w.name(), nameAfterLeaving);
    QCOMPARE(watcher.Boxes().size(), boxes);
}

void tst_FormRGB::clickingASliderAfterAFailingHighByteClampsFirst()
{
    Window w;
    w.show();
    TErrorBoxWatcher &watcher = w.watcher;
    TFormRGB *f = w.form;
    w.typeFailingHighByte();
    const QRect thumb = ThumbRect(f->TrackBarRed);
    QTest::mouseClick(f->TrackBarRed, Qt::LeftButton, {},
                      QPoint(thumb.left() - 30, thumb.center().y()));
    QCOMPARE(watcher.Boxes().size(), 1); // no second box: the box clamped before the click
    QCOMPARE(f->SpinEditHighByte->Text(), QStringLiteral("2"));
    QCOMPARE(f->TrackBarRed->Position(), 253);
    QCOMPARE(f->LabelRedValue->Caption(), QStringLiteral("253"));
    QCOMPARE(w.shown(), (Shown{.red = 0x020000FD,
                               .green = 0x0200FF00,
                               .blue = 0x02FF0000,
                               .composite = 0x02FFFFFD,
                               .name = "$02FFFFFD"}));
}

void tst_FormRGB::aFurtherDigitCanComposeAgain()
{
    Window w;
    w.show();
    TErrorBoxWatcher &watcher = w.watcher;
    w.enterHighByte();
    QTest::keyClicks(w.form->SpinEditHighByte, QStringLiteral("1280"));
    QCOMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(w.name(), QStringLiteral("clWhite"));
    QCOMPARE(w.colour(w.form->ShapeRed), 0x000000FFu);
}

void tst_FormRGB::enterInTheHighByteBoxBeepsAndChangesNothing()
{
    Window w;
    w.show();
    w.enterHighByte();
    QTest::keyClicks(w.form->SpinEditHighByte, QStringLiteral("1"));
    const int beeps = BeepCount();
    QTest::keyClick(w.form->SpinEditHighByte, Qt::Key_Return);
    QCOMPARE(BeepCount(), beeps + 1);
    QCOMPARE(w.form->SpinEditHighByte->Text(), QStringLiteral("1"));
    QCOMPARE(w.name(), QStringLiteral("$01FFFFFF"));
    QVERIFY(w.form->SpinEditHighByte->hasFocus());
}

void tst_FormRGB::pastingIntoTheHighByteBox_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("name");
    QTest::newRow("$80 fails like 128") << "$80" << 1 << "White"; // nothing was updated
    QTest::newRow("0x7F works like 127") << "0x7F" << 0 << "$7FFFFFFF";
    QTest::newRow("leading space works") << " 2" << 0 << "$02FFFFFF";
    QTest::newRow("trailing space reads 0") << "2 " << 0 << "clWhite";
    QTest::newRow("anything else reads 0") << "\u00e9\t\n;DROP" << 0 << "clWhite";
}

void tst_FormRGB::pastingIntoTheHighByteBox()
{
    QFETCH(QString, pasted);
    QFETCH(int, boxes);
    QFETCH(QString, name);
    Window w;
    w.show();
    TErrorBoxWatcher &watcher = w.watcher;
    w.enterHighByte();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(w.form->SpinEditHighByte, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(watcher.Boxes().size(), boxes);
    QCOMPARE(w.name(), name);
}

void tst_FormRGB::decimalSeparatorReadsAsZero()
{
    Window w;
    w.show();
    w.enterHighByte();
    QTest::keyClicks(w.form->SpinEditHighByte, QStringLiteral("1."));
    QCOMPARE(w.form->SpinEditHighByte->Text(), QStringLiteral("1."));
    QCOMPARE(w.name(), QStringLiteral("clWhite"));
}

void tst_FormRGB::upButtonAt128GivesTwoWithoutABox()
{
    Window w;
    w.show();
    TErrorBoxWatcher &watcher = w.watcher;
    TSpinEdit *spin = w.form->SpinEditHighByte;
    w.typeFailingHighByte();
    QTest::mouseClick(spin, Qt::LeftButton, {},
                      SpinButtonRect(spin, QStyle::SC_SpinBoxUp).center());
    QCOMPARE(spin->Text(), QStringLiteral("2"));
    QCOMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(w.name(), QStringLiteral("$02FFFFFF"));
}

void tst_FormRGB::sliderMovedWhileTheHighByteFails()
{
    Window w;
    w.show();
    TErrorBoxWatcher &watcher = w.watcher;
    TFormRGB *f = w.form;
    w.pick(13); // Red: sliders 255, 0, 0; name "clRed"
    w.typeFailingHighByte();
    // The box keeps the focus while the red slider gets a key press and its release.
    QTest::keyClick(f->TrackBarRed, Qt::Key_Left);
    w.settle();
    QVERIFY(f->SpinEditHighByte->hasFocus());
    QCOMPARE(watcher.Boxes().size(), 3);
    QCOMPARE(f->TrackBarRed->Position(), 254);
    QCOMPARE(f->LabelRedValue->Caption(), QStringLiteral("254"));
    // The slider's swatch, the composite and its name stay as "12" left them, and so
    // does the list's selection.
    QCOMPARE(w.colour(f->ShapeRed), 0x0C0000FFu);
    QCOMPARE(w.colour(f->ShapeRGB), 0x0C0000FFu);
    QCOMPARE(w.name(), QStringLiteral("$0C0000FF"));
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), 13);
    // After the boxes the window carries on.
    QTest::keyClick(f->SpinEditHighByte, Qt::Key_Backspace);
    QCOMPARE(w.colour(f->ShapeRGB), 0x0C0000FEu);
}

void tst_FormRGB::wheelWithAFailingHighByte_data()
{
    QTest::addColumn<bool>("overList"); // else over the red slider
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<quint32>("composite");
    QTest::addColumn<QString>("name");
    // The slider steps by at most a page and composes with high byte 2.
    QTest::newRow("red slider") << false << 253 << 255 << 255 << 0x02FFFFFDu << "$02FFFFFD";
    // The list picks its first item, and the composite is the item's colour exactly.
    QTest::newRow("list") << true << 0 << 0 << 0 << 0x00000000u << "clBlack";
}

// A wheel notch takes the focus as a click does: the box clamps "128" to "2" first, so
// no error box comes up and the window is whole.
void tst_FormRGB::wheelWithAFailingHighByte()
{
    QFETCH(bool, overList);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(quint32, composite);
    QFETCH(QString, name);
    Window w;
    w.show();
    TErrorBoxWatcher &watcher = w.watcher;
    TFormRGB *f = w.form;
    w.typeFailingHighByte();
    QWidget *target = overList ? static_cast<QWidget *>(f->ComboBoxNonDither) : f->TrackBarRed;
    const QPoint at = overList ? target->rect().center() : ThumbRect(f->TrackBarRed).center();
    WheelNotch(target, at, false);
    QCOMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(f->SpinEditHighByte->Text(), QStringLiteral("2"));
    QCOMPARE(f->TrackBarRed->Position(), red);
    QCOMPARE(f->TrackBarGreen->Position(), green);
    QCOMPARE(f->TrackBarBlue->Position(), blue);
    QCOMPARE(f->LabelRedValue->Caption(), QString::number(red));
    QCOMPARE(f->LabelGreenValue->Caption(), QString::number(green));
    QCOMPARE(f->LabelBlueValue->Caption(), QString::number(blue));
    QCOMPARE(w.shown(), (Shown{.red = 0x02000000u | quint32(red),
                               .green = 0x02000000u | quint32(green) << 8,
                               .blue = 0x02000000u | quint32(blue) << 16,
                               .composite = composite,
                               .name = name}));
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), overList ? 0 : -1);
}

void tst_FormRGB::pickingEveryRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    int row = 0;
    for (const TExpectedListItem &item : ExpectedListItems) {
        QTest::newRow(item.text) << row++ << QString::fromLatin1(item.name)
                                 << int(item.colour & 0xFF) << int(item.colour >> 8 & 0xFF)
                                 << int(item.colour >> 16 & 0xFF);
    }
}

void tst_FormRGB::pickingEveryRow()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    Window w;
    w.show();
    TFormRGB *f = w.form;
    w.pick(row);
    QCOMPARE(f->ComboBoxNonDither->Text(), QString::fromLatin1(QTest::currentDataTag()));
    const auto colour = quint32(red | green << 8 | blue << 16);
    QCOMPARE(w.shown(), (Shown{.red = quint32(red),
                               .green = quint32(green << 8),
                               .blue = quint32(blue << 16),
                               .composite = colour,
                               .name = name}));
    QCOMPARE(f->TrackBarRed->Position(), red);
    QCOMPARE(f->TrackBarGreen->Position(), green);
    QCOMPARE(f->TrackBarBlue->Position(), blue);
    QCOMPARE(f->LabelRedValue->Caption(), QString::number(red));
    QCOMPARE(f->LabelGreenValue->Caption(), QString::number(green));
    QCOMPARE(f->LabelBlueValue->Caption(), QString::number(blue));
    QCOMPARE(f->SpinEditHighByte->Text(), QStringLiteral("0"));
}

void tst_FormRGB::pickingWithAHighByte()
{
    Window w;
    w.show();
    TFormRGB *f = w.form;
    w.enterHighByte();
    QTest::keyClicks(f->SpinEditHighByte, QStringLiteral("2"));
    w.pick(13);
    QCOMPARE(w.shown(), (Shown{.red = 0x020000FF,
                               .green = 0x02000000,
                               .blue = 0x02000000,
                               .composite = 0x000000FF,
                               .name = "clRed"}));

    w.enterHighByte();
    QTest::keyClicks(f->SpinEditHighByte, QStringLiteral("1"));
    w.pick(19);
    w.enterHighByte();
    QTest::keyClicks(f->SpinEditHighByte, QStringLiteral("0"));
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), 19);
    QCOMPARE(w.name(), QStringLiteral("clWhite"));
    QTest::keyClicks(f->SpinEditHighByte, QString()); // no change
    w.enterHighByte();
    QTest::keyClicks(f->SpinEditHighByte, QStringLiteral("1"));
    QCOMPARE(w.colour(f->ShapeRGB), 0x01FFFFFFu);
    QCOMPARE(w.name(), QStringLiteral("$01FFFFFF"));
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), 19);
    QVERIFY(w.watcher.Boxes().isEmpty());
}

void tst_FormRGB::selectionKeptOnHighByteClearedOnSlider()
{
    Window w;
    w.show();
    TFormRGB *f = w.form;
    w.pick(19);
    QCOMPARE(w.name(), QStringLiteral("clWhite")); // the stored "White" gives way
    f->TrackBarBlue->setFocus();
    QTest::keyClick(f->TrackBarBlue, Qt::Key_Right); // at the end already: no colour change
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), -1);
    QCOMPARE(f->ComboBoxNonDither->Text(), QString());
    QTest::keyClick(f->TrackBarBlue, Qt::Key_Left);
    QCOMPARE(w.name(), QStringLiteral("$00FEFFFF"));
    w.pick(19); // picking the same item again restores the table colour
    QCOMPARE(w.name(), QStringLiteral("clWhite"));
    QCOMPARE(f->TrackBarBlue->Position(), 255);
}

void tst_FormRGB::typingInTheListWithoutSelectionChangesNothing()
{
    Window w;
    w.show();
    TFormRGB *f = w.form;
    f->TrackBarRed->setFocus();
    QTest::keyClick(f->TrackBarRed, Qt::Key_Home);
    f->ComboBoxNonDither->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->ComboBoxNonDither->lineEdit(), QStringLiteral("White"));
    QCOMPARE(f->ComboBoxNonDither->Text(), QStringLiteral("White"));
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), -1);
    QCOMPARE(w.name(), QStringLiteral("clAqua"));
    QCOMPARE(f->TrackBarRed->Position(), 0);
    QTest::keyClick(f->ComboBoxNonDither->lineEdit(), Qt::Key_Tab);
    QCOMPARE(f->ComboBoxNonDither->ItemIndex(), -1);
    QCOMPARE(w.name(), QStringLiteral("clAqua"));
}

void tst_FormRGB::openedListShowsEightRows()
{
    Window w;
    w.show();
    TComboBox *combo = w.form->ComboBoxNonDither;
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QWidget *viewport = view->viewport();
    QCOMPARE(view->indexAt(QPoint(2, 2)).row(), 0);
    QCOMPARE(view->indexAt(QPoint(2, viewport->height() - 2)).row(), 7);
    combo->hidePopup();
    QCOMPARE(combo->ItemIndex(), -1);
}

QTEST_MAIN(tst_FormRGB)
#include "tst_formrgb.moc"
