// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window: three channel rows (slider, value label, swatch), the composite row
// (swatch and colour name), the non-dithered list, the high-byte box and the device report.
// A user action flows one way: a control fires its change event, the handler reads the
// controls, asks the colour model (ComposeColor, ColorToText, NonDitheredColors) and writes
// labels, swatches, slider positions and the list's selection back; writing fires nothing.

#include "ComboBox.h"
#include "Form.h"
#include "GroupBox.h"
#include "Label.h"
#include "Memo.h"
#include "Shape.h"
#include "SpinEdit.h"
#include "TrackBar.h"

class TFormRGB : public TForm
{
    Q_OBJECT

public:
    // Lays the window out for its font as measured on this screen.
    TFormRGB();
    // Lays it out as though the window font's lines were textHeight pixels high.
    explicit TFormRGB(int textHeight);

    TGroupBox *GroupBoxRed = nullptr;
    TTrackBar *TrackBarRed = nullptr;
    TShape *ShapeRed = nullptr;
    TLabel *LabelRedValue = nullptr;
    TGroupBox *GroupBoxBlue = nullptr;
    TShape *ShapeBlue = nullptr;
    TLabel *LabelBlueValue = nullptr;
    TTrackBar *TrackBarBlue = nullptr;
    TGroupBox *GroupBoxGreen = nullptr;
    TShape *ShapeGreen = nullptr;
    TLabel *LabelGreenValue = nullptr;
    TTrackBar *TrackBarGreen = nullptr;
    TGroupBox *GroupBoxRGB = nullptr;
    TShape *ShapeRGB = nullptr;
    TLabel *LabelColorName = nullptr;
    TComboBox *ComboBoxNonDither = nullptr;
    TLabel *Label1 = nullptr;
    TMemo *MemoInfo = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TSpinEdit *SpinEditHighByte = nullptr;

    void TrackBarRedChange(QObject *Sender);
    void TrackBarGreenChange(QObject *Sender);
    void TrackBarBlueChange(QObject *Sender);
    void FormCreate(QObject *Sender);
    void ComboBoxNonDitherChange(QObject *Sender);
    void SpinEditHighByteChange(QObject *Sender);

private:
    void Load(int textHeight);
    void BindFields();
    void BindEvents();

    enum class TChannel
    {
        Red,
        Green,
        Blue
    };
    void UpdateChannel(TChannel channel, const TTrackBar *trackBar, TLabel *valueLabel,
                       TShape *shape);
    void UpdateRed();
    void UpdateGreen();
    void UpdateBlue();
    void UpdateComposite();
};

// The one main window, set before its construction begins.
extern TFormRGB *FormRGB;
