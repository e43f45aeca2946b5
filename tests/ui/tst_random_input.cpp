// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Thousands of random user actions on the real window. After each one the window must
// agree with a model of what it should show; the model is kept here, written from the
// window's rules and never calling its handlers.
//
// HUEVANE_SEED picks the sequence (decimal or 0x hex); HUEVANE_ACTIONS sets how many
// actions to run. A failure prints the seed, the action's number and the last actions.

#include "Application.h"
#include "FormRGB.h"

#include "../support/ColourNames.h"
#include "../support/ControlGeometry.h"
#include "../support/ErrorBoxWatcher.h"
#include "../support/ListItems.h"
#include "../support/Wheel.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr quint64 DefaultSeed = 20240611;
constexpr int DefaultActions = 5000;
constexpr int RememberedActions = 20;

// ---------------------------------------------------------------------------------------
// Randomness: one generator, so a seed replays the same run.

class Random
{
public:
    explicit Random(quint64 seed) : mEngine(seed) {}

    // 0 <= result < n
    int below(int n) { return static_cast<int>(mEngine() % static_cast<quint64>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    template<class T, std::size_t N> const T &of(const std::array<T, N> &items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::mt19937_64 mEngine;
};

// ---------------------------------------------------------------------------------------
// The model.

enum class Focus
{
    Red,
    Blue,
    Green,
    List,
    Report,
    HighByte,
    Elsewhere
};

// The tab cycle of the window.
constexpr std::array<Focus, 6> TabCycle = {Focus::Red,  Focus::Blue,   Focus::Green,
                                           Focus::List, Focus::Report, Focus::HighByte};

const char *FocusName(Focus f)
{
    switch (f) {
    case Focus::Red:
        return "red slider";
    case Focus::Blue:
        return "blue slider";
    case Focus::Green:
        return "green slider";
    case Focus::List:
        return "list";
    case Focus::Report:
        return "report";
    case Focus::HighByte:
        return "high-byte box";
    case Focus::Elsewhere:
        break;
    }
    return "elsewhere";
}

enum Channel
{
    Red,
    Green,
    Blue
};
constexpr std::array<const char *, 3> ChannelNames = {"red", "green", "blue"};

Focus SliderFocus(int channel)
{
    return channel == Red ? Focus::Red : channel == Green ? Focus::Green : Focus::Blue;
}

enum class FocusReason
{
    Tab,
    Mouse
};

// A one-line text field as its user sees it: the text, the caret and the selection
// (from anchor to caret). The caret is unknown after a click into the text.
struct TextField
{
    QString text;
    qsizetype caret = 0;
    qsizetype anchor = 0;
    bool caretKnown = true;

    bool hasSelection() const { return caret != anchor; }
    // Written from code: the caret goes to the end.
    void set(const QString &t)
    {
        text = t;
        caret = anchor = t.size();
        caretKnown = true;
    }
    void selectAll()
    {
        anchor = 0;
        caret = text.size();
        caretKnown = true;
    }
    // The number box's own "select all" leaves the caret at the start.
    void selectAllBackwards()
    {
        anchor = text.size();
        caret = 0;
        caretKnown = true;
    }
    void deselect() { anchor = caret; }
    void home()
    {
        caret = anchor = 0;
        caretKnown = true;
    }
    void end()
    {
        caret = anchor = text.size();
        caretKnown = true;
    }
    void removeSelection()
    {
        const qsizetype from = std::min(caret, anchor);
        text.remove(from, std::max(caret, anchor) - from);
        caret = anchor = from;
    }
    // Typing and pasting replace the selection. Returns whether the text was edited,
    // which the control reports as a change even when the result reads the same.
    bool insert(const QString &s)
    {
        if (s.isEmpty() && !hasSelection())
            return false;
        removeSelection();
        text.insert(caret, s);
        caret += s.size();
        anchor = caret;
        return true;
    }
    bool backspace()
    {
        if (hasSelection()) {
            removeSelection();
            return true;
        }
        if (caret == 0)
            return false;
        --caret;
        // A character outside the basic plane goes as a whole.
        if (caret > 0 && text.at(caret).isLowSurrogate() && text.at(caret - 1).isHighSurrogate())
            --caret;
        text.remove(caret, anchor - caret);
        anchor = caret;
        return true;
    }
};

QString ItemText(int row)
{
    return QString::fromLatin1(ExpectedListItems[static_cast<std::size_t>(row)].text);
}

// The colour name the window shows for a colour it composed or picked.
QString ColourName(quint32 colour)
{
    for (const TExpectedColourName &named : ExpectedColourNames)
        if (named.value == colour)
            return QString::fromLatin1(named.name);
    return u'$' + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

// The high-byte box's text as a number, written here from the box's rules: leading spaces
// skipped, then a sign and decimal digits within 32 bits, or "$", "x", "X", "0x" or "0X"
// and hexadecimal digits within 32 bits (from 80000000 negative). Anything else reads as
// the box's minimum, 0.
std::int32_t HighByteOf(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^ *(?:\\$|x|X|0x|0X)([0-9A-Fa-f]+)\\z"));
    static const QRegularExpression decimal(QStringLiteral("^ *([+-]?[0-9]+)\\z"));
    bool ok = false;
    if (const QRegularExpressionMatch m = hex.match(text); m.hasMatch()) {
        const qulonglong value = m.captured(1).toULongLong(&ok, 16);
        return ok && value <= 0xFFFFFFFFu ? static_cast<std::int32_t>(static_cast<quint32>(value))
                                          : 0;
    }
    if (const QRegularExpressionMatch m = decimal.match(text); m.hasMatch()) {
        const qlonglong value = m.captured(1).toLongLong(&ok, 10);
        return ok && value >= std::numeric_limits<std::int32_t>::min() &&
                       value <= std::numeric_limits<std::int32_t>::max()
                   ? static_cast<std::int32_t>(value)
                   : 0;
    }
    return 0;
}

// What the window should show, and the rules by which it changes.
struct Model
{
    std::array<int, 3> position = {255, 255, 255};
    std::array<QString, 3> valueLabel = {"255", "255", "255"};
    std::array<quint32, 3> swatch = {0x000000FF, 0x0000FF00, 0x00FF0000};
    quint32 composite = 0x00FFFFFF;
    QString name = QStringLiteral("White"); // the stored text, until the first update
    TextField highByte{QStringLiteral("0"), 1, 1, true};
    TextField list;
    int listIndex = -1;
    Focus focus = Focus::Red;
    int boxes = 0;
    int beeps = 0;

    // The high byte: the box's text read afresh, never clamped.
    std::int32_t highByteValue() const { return HighByteOf(highByte.text); }
    static std::int32_t clampedHighByte(std::int64_t v)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, 2));
    }

    // A colour composes when the high byte's lowest eight bits leave the sign bit clear.
    static bool composes(std::int32_t highByte)
    {
        return (static_cast<quint32>(highByte) & 0x80u) == 0;
    }
    static quint32 compose(int r, int g, int b, std::int32_t highByte)
    {
        return (static_cast<quint32>(highByte) & 0xFFu) << 24 | static_cast<quint32>(b) << 16 |
               static_cast<quint32>(g) << 8 | static_cast<quint32>(r);
    }

    // An error box comes up and goes; the window then takes the keyboard back, which
    // leaves the high-byte box's text unselected.
    void errorBox()
    {
        ++boxes;
        if (focus == Focus::HighByte)
            highByte.deselect();
    }

    bool updateChannel(int c)
    {
        const auto i = static_cast<std::size_t>(c);
        valueLabel[i] = QString::number(position[i]);
        const std::int32_t hb = highByteValue();
        if (!composes(hb)) {
            errorBox();
            return false;
        }
        std::array<int, 3> alone = {0, 0, 0};
        alone[i] = position[i];
        swatch[i] = compose(alone[0], alone[1], alone[2], hb);
        return true;
    }
    bool updateComposite()
    {
        const std::int32_t hb = highByteValue();
        if (!composes(hb)) {
            errorBox();
            return false;
        }
        composite = compose(position[0], position[1], position[2], hb);
        name = ColourName(composite);
        return true;
    }
    void clearListSelection()
    {
        // Asking for "no selection" when there is none leaves the edit field alone.
        if (listIndex != -1) {
            listIndex = -1;
            list.set(QString());
        }
    }

    // One change notification of a slider.
    void sliderChanged(int c)
    {
        if (updateChannel(c) && updateComposite())
            clearListSelection();
    }
    void highByteChanged()
    {
        if (updateChannel(Red) && updateChannel(Green) && updateChannel(Blue))
            updateComposite();
    }
    void listChanged()
    {
        if (listIndex < 0)
            return;
        composite = ExpectedListItems[static_cast<std::size_t>(listIndex)].colour;
        name = ColourName(composite);
        for (int c = Red; c <= Blue; ++c)
            position[static_cast<std::size_t>(c)] = static_cast<int>((composite >> (8 * c)) & 0xFF);
        if (updateChannel(Red) && updateChannel(Green))
            updateChannel(Blue);
    }

    // The box's text set by the box itself: a change only when it differs.
    void setHighByteText(const QString &t)
    {
        if (t == highByte.text)
            return;
        highByte.set(t);
        highByteChanged();
    }
    void stepHighByte(int delta)
    {
        const std::int64_t next = static_cast<std::int64_t>(highByteValue()) + delta;
        setHighByteText(QString::number(clampedHighByte(next)));
    }

    // The user picks an item of the list (the list's index changes, then its handler runs).
    void pick(int row)
    {
        const QString item = ItemText(row);
        if (row == listIndex || list.text != item)
            list.set(item);
        listIndex = row;
        listChanged();
    }

    void moveFocus(Focus to, FocusReason reason)
    {
        if (to == focus)
            return;
        if (focus == Focus::HighByte) {
            // Leaving the box rewrites an out-of-range number clamped, before the new
            // control handles whatever took the focus.
            const std::int32_t value = highByteValue();
            const std::int32_t clamped = clampedHighByte(value);
            if (clamped != value)
                setHighByteText(QString::number(clamped));
            highByte.deselect();
        } else if (focus == Focus::List) {
            list.deselect();
        }
        focus = to;
        if (reason == FocusReason::Tab && (to == Focus::HighByte || to == Focus::List))
            (to == Focus::HighByte ? highByte : list).selectAll();
    }
    void tab(bool forward)
    {
        const auto at = std::find(TabCycle.begin(), TabCycle.end(), focus) - TabCycle.begin();
        const auto n = static_cast<std::ptrdiff_t>(TabCycle.size());
        const auto next = forward ? (at + 1) % n : (at + n - 1) % n;
        moveFocus(TabCycle[static_cast<std::size_t>(next)], FocusReason::Tab);
    }
};

// Text for a log line: quoted, anything unusual escaped, long texts cut short.
QString Printable(const QString &text, qsizetype limit = 48)
{
    QString out;
    for (qsizetype i = 0; i < text.size() && i < limit; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\' && c != u'"')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(uint{c.unicode()}, 4, 16, QLatin1Char('0'));
    }
    if (text.size() > limit)
        out += QStringLiteral("... (%1 characters)").arg(text.size());
    return u'"' + out + u'"';
}

QString Hex(quint32 v)
{
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

// ---------------------------------------------------------------------------------------
// Texts a user might paste.

QString RandomDigits(Random &random, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + random.below(10));
    return s;
}

QString RandomPaste(Random &random)
{
    static const std::array<const char *, 5> HexPrefixes = {"$", "x", "X", "0x", "0X"};
    static const std::array<const char *, 22> Awkward = {
        "2147483647", "2147483648", "-2147483648", "-2147483649", "$7FFFFFFF", "$80000000",
        "$FFFFFFFF",  "$100000000", "0x",          "$",           "+",         "-",
        "+-1",        "--1",        "1.",          "1.5",         "2 ",        " 2",
        "\t2",        "１２８",     "0x7F",        "$80"};
    static const QString HexDigits = QStringLiteral("0123456789abcdefABCDEF");
    switch (random.below(10)) {
    case 0: {
        QString s = QString::fromLatin1(random.of(HexPrefixes));
        const int n = random.between(1, 10);
        for (int i = 0; i < n; ++i)
            s += HexDigits.at(random.below(static_cast<int>(HexDigits.size())));
        return s;
    }
    case 1: {
        static const std::array<const char *, 3> Signs = {"", "+", "-"};
        return QString::fromLatin1(random.of(Signs)) + RandomDigits(random, random.between(1, 11));
    }
    case 2:
        return QString::fromUtf8(random.of(Awkward));
    case 3:
        return QString(random.between(0, 4), u' ') + RandomDigits(random, random.between(1, 4)) +
               QString(random.between(0, 3), u' ');
    case 4:
        return (random.percent(30) ? QStringLiteral("-") : QString()) +
               RandomDigits(random, random.between(12, 300));
    case 5: { // bytes read as Latin-1
        QString s;
        const int n = random.between(1, 12);
        for (int i = 0; i < n; ++i)
            s += QChar(static_cast<char16_t>(random.between(1, 255)));
        return s;
    }
    case 6: { // any characters, inside and outside the basic plane
        QString s;
        const int n = random.between(1, 8);
        for (int i = 0; i < n; ++i) {
            char32_t c = 0;
            do
                c = static_cast<char32_t>(random.percent(80) ? random.between(1, 0xFFFF)
                                                             : random.between(0x10000, 0x10FFFF));
            while (c >= 0xD800 && c <= 0xDFFF);
            s += QString::fromUcs4(&c, 1);
        }
        return s;
    }
    case 7:
        return ItemText(random.below(20));
    case 8:
        return QString::number(random.between(0, 400));
    default:
        return QString::number(random.between(-300, 300));
    }
}

// ---------------------------------------------------------------------------------------
// The run.

class Run
{
public:
    Run(quint64 seed, int actions) : mSeed(seed), mActions(actions), mRandom(seed) {}

    // Returns an empty text when every action left the window as the model expects.
    QString go();

    int boxes() const { return mModel.boxes; }
    int beeps() const { return mModel.beeps; }

private:
    void act();
    QString compare() const;
    Focus realFocus() const;
    bool waitFor(const std::function<bool()> &condition);
    void log(const QString &what) { mLast = what; }

    // The actions.
    void sliderKey();
    void sliderPageClick();
    void sliderDrag();
    void wheel();
    void typeIntoHighByte();
    void pasteInto(bool highByte);
    void caretKey(bool highByte);
    void highByteButton();
    void highByteArrowKey();
    void pickFromPopup();
    void listArrowKey();
    void typeIntoList();
    void tabKey();
    void clickSomewhere();

    QWidget *focused() const { return QApplication::focusWidget(); }
    TSpinEdit *spin() const { return mForm->SpinEditHighByte; }
    TComboBox *combo() const { return mForm->ComboBoxNonDither; }
    TTrackBar *slider(int c) const
    {
        return c == Red     ? mForm->TrackBarRed
               : c == Green ? mForm->TrackBarGreen
                            : mForm->TrackBarBlue;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(focused(), k, m);
    }
    // A real click lands on the innermost widget under the pointer.
    void clickAt(QWidget *on, QPoint at)
    {
        const QPoint inForm = on->mapTo(mForm, at);
        QWidget *target = mForm->childAt(inForm);
        if (!target)
            target = mForm;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(mForm, inForm));
    }

    quint64 mSeed;
    int mActions;
    Random mRandom;
    Model mModel;
    TApplication mApplication;
    TErrorBoxWatcher mWatcher;
    TFormRGB *mForm = nullptr;
    int mBeepsBefore = 0;
    QString mLast;
};

bool Run::waitFor(const std::function<bool()> &condition)
{
    // Only a guard against hanging: what is waited for does not depend on how long it takes.
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

Focus Run::realFocus() const
{
    for (QWidget *w = focused(); w; w = w->parentWidget()) {
        if (w == mForm->TrackBarRed)
            return Focus::Red;
        if (w == mForm->TrackBarGreen)
            return Focus::Green;
        if (w == mForm->TrackBarBlue)
            return Focus::Blue;
        if (w == mForm->ComboBoxNonDither)
            return Focus::List;
        if (w == mForm->MemoInfo)
            return Focus::Report;
        if (w == mForm->SpinEditHighByte)
            return Focus::HighByte;
    }
    return Focus::Elsewhere;
}

QString Run::compare() const
{
    QStringList wrong;
    const auto expect = [&wrong](const char *what, const QString &seen, const QString &expected) {
        if (seen != expected)
            wrong << QStringLiteral("%1: expected %2, seen %3")
                         .arg(QLatin1String(what), expected, seen);
    };
    const Model &m = mModel;
    expect("focus", QLatin1String(FocusName(realFocus())), QLatin1String(FocusName(m.focus)));
    for (int c = Red; c <= Blue; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const QString channel = QLatin1String(ChannelNames[i]);
        expect(qPrintable(channel + " slider"), QString::number(slider(c)->Position()),
               QString::number(m.position[i]));
        const TLabel *label = c == Red     ? mForm->LabelRedValue
                              : c == Green ? mForm->LabelGreenValue
                                           : mForm->LabelBlueValue;
        expect(qPrintable(channel + " value label"), label->Caption(), m.valueLabel[i]);
        const TShape *shape = c == Red     ? mForm->ShapeRed
                              : c == Green ? mForm->ShapeGreen
                                           : mForm->ShapeBlue;
        expect(qPrintable(channel + " swatch"), Hex(static_cast<quint32>(shape->BrushColor())),
               Hex(m.swatch[i]));
    }
    expect("composite swatch", Hex(static_cast<quint32>(mForm->ShapeRGB->BrushColor())),
           Hex(m.composite));
    expect("colour name", mForm->LabelColorName->Caption(), m.name);
    expect("list selection", QString::number(combo()->ItemIndex()), QString::number(m.listIndex));
    expect("list text", Printable(combo()->Text(), 400), Printable(m.list.text, 400));
    expect("high-byte text", Printable(spin()->Text(), 400), Printable(m.highByte.text, 400));
    expect("error boxes", QString::number(mWatcher.Boxes().size()), QString::number(m.boxes));
    for (const TErrorBoxWatcher::TBox &box : mWatcher.Boxes())
        expect("error box text", box.Text, QStringLiteral("Range check error."));
    expect("beeps", QString::number(BeepCount() - mBeepsBefore), QString::number(m.beeps));
    return wrong.join(u'\n');
}

QString Run::go()
{
    mApplication.CreateForm(FormRGB);
    mForm = FormRGB;
    mForm->SpinEditHighByte->setLocale(QLocale::c()); // "." is the decimal separator
    mForm->ShowFirstTime();
    if (!QTest::qWaitForWindowActive(mForm))
        return QStringLiteral("the window never became active");
    mBeepsBefore = BeepCount();

    std::deque<QString> history;
    QString failure = compare();
    int index = 0;
    for (; failure.isEmpty() && index < mActions; ++index) {
        mLast.clear();
        act();
        history.push_back(QStringLiteral("#%1 [%2] %3")
                              .arg(index)
                              .arg(QLatin1String(FocusName(realFocus())), mLast));
        if (history.size() > RememberedActions)
            history.pop_front();
        // Let the window paint, and after an error box take the keyboard back.
        QCoreApplication::processEvents();
        if (!waitFor([this] { return QApplication::activeWindow() == mForm; }))
            failure = QStringLiteral("the window did not take the keyboard back");
        else
            failure = compare();
    }
    FormRGB = nullptr;
    if (failure.isEmpty())
        return {};
    QStringList lines;
    lines << QStringLiteral("seed %1 (HUEVANE_SEED=%1), action #%2: the window disagrees")
                 .arg(mSeed)
                 .arg(index - 1);
    lines << failure;
    lines << QStringLiteral("the last actions, oldest first (the focus after each):");
    for (const QString &h : history)
        lines << QStringLiteral("  ") + h;
    return lines.join(u'\n');
}

// Chooses one action that makes sense where the focus is, by weight.
void Run::act()
{
    const Focus f = mModel.focus;
    const bool onSlider = f == Focus::Red || f == Focus::Green || f == Focus::Blue;
    const bool onBox = f == Focus::HighByte;
    const bool onList = f == Focus::List;
    // Weighted table, built afresh each time from where the focus is.
    std::vector<std::pair<int, std::function<void()>>> table = {
        {onSlider ? 30 : 0, [this] { sliderKey(); }},
        {8, [this] { sliderPageClick(); }},
        {5, [this] { sliderDrag(); }},
        {6, [this] { wheel(); }},
        {onBox ? 40 : 0, [this] { typeIntoHighByte(); }},
        {onBox ? 8 : 0, [this] { pasteInto(true); }},
        {onBox ? 4 : 0, [this] { caretKey(true); }},
        {onBox ? 8 : 0, [this] { highByteArrowKey(); }},
        {6, [this] { highByteButton(); }},
        {6, [this] { pickFromPopup(); }},
        {onList ? 8 : 0, [this] { listArrowKey(); }},
        {onList ? 14 : 0, [this] { typeIntoList(); }},
        {onList ? 3 : 0, [this] { pasteInto(false); }},
        {onList ? 3 : 0, [this] { caretKey(false); }},
        {10, [this] { tabKey(); }},
        {9, [this] { clickSomewhere(); }},
    };
    int total = 0;
    for (const auto &entry : table)
        total += entry.first;
    int draw = mRandom.below(total);
    for (const auto &entry : table) {
        if (draw < entry.first) {
            entry.second();
            return;
        }
        draw -= entry.first;
    }
}

void Run::sliderKey()
{
    struct Key
    {
        Qt::Key key;
        const char *name;
        int step; // 0 for Home and End
    };
    static const std::array<Key, 8> Keys = {{{Qt::Key_Left, "Left", -1},
                                             {Qt::Key_Right, "Right", 1},
                                             {Qt::Key_Up, "Up", 1},
                                             {Qt::Key_Down, "Down", -1},
                                             {Qt::Key_PageUp, "Page Up", 2},
                                             {Qt::Key_PageDown, "Page Down", -2},
                                             {Qt::Key_Home, "Home", 0},
                                             {Qt::Key_End, "End", 0}}};
    const Key &k = mRandom.of(Keys);
    const int c = mModel.focus == Focus::Red ? Red : mModel.focus == Focus::Green ? Green : Blue;
    int &p = mModel.position[static_cast<std::size_t>(c)];
    p = k.key == Qt::Key_Home ? 0 : k.key == Qt::Key_End ? 255 : std::clamp(p + k.step, 0, 255);
    log(QStringLiteral("key %1 on the %2 slider")
            .arg(QLatin1String(k.name), ChannelNames[static_cast<std::size_t>(c)]));
    // The key's press and its release each bring a notification.
    mModel.sliderChanged(c);
    mModel.sliderChanged(c);
    key(k.key);
}

void Run::sliderPageClick()
{
    const int c = mRandom.below(3);
    TTrackBar *s = slider(c);
    const QRect groove = SliderPart(s, QStyle::SC_SliderGroove);
    const QRect thumb = SliderPart(s, QStyle::SC_SliderHandle);
    const bool roomLeft = thumb.left() - 1 > groove.left();
    const bool roomRight = thumb.right() + 1 < groove.right();
    const bool left = roomLeft && (!roomRight || mRandom.percent(50));
    const int x = left ? mRandom.between(groove.left(), thumb.left() - 2)
                       : mRandom.between(thumb.right() + 2, groove.right());
    log(QStringLiteral("click the %1 slider %2 of its thumb (x %3, thumb %4..%5)")
            .arg(ChannelNames[static_cast<std::size_t>(c)], left ? "left" : "right")
            .arg(x)
            .arg(thumb.left())
            .arg(thumb.right()));
    mModel.moveFocus(SliderFocus(c), FocusReason::Mouse);
    int &p = mModel.position[static_cast<std::size_t>(c)];
    p = std::clamp(p + (left ? -2 : 2), 0, 255);
    mModel.sliderChanged(c); // the page step
    mModel.sliderChanged(c); // the end of the action
    clickAt(s, QPoint(x, thumb.center().y()));
}

void Run::sliderDrag()
{
    const int c = mRandom.below(3);
    TTrackBar *s = slider(c);
    const QRect thumb = SliderPart(s, QStyle::SC_SliderHandle);
    const QPoint grab = thumb.center();
    const int moves = mRandom.between(1, 3);
    QList<int> xs;
    for (int i = 0; i < moves; ++i)
        xs << grab.x() + mRandom.between(-300, 300);
    const int offset = grab.x() - thumb.left();
    log(QStringLiteral("drag the %1 slider's thumb from x %2 through %3")
            .arg(ChannelNames[static_cast<std::size_t>(c)])
            .arg(grab.x())
            .arg([&xs] {
                QStringList l;
                for (int x : xs)
                    l << QString::number(x);
                return l.join(u',');
            }()));
    mModel.moveFocus(SliderFocus(c), FocusReason::Mouse);
    const auto i = static_cast<std::size_t>(c);
    // Every move fires; once the high byte composes, only where it ends shows.
    mModel.position[i] = SliderValueAt(s, xs.back() - offset);
    mModel.sliderChanged(c);

    QTest::mousePress(s, Qt::LeftButton, {}, grab);
    for (int x : xs)
        QTest::mouseMove(s, QPoint(x, grab.y()));
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(xs.back(), grab.y()));
}

// A wheel notch over a slider, the list or the high-byte box. It gives the control the
// focus as a click does (so leaving the box rewrites an out-of-range text first), then
// steps it as its keys do: a slider by at most a page, with the step's end at once; the
// list to the next or previous item; the box by one.
void Run::wheel()
{
    const int where = mRandom.below(5); // the three sliders, the list, the box
    const bool up = mRandom.percent(50);
    const char *direction = up ? "up" : "down";
    if (where < 3) {
        const int c = where;
        TTrackBar *s = slider(c);
        log(QStringLiteral("turn the wheel %1 over the %2 slider")
                .arg(direction, ChannelNames[static_cast<std::size_t>(c)]));
        mModel.moveFocus(SliderFocus(c), FocusReason::Mouse);
        const int steps =
            std::clamp(QApplication::wheelScrollLines() * s->singleStep(), 0, s->pageStep());
        if (steps > 0) {
            int &p = mModel.position[static_cast<std::size_t>(c)];
            p = std::clamp(p + (up ? steps : -steps), 0, 255);
            mModel.sliderChanged(c); // the step
            mModel.sliderChanged(c); // and, since a notch is a whole action, its end
        }
        WheelNotch(s, SliderPart(s, QStyle::SC_SliderHandle).center(), up);
    } else if (where == 3) {
        log(QStringLiteral("turn the wheel %1 over the list").arg(direction));
        mModel.moveFocus(Focus::List, FocusReason::Mouse);
        const int next = mModel.listIndex + (up ? -1 : 1);
        if (next >= 0 && next < 20)
            mModel.pick(next);
        WheelNotch(combo(), combo()->rect().center(), up);
    } else {
        log(QStringLiteral("turn the wheel %1 over the high-byte box").arg(direction));
        mModel.moveFocus(Focus::HighByte, FocusReason::Mouse);
        mModel.stepHighByte(up ? 1 : -1);
        WheelNotch(spin(), spin()->rect().center(), up);
    }
}

void Run::typeIntoHighByte()
{
    TextField &field = mModel.highByte;
    if (!field.caretKnown) {
        caretKey(true);
        return;
    }
    static const QString Typed = QStringLiteral("0123456789012345678901+-.aZx $");
    const int kind = mRandom.below(100);
    if (kind < 8) {
        log(QStringLiteral("Enter in the high-byte box"));
        ++mModel.beeps;
        key(Qt::Key_Return);
        return;
    }
    if (kind < 22) {
        log(QStringLiteral("Backspace in the high-byte box"));
        if (field.backspace())
            mModel.highByteChanged();
        key(Qt::Key_Backspace);
        return;
    }
    const QChar c = Typed.at(mRandom.below(static_cast<int>(Typed.size())));
    log(QStringLiteral("type '%1' in the high-byte box").arg(c));
    const bool accepted = c.isDigit() || c == u'+' || c == u'-' || c == u'.';
    if (accepted) {
        field.insert(QString(c));
        mModel.highByteChanged();
    } else {
        ++mModel.beeps;
    }
    QTest::keyClick(focused(), c.toLatin1());
}

void Run::pasteInto(bool highByte)
{
    TextField &field = highByte ? mModel.highByte : mModel.list;
    if (!field.caretKnown) {
        caretKey(highByte);
        return;
    }
    QString text = RandomPaste(mRandom);
    if (text.isEmpty())
        text = QStringLiteral("0");
    log(QStringLiteral("paste %1 into the %2")
            .arg(Printable(text), highByte ? "high-byte box" : "list"));
    QGuiApplication::clipboard()->setText(text);
    if (field.insert(text)) {
        if (highByte)
            mModel.highByteChanged();
        else
            mModel.listChanged();
    }
    key(Qt::Key_V, Qt::ControlModifier);
}

void Run::caretKey(bool highByte)
{
    TextField &field = highByte ? mModel.highByte : mModel.list;
    const char *where = highByte ? "high-byte box" : "list";
    switch (mRandom.below(3)) {
    case 0:
        log(QStringLiteral("Home in the %1").arg(where));
        field.home();
        key(Qt::Key_Home);
        break;
    case 1:
        log(QStringLiteral("End in the %1").arg(where));
        field.end();
        key(Qt::Key_End);
        break;
    default:
        log(QStringLiteral("Ctrl+A in the %1").arg(where));
        if (highByte)
            field.selectAllBackwards();
        else
            field.selectAll();
        key(Qt::Key_A, Qt::ControlModifier);
        break;
    }
}

void Run::highByteButton()
{
    const bool up = mRandom.percent(50);
    log(QStringLiteral("click the high-byte box's %1 button").arg(up ? "up" : "down"));
    mModel.moveFocus(Focus::HighByte, FocusReason::Mouse);
    mModel.stepHighByte(up ? 1 : -1);
    clickAt(spin(),
            SpinButtonRect(spin(), up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown).center());
}

void Run::highByteArrowKey()
{
    const bool up = mRandom.percent(50);
    log(QStringLiteral("key %1 in the high-byte box").arg(up ? "Up" : "Down"));
    mModel.stepHighByte(up ? 1 : -1);
    key(up ? Qt::Key_Up : Qt::Key_Down);
}

// Opens the list's popup and picks an item, or closes it again with Escape. A user opens
// it with F4 or Alt+Down while the list has the focus, or by clicking its arrow, which
// gives the list the focus first. The item is chosen with the keyboard: for a while after
// a click on the arrow the popup takes a click as the end of that one, and how long that
// lasts is a matter of time, which this test must not depend on.
void Run::pickFromPopup()
{
    TComboBox *list = combo();
    const int row = mRandom.below(20);
    const bool cancel = mRandom.percent(10);
    const bool byKey = mModel.focus == Focus::List && mRandom.percent(60);
    const bool altDown = mRandom.percent(50);
    const QString opening = byKey ? (altDown ? QStringLiteral("Alt+Down") : QStringLiteral("F4"))
                                  : QStringLiteral("a click on its arrow");
    const QString choosing =
        cancel ? QStringLiteral("close it with Escape")
               : QStringLiteral("choose \"%1\" (row %2) with Home, Down and Enter")
                     .arg(ItemText(row))
                     .arg(row);
    log(QStringLiteral("open the list with %1 and %2").arg(opening, choosing));
    if (!byKey)
        mModel.moveFocus(Focus::List, FocusReason::Mouse);
    if (!cancel)
        mModel.pick(row);

    if (byKey) {
        if (altDown)
            key(Qt::Key_Down, Qt::AltModifier);
        else
            key(Qt::Key_F4);
    } else {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = true;
        option.frame = true;
        const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxArrow, list);
        QTest::mouseClick(list, Qt::LeftButton, {}, arrow.center());
    }
    QAbstractItemView *view = list->view();
    if (!waitFor([view] {
            return view->window()->isVisible() && view->window()->windowHandle() &&
                   view->window()->windowHandle()->isExposed();
        })) {
        log(mLast + QStringLiteral(" (the popup never showed)"));
        return;
    }
    if (cancel) {
        key(Qt::Key_Escape);
    } else {
        key(Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
    }
    waitFor([view] { return !view->window()->isVisible(); });
}

void Run::listArrowKey()
{
    const bool down = mRandom.percent(50);
    log(QStringLiteral("key %1 in the list").arg(down ? "Down" : "Up"));
    const int next = mModel.listIndex + (down ? 1 : -1);
    if (next >= 0 && next < 20)
        mModel.pick(next);
    key(down ? Qt::Key_Down : Qt::Key_Up);
}

void Run::typeIntoList()
{
    TextField &field = mModel.list;
    if (!field.caretKnown) {
        caretKey(false);
        return;
    }
    if (mRandom.percent(20)) {
        log(QStringLiteral("Backspace in the list"));
        if (field.backspace())
            mModel.listChanged();
        key(Qt::Key_Backspace);
        return;
    }
    static const QString Typed = QStringLiteral("abcdefghijklmnopqrstuvwxyzWGBRDC 0123456789-.$");
    const QChar c = Typed.at(mRandom.below(static_cast<int>(Typed.size())));
    log(QStringLiteral("type '%1' in the list").arg(c));
    field.insert(QString(c));
    mModel.listChanged();
    QTest::keyClick(focused(), c.toLatin1());
}

void Run::tabKey()
{
    const bool forward = mRandom.percent(60);
    log(forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"));
    mModel.tab(forward);
    if (forward)
        key(Qt::Key_Tab);
    else
        key(Qt::Key_Backtab, Qt::ShiftModifier);
}

// A click that moves the focus without working a control: into the text of the
// high-byte box or of the list, into the report, or on something that takes no focus.
void Run::clickSomewhere()
{
    switch (mRandom.below(4)) {
    case 0: {
        QLineEdit *edit = spin()->findChild<QLineEdit *>();
        const QPoint at(mRandom.between(1, edit->width() - 2), edit->height() / 2);
        log(QStringLiteral("click into the high-byte box's text at x %1").arg(at.x()));
        mModel.moveFocus(Focus::HighByte, FocusReason::Mouse);
        mModel.highByte.caretKnown = false;
        mModel.highByte.deselect();
        clickAt(edit, at);
        break;
    }
    case 1: {
        QLineEdit *edit = combo()->lineEdit();
        const QPoint at(mRandom.between(1, edit->width() - 2), edit->height() / 2);
        log(QStringLiteral("click into the list's text at x %1").arg(at.x()));
        mModel.moveFocus(Focus::List, FocusReason::Mouse);
        mModel.list.caretKnown = false;
        mModel.list.deselect();
        clickAt(edit, at);
        break;
    }
    case 2:
        log(QStringLiteral("click into the report"));
        mModel.moveFocus(Focus::Report, FocusReason::Mouse);
        clickAt(mForm->MemoInfo, QPoint(20, 20));
        break;
    default: {
        static const std::array<const char *, 6> Idle = {
            "ShapeRGB", "LabelColorName", "LabelRedValue", "ShapeBlue", "Label3", "GroupBoxGreen"};
        const char *name = mRandom.of(Idle);
        log(QStringLiteral("click on %1").arg(QLatin1String(name)));
        auto *w = mForm->findChild<QWidget *>(QLatin1String(name));
        clickAt(w, QPoint(w->width() / 2, std::min(w->height() / 2, 8)));
        break;
    }
    }
}

QtMessageHandler gTestLogHandler = nullptr;

// The offscreen platform says that it cannot raise a window or grab the keyboard each
// time the list's popup opens; thousands of those would bury the report.
void QuietPlatformHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"))
        return;
    gTestLogHandler(type, context, message);
}

quint64 SeedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("HUEVANE_SEED").trimmed().toULongLong(&ok, 0);
    return ok ? seed : DefaultSeed;
}

int ActionsFromEnvironment()
{
    bool ok = false;
    const int actions = qEnvironmentVariable("HUEVANE_ACTIONS").trimmed().toInt(&ok);
    return ok && actions > 0 ? actions : DefaultActions;
}

} // namespace

class tst_RandomInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomActionsAgreeWithTheModel();
};

void tst_RandomInput::randomActionsAgreeWithTheModel()
{
    const quint64 seed = SeedFromEnvironment();
    const int actions = ActionsFromEnvironment();
    qInfo("seed %llu, %d actions (set HUEVANE_SEED and HUEVANE_ACTIONS to change them)", seed,
          actions);
    Run run(seed, actions);
    gTestLogHandler = qInstallMessageHandler(QuietPlatformHandler);
    const QString failure = run.go();
    qInstallMessageHandler(gTestLogHandler);
    if (!failure.isEmpty())
        QFAIL(qPrintable(failure));
    qInfo("%d error boxes and %d beeps, as expected", run.boxes(), run.beeps());
}

QTEST_MAIN(tst_RandomInput)
#include "tst_random_input.moc"
