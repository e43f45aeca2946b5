// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An editable number box with up and down buttons. It keeps whatever text it is given and
// reads it afresh each time Value is asked (SpinEditText.h), never clamping; only leaving
// the box for another control rewrites an out-of-range number clamped. OnChange fires
// exactly once for every change of the text, whatever causes it.
//
// Typing takes "+", "-", the digits, the locale's decimal separator and control characters
// other than Enter, whatever modifier is held; anything else beeps. Only the buttons, the
// Up and Down keys and the wheel step the value, by one and clamped; Page Up and Page
// Down do nothing, and the context menu is the editor's own, without steps. A wheel notch
// takes the focus first, as a click does, then steps as Up and Down do.

#include "Events.h"

#include <QAbstractSpinBox>

#include <cstdint>

class TSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent);

    TNotifyEvent OnChange;

    std::int32_t Value() const;
    void SetValue(std::int32_t value);

    std::int32_t MinValue() const { return mMinValue; }
    std::int32_t MaxValue() const { return mMaxValue; }
    void SetMinValue(std::int32_t value) { mMinValue = value; }
    void SetMaxValue(std::int32_t value) { mMaxValue = value; }
    std::int32_t Increment() const { return mIncrement; }
    void SetIncrement(std::int32_t value) { mIncrement = value; }

    QString Text() const;
    // Setting the text it already holds fires nothing.
    void SetText(const QString &text);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::int32_t Clamped(std::int64_t value) const;
    bool AcceptsTyped(const QString &text) const;

    std::int32_t mMinValue = 0;
    std::int32_t mMaxValue = 100;
    std::int32_t mIncrement = 1;
};
