// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpinEdit.h"

#include "Application.h"
#include "SharedStyle.h"
#include "SpinEditText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>

#include <algorithm>

namespace {

// Holding a button steps again after 400 ms, then every 100 ms.
class SpinEditStyle : public QProxyStyle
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
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setStyle(SharedStyle<SpinEditStyle>());
    setFocusPolicy(Qt::StrongFocus);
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
        // Backspace, Delete and the clipboard shortcuts come as control characters.
        const bool control = !c.isPrint() && c != u'\r' && c != u'\n';
        if (!digit && !control && c != u'+' && c != u'-' && !decimalPoint.contains(c))
            return false;
    }
    return true;
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // With Ctrl or Alt held a key is a shortcut (paste, cut, select all), not typing.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter ||
        (!shortcut && !event->text().isEmpty() && !AcceptsTyped(event->text()))) {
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
    // Entering by Tab or a shortcut selects the whole text; a click places the caret, and
    // the focus coming back with its window (after the error box, say) leaves the text
    // as it was so that typing goes on.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason)
        lineEdit()->selectAll();
    else
        lineEdit()->deselect();
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving for another control of the window rewrites an out-of-range number clamped,
    // before that control handles the click that took the focus. Switching windows or
    // opening a menu is not leaving.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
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
