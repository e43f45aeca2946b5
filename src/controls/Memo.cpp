// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TMemoLines::Add(const QString &line)
{
    // Appended at the end without moving the user's cursor or view. The cursor is placed
    // on the last line (empty after a line break) rather than moved to the end from the
    // top, which laid out lines the memo lays out itself once it shows them.
    QTextCursor cursor(mMemo.document()->lastBlock());
    if (cursor.block().length() > 1)
        cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(line + u'\n');
}

int TMemoLines::Count() const
{
    const QString text = mMemo.toPlainText();
    if (text.isEmpty())
        return 0;
    // A text that ends with a line break has no line after it.
    const auto breaks = static_cast<int>(text.count(u'\n'));
    return text.endsWith(u'\n') ? breaks : breaks + 1;
}

QString TMemoLines::operator[](int index) const
{
    return mMemo.toPlainText().split(u'\n').value(index);
}
