// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the parts of a slider and a spin box are, so tests can click them as a user does.

#include <QAbstractSpinBox>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>

inline QStyleOptionSlider SliderOption(QSlider *s)
{
    QStyleOptionSlider option;
    option.initFrom(s);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    option.singleStep = s->singleStep();
    option.pageStep = s->pageStep();
    option.tickPosition = s->tickPosition();
    option.tickInterval = s->tickInterval();
    option.upsideDown = s->invertedAppearance();
    option.direction = Qt::LeftToRight;
    return option;
}

inline QRect SliderPart(QSlider *s, QStyle::SubControl part)
{
    const QStyleOptionSlider option = SliderOption(s);
    return s->style()->subControlRect(QStyle::CC_Slider, &option, part, s);
}

inline QRect ThumbRect(QSlider *s)
{
    return SliderPart(s, QStyle::SC_SliderHandle);
}

// The position a slider takes when its thumb's left edge is dragged to x.
inline int SliderValueAt(QSlider *s, int x)
{
    const QRect groove = SliderPart(s, QStyle::SC_SliderGroove);
    const QRect thumb = SliderPart(s, QStyle::SC_SliderHandle);
    const int span = groove.right() - thumb.width() + 1 - groove.x();
    return QStyle::sliderValueFromPosition(s->minimum(), s->maximum(), x - groove.x(), span);
}

inline QRect SpinButtonRect(QAbstractSpinBox *spin, QStyle::SubControl button)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = true;
    option.subControls = button;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, button, spin);
}
