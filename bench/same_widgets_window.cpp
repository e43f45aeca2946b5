// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit's floor for the main window: the same Qt widgets at the same places, in the
// same fonts, with the same texts, and no logic at all. An editable combo box of 20 items,
// a spin box, four group boxes with bold 16-pixel captions, three sliders with ticks, four
// framed swatches, the labels and a 20-line text box, in a window of the main window's
// size. Plain Qt as anyone would write it: nothing of the program is linked, the layout is
// copied here as literal figures. It quits on its first paint like the program's start-up
// benchmark (QuitOnFirstPaint.cpp).

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>

namespace {

QFont WindowFont(int pixelHeight, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A one-pixel black frame around a solid fill.
class Swatch : public QWidget
{
public:
    Swatch(QColor colour, QWidget *parent) : QWidget(parent), mColour(colour)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.fillRect(rect().adjusted(1, 1, -1, -1), mColour);
    }

private:
    QColor mColour;
};

// A label as wide as its text, from its left edge (the layout's widths are those of its
// own face), or of the size given.
QLabel *Label(const char *text, QRect place, QWidget *parent, int fontHeight = 0,
              bool fitText = true)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    if (fontHeight > 0)
        label->setFont(WindowFont(fontHeight));
    label->setGeometry(place);
    if (fitText)
        label->adjustSize();
    return label;
}

// A colour's group: the caption, the slider, its value and its swatch.
QGroupBox *Group(const char *caption, int top, QColor colour, QWidget *parent, bool slider = true)
{
    auto *group = new QGroupBox(QString::fromLatin1(caption), parent);
    group->setGeometry(11, top, 417, 90);
    group->setFont(WindowFont(16, true));
    auto *swatch = new Swatch(colour, group);
    swatch->setGeometry(324, 15, 70, 70);
    if (slider) {
        auto *value = Label("255", {279, 51, 33, 20}, group, 16, false);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto *bar = new QSlider(Qt::Horizontal, group);
        bar->setGeometry(12, 30, 256, 45);
        bar->setRange(0, 255);
        bar->setPageStep(2);
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setTickInterval(64);
        bar->setValue(255);
    } else {
        Label("White", {45, 44, 41, 20}, group, 16);
    }
    return group;
}

const char *const ListItems[] = {
    "Black",        "Maroon",      "Dark Green", "Dark Yellow", "Navy",
    "Dark Magenta", "Dark Cyan",   "Light Gray", "Money Green", "Sky Blue",
    "Cream",        "Medium Gray", "Dark Gray",  "Red",         "Green",
    "Yellow",       "Blue",        "Magenta",    "Cyan",        "White",
};

const char *const ReportLines[] = {
    "True Color Device; Color Depth = 16777216 Colors; Pixels:  1024 x 768",
    "Actual Color Resolution = 24",
    "Reserved Entries in Palette = 0",
    "Physical Size of Palette = 0",
    "Yes:  Can do standard BLT",
    "No:   Device requires banding support",
    "No:   Device requires scaling support",
    "Yes:  Device can support >64K bitmap",
    "Yes:  has 2.0 output calls",
    "No:   GDI20_STATE",
    "No:   SAVEBITMAP",
    "Yes:  supports DIB to memory",
    "No:   supports a palette",
    "Yes:  supports DIBitsToDevice",
    "Yes:  supports >64K fonts",
    "Yes:  supports StretchBlt",
    "Yes:  supports FloodFill",
    "Yes:  supports StretchDIBits",
    "No:   OP_DX_OUTPUT",
    "No:   DEVBITS",
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Same widgets"));
    window.setFont(WindowFont(11));
    window.setFixedSize(436, 498);

    Label("Non-Dithered Colors", {3, 7, 95, 13}, &window);
    Label("Device Capabilities", {11, 416, 90, 13}, &window);
    Label("High Byte", {307, 7, 46, 13}, &window);
    Group("Red", 34, Qt::red, &window);
    Group("Blue", 214, Qt::blue, &window);
    Group("Green", 124, Qt::green, &window);
    Group("RGB Composite", 314, Qt::white, &window, false);

    auto *list = new QComboBox(&window);
    list->setGeometry(107, 4, 185, 21);
    list->setEditable(true);
    for (const char *item : ListItems)
        list->addItem(QString::fromLatin1(item));
    list->setCurrentIndex(-1);
    list->setMaxVisibleItems(8);

    auto *text = new QPlainTextEdit(&window);
    text->setGeometry(11, 431, 417, 58);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList lines;
    for (const char *line : ReportLines)
        lines.append(QString::fromLatin1(line));
    text->setPlainText(lines.join(u'\n') + u'\n');

    auto *spin = new QSpinBox(&window);
    spin->setGeometry(360, 4, 41, 22);
    spin->setRange(0, 2);
    spin->setValue(0);

    window.show();
    return QApplication::exec();
}
