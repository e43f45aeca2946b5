// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TrackBar.h"

#include "HandlerGuard.h"
#include "PixelGrid.h"
#include "SharedStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <limits>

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

    // The ticks on whole device pixels: the style draws them with a one-pixel pen in
    // logical pixels, which at a fractional scale comes out one or two pixels wide.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_Slider || !slider || !(slider->subControls & SC_SliderTickmarks)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*slider);
        rest.subControls &= ~SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        DrawTicks(*slider, *painter, widget);
    }
    using QProxyStyle::drawComplexControl;

private:
    // Where the style puts them: one at every interval from the minimum and one at the
    // maximum, centred under the thumb at that value; an end tick a pixel longer.
    void DrawTicks(const QStyleOptionSlider &slider, QPainter &painter, const QWidget *widget) const
    {
        const bool horizontal = slider.orientation == Qt::Horizontal;
        const int tickSize = pixelMetric(PM_SliderTickmarkOffset, &slider, widget);
        const int available = pixelMetric(PM_SliderSpaceAvailable, &slider, widget);
        const int length = pixelMetric(PM_SliderLength, &slider, widget);
        int interval = slider.tickInterval;
        if (interval <= 0) {
            interval = slider.singleStep;
            if (sliderPositionFromValue(slider.minimum, slider.maximum, interval, available) -
                    sliderPositionFromValue(slider.minimum, slider.maximum, 0, available) <
                3)
                interval = slider.pageStep;
        }
        if (interval <= 0)
            interval = 1;
        // The style's outline colour.
        const QColor colour = slider.palette.window().style() == Qt::TexturePattern
                                  ? QColor(0, 0, 0, 160)
                                  : slider.palette.window().color().darker(140);
        const QRect &r = slider.rect;
        const int span = (horizontal ? r.width() : r.height()) - length;

        TPixelGrid grid(painter);
        const int line = grid.Line();
        const auto tick = [&](int pos, int from, int to) { // logical, both ends inside
            if (horizontal) {
                const QRect rows = grid.Snap(QRectF(r.x() + pos, r.y() + from, 1, to - from + 1));
                painter.fillRect(
                    QRect(grid.SnapLineX(r.x() + pos), rows.top(), line, rows.height()), colour);
            } else {
                const QRect columns =
                    grid.Snap(QRectF(r.x() + from, r.y() + pos, to - from + 1, 1));
                painter.fillRect(
                    QRect(columns.left(), grid.SnapLineY(r.y() + pos), columns.width(), line),
                    colour);
            }
        };
        const int extent = horizontal ? r.height() : r.width();
        const bool above = slider.tickPosition & QSlider::TicksAbove;
        const bool below = slider.tickPosition & QSlider::TicksBelow;
        for (int v = slider.minimum; v <= slider.maximum + 1;) {
            if (v == slider.maximum + 1 && interval == 1)
                break;
            const int value = std::min(v, slider.maximum);
            const int pos = sliderPositionFromValue(slider.minimum, slider.maximum, value, span,
                                                    slider.upsideDown) +
                            length / 2;
            const int extra = value == slider.minimum || value == slider.maximum ? 1 : 2;
            if (above)
                tick(pos, extra, tickSize);
            if (below)
                tick(pos, extent - 1 - tickSize, extent - 1 - extra);
            if (v > std::numeric_limits<int>::max() - interval)
                break;
            v += interval;
        }
    }
};

} // namespace

TTrackBar::TTrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setStyle(SharedStyle<TrackBarStyle>());
    setFocusPolicy(Qt::WheelFocus); // the wheel takes the focus first, as a click does
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    setTracking(true);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    // Every user step arrives here after the new slider position is set and before the
    // value follows it; the handler runs once the event that caused it is done.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { mStepped = true; });
}

void TTrackBar::SetPosition(int position)
{
    setValue(position); // clamps to the range and fires no handler
}

void TTrackBar::FireChange()
{
    CallHandler(OnChange, this);
}

template<class Handle> bool TTrackBar::StepThrough(Handle &&handle)
{
    mStepped = false;
    handle();
    if (!mStepped)
        return false;
    mStepped = false;
    FireChange();
    return true;
}

void TTrackBar::keyPressEvent(QKeyEvent *event)
{
    StepThrough([&] { QSlider::keyPressEvent(event); });
}

void TTrackBar::keyReleaseEvent(QKeyEvent *event)
{
    QSlider::keyReleaseEvent(event);
    if (IsScrollKey(event->key()) && !event->isAutoRepeat())
        FireChange(); // end of the scroll
}

void TTrackBar::mousePressEvent(QMouseEvent *event)
{
    StepThrough([&] {
        QSlider::mousePressEvent(event);
        // Begun before the step's handler runs, so that an error in it can end it.
        if (event->isAccepted() && event->button() != Qt::NoButton)
            mInput = TInput::MouseAction;
    });
}

void TTrackBar::mouseMoveEvent(QMouseEvent *event)
{
    StepThrough([&] { QSlider::mouseMoveEvent(event); });
}

void TTrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    StepThrough([&] { QSlider::mouseReleaseEvent(event); });
    if (mInput == TInput::MouseAction && event->buttons() == Qt::NoButton) {
        mInput = TInput::Idle;
        FireChange(); // end of the scroll
    }
}

void TTrackBar::wheelEvent(QWheelEvent *event)
{
    if (StepThrough([&] { QSlider::wheelEvent(event); }))
        FireChange(); // a notch is a whole action: it ends at once
}

void TTrackBar::timerEvent(QTimerEvent *event)
{
    // The repeat of a held click beside the thumb.
    StepThrough([&] { QSlider::timerEvent(event); });
}

void TTrackBar::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
    }
    QSlider::paintEvent(event);
}

bool TTrackBar::event(QEvent *event)
{
    if (event->type() == CancelModeEvent()) {
        CancelDrag();
        return true;
    }
    return QSlider::event(event);
}

void TTrackBar::CancelDrag()
{
    if (mInput != TInput::MouseAction && !isSliderDown())
        return;
    // The slider's own release, without ours: no step and no end fire.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QPoint thumb =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
    QMouseEvent release(QEvent::MouseButtonRelease, thumb, mapToGlobal(thumb), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QSlider::mouseReleaseEvent(&release);
    setSliderDown(false);
    mInput = TInput::Idle;
    mStepped = false;
}
