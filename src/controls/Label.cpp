// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Label.h"

#include <QEvent>
#include <QFontMetrics>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    // Not transparent: it paints its own background, so a new text repaints the label
    // alone and nothing behind it.
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    FitToText();
}

void TLabel::SetAutoSize(bool autoSize)
{
    mAutoSize = autoSize;
    FitToText();
}

void TLabel::FitToText()
{
    if (!mAutoSize)
        return;
    const QFontMetrics metrics(font());
    // The left edge stays; width and height follow the text.
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitToText();
}
