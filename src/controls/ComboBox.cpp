// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ComboBox.h"

#include "HandlerGuard.h"

#include <QCompleter>
#include <QLineEdit>

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    // Made editable by handing it its edit field: setEditable(true) would also build the
    // list's popup, which can wait until the list is first opened. The edit field comes
    // with a bare completer, which keeps the combo box from building its own on the list's
    // model; either goes again at once, since the list completes nothing.
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(new QCompleter(edit));
    setLineEdit(edit);
    adjustSize();                         // the size setEditable gives it until it is placed
    setInsertPolicy(QComboBox::NoInsert); // typing never adds items
    setCompleter(nullptr);                // nor completes or picks them
    setFocusPolicy(Qt::WheelFocus);       // the wheel takes the focus first, as a click does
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
