// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormRGBLayout.h"

const TFormLayout FormRGBWindow = {
    .Caption = "Huevane",
    .ClientWidth = 436,
    .ClientHeight = 498,
    .FontHeight = 11,
    .TextHeight = 13,
};

namespace {

using K = TControlKind;

// The four groups share their place across the window, their size and their caption font.
TControlLayout GroupBox(const char *name, int top, const char *caption, int tabOrder)
{
    return {.Name = name,
            .Kind = K::GroupBox,
            .Left = 11,
            .Top = top,
            .Width = 417,
            .Height = 90,
            .Caption = caption,
            .TabOrder = tabOrder,
            .FontHeight = 16,
            .Bold = true};
}

// In each group the swatch, the value label and the slider sit at the same places.
TControlLayout Swatch(const char *name, const char *parent, TColor colour, const char *accessible)
{
    return {.Name = name,
            .Kind = K::Shape,
            .Parent = parent,
            .Left = 324,
            .Top = 15,
            .Width = 70,
            .Height = 70,
            .BrushColor = colour,
            .AccessibleName = accessible};
}

TControlLayout ValueLabel(const char *name, const char *parent)
{
    return {.Name = name,
            .Kind = K::Label,
            .Parent = parent,
            .Left = 279,
            .Top = 51,
            .Width = 33,
            .Height = 20,
            .Caption = "255",
            .FontHeight = 16,
            .ValueLabel = true};
}

TControlLayout Slider(const char *name, const char *parent, const char *accessible)
{
    return {.Name = name,
            .Kind = K::TrackBar,
            .Parent = parent,
            .Left = 12,
            .Top = 30,
            .Width = 256,
            .Height = 45,
            .TabOrder = 0,
            .AccessibleName = accessible};
}

} // namespace

// Stored order. The blue group comes before the green one although it sits below it.
const std::array<TControlLayout, 21> FormRGBControls = {{
    {.Name = "Label1",
     .Kind = K::Label,
     .Left = 3,
     .Top = 7,
     .Width = 95,
     .Height = 13,
     .Caption = "Non-Dithered Colors"},
    {.Name = "Label2",
     .Kind = K::Label,
     .Left = 11,
     .Top = 416,
     .Width = 90,
     .Height = 13,
     .Caption = "Device Capabilities"},
    {.Name = "Label3",
     .Kind = K::Label,
     .Left = 307,
     .Top = 7,
     .Width = 46,
     .Height = 13,
     .Caption = "High Byte"},
    GroupBox("GroupBoxRed", 34, "Red", 0),
    Swatch("ShapeRed", "GroupBoxRed", 0x000000FF, "Red colour"),
    ValueLabel("LabelRedValue", "GroupBoxRed"),
    Slider("TrackBarRed", "GroupBoxRed", "Red"),
    GroupBox("GroupBoxBlue", 214, "Blue", 1),
    Swatch("ShapeBlue", "GroupBoxBlue", 0x00FF0000, "Blue colour"),
    ValueLabel("LabelBlueValue", "GroupBoxBlue"),
    Slider("TrackBarBlue", "GroupBoxBlue", "Blue"),
    GroupBox("GroupBoxGreen", 124, "Green", 2),
    Swatch("ShapeGreen", "GroupBoxGreen", 0x0000FF00, "Green colour"),
    ValueLabel("LabelGreenValue", "GroupBoxGreen"),
    Slider("TrackBarGreen", "GroupBoxGreen", "Green"),
    GroupBox("GroupBoxRGB", 314, "RGB Composite", 3),
    Swatch("ShapeRGB", "GroupBoxRGB", 0x00FFFFFF, "Composite colour"),
    {.Name = "LabelColorName",
     .Kind = K::Label,
     .Parent = "GroupBoxRGB",
     .Left = 45,
     .Top = 44,
     .Width = 41,
     .Height = 20,
     .Caption = "White",
     .FontHeight = 16},
    {.Name = "ComboBoxNonDither",
     .Kind = K::ComboBox,
     .Left = 107,
     .Top = 4,
     .Width = 185,
     .Height = 21,
     .TabOrder = 4,
     .AccessibleName = "Non-Dithered Colors",
     .DropDownCount = 8},
    {.Name = "MemoInfo",
     .Kind = K::Memo,
     .Left = 11,
     .Top = 431,
     .Width = 417,
     .Height = 58,
     .TabOrder = 5,
     .AccessibleName = "Device Capabilities"},
    {.Name = "SpinEditHighByte",
     .Kind = K::SpinEdit,
     .Left = 360,
     .Top = 4,
     .Width = 41,
     .Height = 22,
     .TabOrder = 6,
     .AccessibleName = "High Byte"},
}};
