// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window's layout as data: every control in stored (creation) order with its
// position, size and settings, for a 96-dpi screen whose window font has lines 13 pixels
// high. The window is built from this table and nothing else.

#include "TColor.h"

#include <array>

enum class TControlKind
{
    Label,
    GroupBox,
    Shape,
    TrackBar,
    ComboBox,
    Memo,
    SpinEdit
};

struct TControlLayout
{
    const char *Name;
    TControlKind Kind;
    const char *Parent = nullptr; // nullptr: the window itself
    int Left = 0, Top = 0, Width = 0, Height = 0;
    const char *Caption = nullptr;
    int TabOrder = -1;  // among the parent's children; -1 for controls without one
    int FontHeight = 0; // pixels; 0 takes the parent's font
    bool Bold = false;
    bool ValueLabel = false; // fixed size, right-aligned
    TColor BrushColor = 0x00FFFFFF;
    const char *AccessibleName = nullptr;
    int DropDownCount = 0; // rows an opened drop-down list shows; 0 keeps the control's own
};

struct TFormLayout
{
    const char *Caption;
    int ClientWidth, ClientHeight;
    int FontHeight;
    int TextHeight; // the window font's line height the layout was made for
};

extern const TFormLayout FormRGBWindow;
extern const std::array<TControlLayout, 21> FormRGBControls;

// Slider settings shared by the three channel sliders.
inline constexpr int TrackBarMax = 255;
inline constexpr int TrackBarFrequency = 64;

// The high-byte box's range and starting value.
inline constexpr int SpinEditMaxValue = 2;
inline constexpr int SpinEditMinValue = 0;
inline constexpr int SpinEditValue = 0;
