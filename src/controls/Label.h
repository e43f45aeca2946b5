// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A static text. An auto-sized label follows its text in width and height and keeps its
// left edge; a label that is not auto-sized keeps its size and aligns within it.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent);

    QString Caption() const { return text(); }
    // A text equal to the one shown changes and repaints nothing.
    void SetCaption(const QString &caption);

    bool AutoSize() const { return mAutoSize; }
    void SetAutoSize(bool autoSize);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FitToText();

    bool mAutoSize = true;
};
