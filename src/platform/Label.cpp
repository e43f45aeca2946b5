#include "Label.h"

#include <QEvent>
#include <QFontMetrics>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    // The background is the parent's own colour; letting it show through keeps the label
    // seamless on the group boxes, whose face the style shades.
    setAutoFillBackground(false);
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
