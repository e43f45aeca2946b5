// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormRGB.h"

#include "CheckedMath.h"
#include "Color.h"
#include "ColorNames.h"
#include "FindControl.h"
#include "Fonts.h"
#include "FormRGBLayout.h"
#include "NonDithered.h"

#include <QHash>

#include <algorithm>
#include <functional>

TFormRGB *FormRGB = nullptr;

namespace {

// Scales a layout figure by measured / designed, rounded to whole pixels.
int Scaled(int value, int measured, int designed)
{
    const long long n = static_cast<long long>(value) * measured;
    return static_cast<int>(n >= 0 ? (2 * n + designed) / (2 * designed)
                                   : -((-2 * n + designed) / (2 * designed)));
}

bool TakesFocus(TControlKind kind)
{
    return kind == TControlKind::TrackBar || kind == TControlKind::ComboBox ||
           kind == TControlKind::Memo || kind == TControlKind::SpinEdit;
}

// The settings every control shares: its name, accessible name, place, size and font.
class TPlacer
{
public:
    TPlacer(int measured, int designed) : mMeasured(measured), mDesigned(designed) {}

    int Scale(int value) const { return Scaled(value, mMeasured, mDesigned); }

    template<class T> T *operator()(T *control, const TControlLayout &c) const
    {
        control->setObjectName(QString::fromLatin1(c.Name));
        if (c.AccessibleName)
            control->setAccessibleName(QString::fromLatin1(c.AccessibleName));
        control->setGeometry(Scale(c.Left), Scale(c.Top), Scale(c.Width), Scale(c.Height));
        if (c.FontHeight > 0)
            control->setFont(LayoutFont(Scale(c.FontHeight), c.Bold));
        return control;
    }

private:
    int mMeasured, mDesigned;
};

QString CaptionOf(const TControlLayout &c)
{
    return c.Caption ? QString::fromLatin1(c.Caption) : QString();
}

// Each kind of control with its own settings, in the order its row gives them, around
// the shared ones.

QWidget *CreateLabel(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    auto *label = new TLabel(parent);
    // Before the font: a label that fits its text would take the new font's size.
    if (c.ValueLabel) {
        label->SetAutoSize(false);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    place(label, c)->SetCaption(CaptionOf(c));
    return label;
}

QWidget *CreateGroupBox(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    auto *groupBox = place(new TGroupBox(parent), c);
    groupBox->setTitle(CaptionOf(c));
    return groupBox;
}

QWidget *CreateShape(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    auto *shape = place(new TShape(parent), c);
    shape->SetBrushColor(c.BrushColor);
    return shape;
}

QWidget *CreateTrackBar(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    auto *trackBar = place(new TTrackBar(parent), c);
    // The maximum before the position: the other way round the position would be clamped
    // to the default maximum of 10.
    trackBar->setMaximum(TrackBarMax);
    trackBar->setTickInterval(TrackBarFrequency);
    trackBar->SetPosition(TrackBarMax);
    return trackBar;
}

QWidget *CreateComboBox(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    auto *combo = place(new TComboBox(parent), c);
    for (const TNonDitheredColor &row : NonDitheredTable)
        combo->addItem(
            QString::fromLatin1(row.ItemText.data(), static_cast<qsizetype>(row.ItemText.size())));
    combo->SetItemIndex(-1);
    if (c.DropDownCount > 0)
        combo->setMaxVisibleItems(c.DropDownCount);
    return combo;
}

QWidget *CreateMemo(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    return place(new TMemo(parent), c);
}

QWidget *CreateSpinEdit(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    auto *spin = place(new TSpinEdit(parent), c);
    spin->SetMaxValue(SpinEditMaxValue);
    spin->SetMinValue(SpinEditMinValue);
    spin->SetValue(SpinEditValue);
    return spin;
}

QWidget *CreateControl(const TControlLayout &c, QWidget *parent, const TPlacer &place)
{
    switch (c.Kind) {
    case TControlKind::Label:
        return CreateLabel(c, parent, place);
    case TControlKind::GroupBox:
        return CreateGroupBox(c, parent, place);
    case TControlKind::Shape:
        return CreateShape(c, parent, place);
    case TControlKind::TrackBar:
        return CreateTrackBar(c, parent, place);
    case TControlKind::ComboBox:
        return CreateComboBox(c, parent, place);
    case TControlKind::Memo:
        return CreateMemo(c, parent, place);
    case TControlKind::SpinEdit:
        return CreateSpinEdit(c, parent, place);
    }
    return nullptr;
}

// The tab cycle: each container's children by TabOrder, depth first, a container before
// its children, keeping only controls that take the focus.
void CollectTabCycle(const char *parent, const QHash<QString, QWidget *> &controls,
                     QList<QWidget *> &cycle)
{
    std::vector<const TControlLayout *> children;
    for (const TControlLayout &c : FormRGBControls) {
        const bool sameParent = (parent == nullptr && c.Parent == nullptr) ||
                                (parent && c.Parent && std::string_view(parent) == c.Parent);
        if (sameParent && c.TabOrder >= 0)
            children.push_back(&c);
    }
    std::stable_sort(
        children.begin(), children.end(),
        [](const TControlLayout *a, const TControlLayout *b) { return a->TabOrder < b->TabOrder; });
    for (const TControlLayout *c : children) {
        if (TakesFocus(c->Kind))
            cycle.append(controls.value(QString::fromLatin1(c->Name)));
        if (c->Kind == TControlKind::GroupBox)
            CollectTabCycle(c->Name, controls, cycle);
    }
}

} // namespace

TFormRGB::TFormRGB() : TFormRGB(TextHeightOf(LayoutFont(FormRGBWindow.FontHeight))) {}

TFormRGB::TFormRGB(int textHeight)
{
    Load(textHeight);
    // The creation handler runs at the end of construction, before the window is shown.
    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    DoCreate();
}

void TFormRGB::Load(int textHeight)
{
    const TPlacer place(textHeight, FormRGBWindow.TextHeight);

    setWindowTitle(QString::fromLatin1(FormRGBWindow.Caption));
    setFont(LayoutFont(place.Scale(FormRGBWindow.FontHeight)));
    SetClientSize(place.Scale(FormRGBWindow.ClientWidth), place.Scale(FormRGBWindow.ClientHeight));

    QHash<QString, QWidget *> controls;
    for (const TControlLayout &c : FormRGBControls) {
        QWidget *parent = c.Parent ? controls.value(QString::fromLatin1(c.Parent)) : this;
        controls.insert(QString::fromLatin1(c.Name), CreateControl(c, parent, place));
    }
    BindFields();

    QList<QWidget *> cycle;
    CollectTabCycle(nullptr, controls, cycle);
    SetTabCycle(cycle);

    // Bound last, after every control holds its stored values: building fires nothing.
    BindEvents();
}

void TFormRGB::BindFields()
{
    const auto bind = [this](auto *&field, const char *name) {
        field = FindControl<std::remove_reference_t<decltype(*field)>>(*this, name);
    };
    bind(GroupBoxRed, "GroupBoxRed");
    bind(TrackBarRed, "TrackBarRed");
    bind(ShapeRed, "ShapeRed");
    bind(LabelRedValue, "LabelRedValue");
    bind(GroupBoxBlue, "GroupBoxBlue");
    bind(ShapeBlue, "ShapeBlue");
    bind(LabelBlueValue, "LabelBlueValue");
    bind(TrackBarBlue, "TrackBarBlue");
    bind(GroupBoxGreen, "GroupBoxGreen");
    bind(ShapeGreen, "ShapeGreen");
    bind(LabelGreenValue, "LabelGreenValue");
    bind(TrackBarGreen, "TrackBarGreen");
    bind(GroupBoxRGB, "GroupBoxRGB");
    bind(ShapeRGB, "ShapeRGB");
    bind(LabelColorName, "LabelColorName");
    bind(ComboBoxNonDither, "ComboBoxNonDither");
    bind(Label1, "Label1");
    bind(MemoInfo, "MemoInfo");
    bind(Label2, "Label2");
    bind(Label3, "Label3");
    bind(SpinEditHighByte, "SpinEditHighByte");
}

void TFormRGB::BindEvents()
{
    using std::placeholders::_1;
    TrackBarRed->OnChange = std::bind(&TFormRGB::TrackBarRedChange, this, _1);
    TrackBarGreen->OnChange = std::bind(&TFormRGB::TrackBarGreenChange, this, _1);
    TrackBarBlue->OnChange = std::bind(&TFormRGB::TrackBarBlueChange, this, _1);
    SpinEditHighByte->OnChange = std::bind(&TFormRGB::SpinEditHighByteChange, this, _1);
    ComboBoxNonDither->OnChange = std::bind(&TFormRGB::ComboBoxNonDitherChange, this, _1);
}

// The refreshes. A channel row writes its value label before composing, so when composing
// fails the label shows the new position while the swatch keeps its colour. The swatch
// shows its channel alone, with the high byte.

void TFormRGB::UpdateChannel(TChannel channel, const TTrackBar *trackBar, TLabel *valueLabel,
                             TShape *shape)
{
    const int position = trackBar->Position();
    valueLabel->SetCaption(QString::number(position));
    const auto alone = [&](TChannel c) { return c == channel ? position : 0; };
    shape->SetBrushColor(ComposeColor(alone(TChannel::Red), alone(TChannel::Green),
                                      alone(TChannel::Blue), SpinEditHighByte->Value()));
}

void TFormRGB::UpdateRed()
{
    UpdateChannel(TChannel::Red, TrackBarRed, LabelRedValue, ShapeRed);
}

void TFormRGB::UpdateGreen()
{
    UpdateChannel(TChannel::Green, TrackBarGreen, LabelGreenValue, ShapeGreen);
}

void TFormRGB::UpdateBlue()
{
    UpdateChannel(TChannel::Blue, TrackBarBlue, LabelBlueValue, ShapeBlue);
}

void TFormRGB::UpdateComposite()
{
    const TColor value = ComposeColor(TrackBarRed->Position(), TrackBarGreen->Position(),
                                      TrackBarBlue->Position(), SpinEditHighByte->Value());
    ShapeRGB->SetBrushColor(value);
    LabelColorName->SetCaption(QString::fromStdString(ColorToText(ShapeRGB->BrushColor())));
}

// The handlers. A failing step ends the handler; what came before stays.

void TFormRGB::TrackBarRedChange(QObject * /*Sender*/)
{
    UpdateRed();
    UpdateComposite();
    ComboBoxNonDither->SetItemIndex(-1);
}

void TFormRGB::TrackBarGreenChange(QObject * /*Sender*/)
{
    UpdateGreen();
    UpdateComposite();
    ComboBoxNonDither->SetItemIndex(-1);
}

void TFormRGB::TrackBarBlueChange(QObject * /*Sender*/)
{
    UpdateBlue();
    UpdateComposite();
    ComboBoxNonDither->SetItemIndex(-1);
}

void TFormRGB::SpinEditHighByteChange(QObject * /*Sender*/)
{
    UpdateRed();
    UpdateGreen();
    UpdateBlue();
    UpdateComposite();
}

// Puts the picked colour into the composite swatch exactly (without the high byte) and
// moves the sliders to its bytes; the channel swatches take the high byte as usual.
void TFormRGB::ComboBoxNonDitherChange(QObject * /*Sender*/)
{
    const int index = ComboBoxNonDither->ItemIndex();
    if (index < 0)
        return;
    Checked::InRange(index, 0, static_cast<int>(NonDitheredColors.size()) - 1);
    ShapeRGB->SetBrushColor(NonDitheredColors[static_cast<std::size_t>(index)]);
    LabelColorName->SetCaption(QString::fromStdString(ColorToText(ShapeRGB->BrushColor())));
    TrackBarRed->SetPosition(RedOf(ShapeRGB->BrushColor()));
    TrackBarGreen->SetPosition(GreenOf(ShapeRGB->BrushColor()));
    TrackBarBlue->SetPosition(BlueOf(ShapeRGB->BrushColor()));
    UpdateRed();
    UpdateGreen();
    UpdateBlue();
}
