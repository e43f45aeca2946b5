// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormRGBLayout.h"

const FormLayout FormRGBWindow = {"Huevane", 436, 498, 11, 13};

namespace {

using K = ControlKind;

ControlLayout GroupBox(const char *name, int top, const char *caption, int tabOrder)
{
    return {name, K::GroupBox, nullptr, 11, top, 417, 90, caption, tabOrder, 16, true};
}

ControlLayout Swatch(const char *name, const char *parent, TColor colour, const char *accessible)
{
    ControlLayout c{name, K::Shape, parent, 324, 15, 70, 70};
    c.BrushColor = colour;
    c.AccessibleName = accessible;
    return c;
}

ControlLayout ValueLabel(const char *name, const char *parent)
{
    ControlLayout c{name, K::Label, parent, 279, 51, 33, 20, "255", -1, 16};
    c.ValueLabel = true;
    return c;
}

ControlLayout Slider(const char *name, const char *parent, const char *accessible)
{
    ControlLayout c{name, K::TrackBar, parent, 12, 30, 256, 45, nullptr, 0};
    c.AccessibleName = accessible;
    return c;
}

} // namespace

// Stored order. The blue group comes before the green one although it sits below it.
const std::array<ControlLayout, 21> FormRGBControls = {{
    {"Label1", K::Label, nullptr, 3, 7, 95, 13, "Non-Dithered Colors"},
    {"Label2", K::Label, nullptr, 11, 416, 90, 13, "Device Capabilities"},
    {"Label3", K::Label, nullptr, 307, 7, 46, 13, "High Byte"},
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
    {"LabelColorName", K::Label, "GroupBoxRGB", 45, 44, 41, 20, "White", -1, 16},
    {"ComboBoxNonDither", K::ComboBox, nullptr, 107, 4, 185, 21, nullptr, 4, 0, false, false,
     0x00FFFFFF, "Non-Dithered Colors"},
    {"MemoInfo", K::Memo, nullptr, 11, 431, 417, 58, nullptr, 5, 0, false, false, 0x00FFFFFF,
     "Device Capabilities"},
    {"SpinEditHighByte", K::SpinEdit, nullptr, 360, 4, 41, 22, nullptr, 6, 0, false, false,
     0x00FFFFFF, "High Byte"},
}};
