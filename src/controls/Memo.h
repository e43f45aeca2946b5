// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A multi-line text box: editable, wrapping long lines at its width, with a vertical
// scroll bar only. Tab moves the focus on instead of typing a tab.

#include <QPlainTextEdit>

class TMemo;

// The memo's lines.
class TMemoLines
{
public:
    explicit TMemoLines(TMemo &memo) : mMemo(memo) {}
    // Adds text as the new last line, followed by a line break.
    void Add(const QString &line);
    int Count() const;
    QString operator[](int index) const;

private:
    TMemo &mMemo;
};

class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent);

    TMemoLines *Lines() { return &mLines; }
    QString Text() const { return toPlainText(); }

private:
    TMemoLines mLines{*this};
};
