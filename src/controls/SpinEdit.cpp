// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpinEdit.h"

#include "HandlerGuard.h"
#include "SharedStyle.h"
#include "SpinEditText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProxyStyle>

#include <algorithm>
#include <memory>

namespace {

// Holding a button steps again after 400 ms, then every 100 ms. No modifier makes a step
// bigger: Ctrl with an arrow key or the wheel steps by one like the rest.
class TSpinEditStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return 400;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return 100;
        if (hint == SH_SpinBox_StepModifier)
            return Qt::NoModifier;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The editing shortcuts the box keeps. They are recognised as keys, not by their text:
// some keyboards and input tools send Ctrl+V with the text "v".
bool IsEditingShortcut(const QKeyEvent *event)
{
    for (const QKeySequence::StandardKey k :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll}) {
        if (event->matches(k))
            return true;
    }
    return false;
}

// How the focus reached or left the box: from or to another control of the window by the
// keyboard (Tab, a shortcut, or code) or by the mouse (a click, a wheel notch), or along
// with the window or a menu, which is no move between controls at all.
enum class TFocusMove
{
    Keyboard,
    Mouse,
    WithWindow
};

TFocusMove FocusMoveOf(const QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        return TFocusMove::Mouse;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return TFocusMove::WithWindow;
    default:
        return TFocusMove::Keyboard;
    }
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setStyle(SharedStyle<TSpinEditStyle>());
    setFocusPolicy(Qt::WheelFocus); // the wheel takes the focus first, as a click does
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setText(QStringLiteral("0"));
    lineEdit()->installEventFilter(this);
    // textChanged comes once per real change of the text, from the user or from code.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { CallHandler(OnChange, this); });
}

std::int32_t TSpinEdit::Value() const
{
    return SpinEditTextValue(Text().toStdString(), mMinValue);
}

void TSpinEdit::SetValue(std::int32_t value)
{
    SetText(QString::number(value));
}

QString TSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TSpinEdit::SetText(const QString &text)
{
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

std::int32_t TSpinEdit::Clamped(std::int64_t value) const
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, mMinValue, mMaxValue));
}

void TSpinEdit::stepBy(int steps)
{
    const std::int64_t next =
        static_cast<std::int64_t>(Value()) + static_cast<std::int64_t>(steps) * mIncrement;
    SetText(QString::number(Clamped(next)));
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    // A step at the limit writes the same text again, which changes nothing.
    return StepUpEnabled | StepDownEnabled;
}

// Any text may stand in the box; reading it is Value's business, never the editor's.
QValidator::State TSpinEdit::validate(QString & /*input*/, int & /*pos*/) const
{
    return QValidator::Intermediate;
}

void TSpinEdit::fixup(QString & /*input*/) const {}

bool TSpinEdit::AcceptsTyped(const QString &text) const
{
    const QString decimalPoint = locale().decimalPoint();
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        // Backspace, Delete and the clipboard shortcuts come as control characters. Format
        // and private-use characters are no control characters, whatever they look like.
        const bool control = c.category() == QChar::Other_Control && c != u'\r' && c != u'\n';
        if (!digit && !control && c != u'+' && c != u'-' && !decimalPoint.contains(c))
            return false;
    }
    return true;
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The box steps only by its buttons and the Up and Down keys; Page Up and Page Down
    // would step by ten, so they do nothing.
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    // Whatever modifier is held, a key that brings text is typing (Alt+A types "a"),
    // and the text must pass the filter. Ctrl with Alt is AltGr on many keyboards, so
    // what it brings is a composed character, never a control character: the U+0001
    // that X makes of Ctrl+Alt+A is a letter, refused like the rest.
    const QString text = event->text();
    const bool altGrControl = (event->modifiers() & Qt::ControlModifier) &&
                              (event->modifiers() & Qt::AltModifier) && !text.isEmpty() &&
                              text.front().category() == QChar::Other_Control;
    if (key == Qt::Key_Return || key == Qt::Key_Enter ||
        (!IsEditingShortcut(event) && (altGrControl || !AcceptsTyped(text)))) {
        Beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

// Text composed by an input method is typing too, and passes the same filter; it goes
// straight to the editor, so it is caught there.
bool TSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::InputMethod) {
        const QString composed = static_cast<QInputMethodEvent *>(event)->commitString();
        if (!composed.isEmpty() && !AcceptsTyped(composed)) {
            Beep();
            return true;
        }
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

void TSpinEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
    // Entering by the keyboard selects the whole text. By the mouse the caret goes where
    // the click puts it, and coming back with the window (after the error box, say)
    // leaves the text unselected so that typing goes on.
    if (FocusMoveOf(event) == TFocusMove::Keyboard)
        lineEdit()->selectAll();
    else
        lineEdit()->deselect();
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving for another control rewrites an out-of-range number clamped, before that
    // control handles the key, click or wheel notch that took the focus.
    if (FocusMoveOf(event) != TFocusMove::WithWindow) {
        const std::int32_t value = Value();
        const std::int32_t clamped = Clamped(value);
        if (clamped != value)
            SetText(QString::number(clamped));
    }
    // The base class would try to interpret the text as its own kind of number: the
    // editor and the widget get the focus change, nothing else.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
    update();
}

void TSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The editor's own menu (undo, the clipboard, select all): the box's would add steps.
    const std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    menu->exec(event->globalPos());
    event->accept();
}
