// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TrackBar.h"

#include "HandlerGuard.h"
#include "PixelGrid.h"
#include "SharedStyle.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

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
class TTrackBarStyle : public QProxyStyle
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

    // The ticks below a horizontal slider, as TTrackBar is made, on whole device pixels: the
    // style draws them with a one-pixel pen in logical pixels, which at a fractional scale
    // comes out one or two device pixels wide. Other ticks (above, or on a vertical slider)
    // are left to the style.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_Slider || !slider || !(slider->subControls & SC_SliderTickmarks) ||
            slider->orientation != Qt::Horizontal || slider->tickPosition != QSlider::TicksBelow ||
            slider->tickInterval <= 0) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*slider);
        rest.subControls &= ~SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        DrawTicksBelow(*slider, *painter, widget);
    }
    using QProxyStyle::drawComplexControl;

private:
    // One tick at every interval from the minimum and one at the maximum, each under the
    // centre of the thumb as the style draws it at that value (which need not be the centre
    // of the thumb's rectangle: some releases of the style draw the thumb a column narrower
    // on one side). (The style itself draws the one at the maximum only when the interval
    // divides the range or the range plus one, as 64 does for 0 to 255.) A tick runs from
    // tickSize rows above the slider's bottom row down to two rows above it; the two end
    // ticks reach one row further. Its colour is the window's text colour faded into the
    // window's, so that it reads on a light and a dark palette alike: on the style's own
    // light palette this is the style's own tick grey.
    void DrawTicksBelow(const QStyleOptionSlider &slider, QPainter &painter,
                        const QWidget *widget) const
    {
        const int tickSize = pixelMetric(PM_SliderTickmarkOffset, &slider, widget);
        const int thumbLength = pixelMetric(PM_SliderLength, &slider, widget);
        const QColor window = slider.palette.window().color();
        const QColor text = slider.palette.windowText().color();
        const auto fade = [](int from, int to) { return qRound(from + (to - from) * TickShare); };
        const QColor colour(fade(window.red(), text.red()), fade(window.green(), text.green()),
                            fade(window.blue(), text.blue()));
        const QRect &r = slider.rect;
        TPixelGrid grid(painter);
        const qreal centre = DrawnThumbCentre(slider, std::abs(grid.ToDevice().m11()), widget);
        const auto tick = [&](int value) {
            // The tick's first column, in logical pixels, so that its middle is the thumb's.
            const qreal x = r.x() + centre - 0.5 +
                            sliderPositionFromValue(slider.minimum, slider.maximum, value,
                                                    r.width() - thumbLength, slider.upsideDown);
            const int gap = value == slider.minimum || value == slider.maximum ? 1 : 2;
            const QRect rows = grid.Snap(QRectF(x, r.bottom() - tickSize, 1, tickSize - gap + 1));
            painter.fillRect(QRect(grid.SnapLineX(x), rows.top(), grid.Line(), rows.height()),
                             colour);
        };
        // In 64 bits, so that the last step cannot overflow near the end of int's range.
        for (qint64 value = slider.minimum; value < slider.maximum; value += slider.tickInterval)
            tick(static_cast<int>(value));
        tick(slider.maximum);
    }

    // The middle of the thumb as the style draws it, in logical pixels from the left edge of
    // its rectangle, at `scale` device pixels to the pixel: found once for each scale and
    // thumb size by drawing the slider at its minimum with and without its thumb and taking
    // the columns where the thumb shows. (What the thumb covers of its rectangle depends on
    // the release of the style: some draw the groove over its first column.) Without any
    // such column, the middle of the rectangle.
    qreal DrawnThumbCentre(const QStyleOptionSlider &slider, qreal scale,
                           const QWidget *widget) const
    {
        QStyleOptionSlider option(slider);
        option.rect = QRect(QPoint(), slider.rect.size());
        option.subControls = SC_SliderGroove;
        option.activeSubControls = SC_None;
        option.state &= ~(State_HasFocus | State_MouseOver | State_Sunken);
        option.sliderPosition = option.sliderValue = slider.minimum;
        const QRect handle = subControlRect(CC_Slider, &option, SC_SliderHandle, widget);
        const std::pair key(scale, handle.size());
        if (const auto known = mThumbCentres.find(key); known != mThumbCentres.end())
            return known->second;
        const auto draw = [&](SubControls parts) {
            QImage image((QSizeF(handle.right() + 2, option.rect.height()) * scale).toSize(),
                         QImage::Format_ARGB32_Premultiplied);
            if (image.isNull())
                return image;
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            option.subControls = parts;
            QPainter painter(&image);
            QProxyStyle::drawComplexControl(CC_Slider, &option, &painter, widget);
            return image;
        };
        const QImage groove = draw(SC_SliderGroove);
        const QImage both = draw(SC_SliderGroove | SC_SliderHandle);
        int first = both.width(), last = -1;
        for (int y = 0; y < both.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(both.constScanLine(y));
            const auto *under = reinterpret_cast<const QRgb *>(groove.constScanLine(y));
            for (int x = 0; x < both.width(); ++x) {
                if (row[x] == under[x])
                    continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        const qreal centre =
            last >= first ? (first + last + 1) / 2.0 / scale - handle.left() : handle.width() / 2.0;
        mThumbCentres.emplace(key, centre);
        return centre;
    }

    // How far the tick's colour goes from the window's towards the text's.
    static constexpr qreal TickShare = 0.285;

    struct TSizeOrder
    {
        bool operator()(const std::pair<qreal, QSize> &a, const std::pair<qreal, QSize> &b) const
        {
            return std::tuple(a.first, a.second.width(), a.second.height()) <
                   std::tuple(b.first, b.second.width(), b.second.height());
        }
    };
    mutable std::map<std::pair<qreal, QSize>, qreal, TSizeOrder> mThumbCentres;
};

} // namespace

TTrackBar::TTrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setStyle(SharedStyle<TTrackBarStyle>());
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
