// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TrackBar.h"

#include "Application.h"
#include "SharedStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

bool IsScrollKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// A click beside the thumb steps by a page; only the middle button jumps there.
class TrackBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::MiddleButton;
        if (hint == SH_Slider_PageSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The slider paints its whole area (TTrackBar::paintEvent), so a step repaints
    // nothing behind it; the style would declare it see-through when it polishes it.
    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    using QProxyStyle::polish;
};

} // namespace

TTrackBar::TTrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setStyle(SharedStyle<TrackBarStyle>());
    setFocusPolicy(Qt::StrongFocus);
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    setTracking(true);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    // Every user step arrives here after the new slider position is set and before the
    // value follows it; the handler runs once the event that caused it is done.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { mStepPending = true; });
}

void TTrackBar::SetPosition(int position)
{
    setValue(position); // clamps to the range and fires no handler
}

void TTrackBar::FireChange()
{
    CallHandler(OnChange, this);
}

void TTrackBar::FirePendingStep()
{
    if (!mStepPending || mCancelling)
        return;
    mStepPending = false;
    FireChange();
}

void TTrackBar::keyPressEvent(QKeyEvent *event)
{
    mStepPending = false;
    QSlider::keyPressEvent(event);
    FirePendingStep();
}

void TTrackBar::keyReleaseEvent(QKeyEvent *event)
{
    QSlider::keyReleaseEvent(event);
    if (IsScrollKey(event->key()) && !event->isAutoRepeat())
        FireChange(); // end of the scroll
}

void TTrackBar::mousePressEvent(QMouseEvent *event)
{
    mStepPending = false;
    QSlider::mousePressEvent(event);
    if (event->isAccepted() && event->button() != Qt::NoButton)
        mMouseAction = true;
    FirePendingStep();
}

void TTrackBar::mouseMoveEvent(QMouseEvent *event)
{
    mStepPending = false;
    QSlider::mouseMoveEvent(event);
    FirePendingStep();
}

void TTrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    mStepPending = false;
    QSlider::mouseReleaseEvent(event);
    FirePendingStep();
    if (mMouseAction && !mCancelling && event->buttons() == Qt::NoButton) {
        mMouseAction = false;
        FireChange(); // end of the scroll
    }
}

void TTrackBar::wheelEvent(QWheelEvent *event)
{
    mStepPending = false;
    QSlider::wheelEvent(event);
    if (mStepPending) {
        FirePendingStep();
        FireChange(); // a wheel turn is a whole action: it ends at once
    }
}

void TTrackBar::timerEvent(QTimerEvent *event)
{
    // The repeat of a held click beside the thumb.
    mStepPending = false;
    QSlider::timerEvent(event);
    FirePendingStep();
}

void TTrackBar::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
    }
    QSlider::paintEvent(event);
}

void TTrackBar::CancelDrag()
{
    if (!mMouseAction && !isSliderDown())
        return;
    mCancelling = true;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QPoint thumb =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
    QMouseEvent release(QEvent::MouseButtonRelease, thumb, mapToGlobal(thumb), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QSlider::mouseReleaseEvent(&release);
    setSliderDown(false);
    mMouseAction = false;
    mStepPending = false;
    mCancelling = false;
}
