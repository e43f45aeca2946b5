// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the parts of a slider and a spin box are, so tests can click them as a user does.

#include "SpinEdit.h"
#include "TrackBar.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>

inline QRect ThumbRect(TTrackBar *t)
{
    QStyleOptionSlider option;
    option.initFrom(t);
    option.orientation = t->orientation();
    option.minimum = t->minimum();
    option.maximum = t->maximum();
    option.sliderPosition = t->sliderPosition();
    option.sliderValue = t->value();
    option.tickPosition = t->tickPosition();
    option.tickInterval = t->tickInterval();
    option.pageStep = t->pageStep();
    option.singleStep = t->singleStep();
    return t->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, t);
}

inline QRect SpinButtonRect(TSpinEdit *spin, QStyle::SubControl button)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = true;
    option.subControls = button;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, button, spin);
}
