// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ComboBox.h"

#include "Application.h"

#include <QLineEdit>

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // typing never adds items
    setCompleter(nullptr);                // nor completes or picks them
    setMaxVisibleItems(8);
    setFocusPolicy(Qt::WheelFocus); // the wheel takes the focus first, as a click does
    // Leaving the edit field must not pick the item whose text was typed: only the list
    // changes the selection.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, [this](int) { CallHandler(OnChange, this); });
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &) { CallHandler(OnChange, this); });
}

void TComboBox::SetItemIndex(int index)
{
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
    if (index < 0)
        lineEdit()->clear();
}
