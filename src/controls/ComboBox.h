// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A drop-down list with an edit field. OnChange fires when the user picks an item (the
// item's text is already in the edit field and ItemIndex already new) and when the user
// edits the text (with whatever ItemIndex the list then reports). Setting ItemIndex from
// code fires nothing. A wheel notch takes the focus first, as a click does, so that the
// control leaving the focus applies its leaving rule first; then it picks the next or
// previous item.

#include "Events.h"

#include <QComboBox>

class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent);

    TNotifyEvent OnChange;

    int ItemIndex() const { return currentIndex(); }
    // -1 selects nothing and empties the edit field; asking for the index it already has
    // does nothing.
    void SetItemIndex(int index);

    QString Text() const { return currentText(); }
};
