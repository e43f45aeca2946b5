// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The colour model: composition, channel extraction, names, the non-dithered table and
// how the display reads a value.

#include "Color.h"
#include "ColorNames.h"
#include "DisplayReading.h"
#include "Exceptions.h"
#include "NonDithered.h"

#include "../support/ColourNames.h"
#include "../support/ListItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>

namespace {

// Runs f and returns the message of the ERangeError it raises ("" when it raises none).
template<class F> std::string RangeErrorOf(F &&f)
{
    try {
        f();
    } catch (const ERangeError &e) {
        return e.Message();
    }
    return "";
}

struct HighByteCase
{
    std::int32_t highByte;
    bool composes;
    std::uint32_t expected; // for red = green = blue = 255
};

const HighByteCase HighByteCases[] = {
    {0, true, 0x00FFFFFF},    {1, true, 0x01FFFFFF},
    {2, true, 0x02FFFFFF},    {5, true, 0x05FFFFFF},
    {31, true, 0x1FFFFFFF},   {127, true, 0x7FFFFFFF},
    {128, false, 0},          {255, false, 0},
    {256, true, 0x00FFFFFF},  {383, true, 0x7FFFFFFF},
    {384, false, 0},          {-1, false, 0},
    {-128, false, 0},         {-129, true, 0x7FFFFFFF},
    {-256, true, 0x00FFFFFF}, {INT32_MIN, true, 0x00FFFFFF},
    {INT32_MAX, false, 0},
};

} // namespace

TEST(ComposeColor, HighByteTable)
{
    for (const HighByteCase &c : HighByteCases) {
        SCOPED_TRACE("high byte " + std::to_string(c.highByte));
        if (c.composes)
            EXPECT_EQ(static_cast<std::uint32_t>(ComposeColor(255, 255, 255, c.highByte)),
                      c.expected);
        else
            EXPECT_EQ(RangeErrorOf([&] { ComposeColor(255, 255, 255, c.highByte); }),
                      "Range check error");
    }
}

TEST(ComposeColor, NamedCases)
{
    EXPECT_EQ(ComposeColor(255, 0, 0, 0), 255);
    EXPECT_EQ(ComposeColor(0, 255, 0, 0), 65280);
    EXPECT_EQ(ComposeColor(0, 0, 255, 0), 16711680);
    EXPECT_EQ(ComposeColor(255, 255, 255, 0), 16777215);
    EXPECT_EQ(ComposeColor(86, 52, 18, 2), 34747478);
    EXPECT_EQ(ComposeColor(86, 52, 18, 2), 0x02123456);
    EXPECT_EQ(ComposeColor(0, 0, 0, 127), 0x7F000000);
    EXPECT_EQ(ComposeColor(255, 255, 255, 31), 0x1FFFFFFF);
    EXPECT_EQ(ColorToText(ComposeColor(255, 255, 255, 31)), "clNone");
}

TEST(ComposeColor, ChannelOutOfRangeIsARangeError)
{
    for (const int bad : {-1, 256, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE("channel " + std::to_string(bad));
        EXPECT_EQ(RangeErrorOf([&] { ComposeColor(bad, 0, 0, 0); }), "Range check error");
        EXPECT_EQ(RangeErrorOf([&] { ComposeColor(0, bad, 0, 0); }), "Range check error");
        EXPECT_EQ(RangeErrorOf([&] { ComposeColor(0, 0, bad, 0); }), "Range check error");
    }
    EXPECT_EQ(RangeErrorOf([] { ComposeColor(0, 0, 0, 128); }), "Range check error");
}

TEST(ChannelOf, BytesOfAValue)
{
    const TColor c = 0x02123456;
    EXPECT_EQ(RedOf(c), 86);
    EXPECT_EQ(GreenOf(c), 52);
    EXPECT_EQ(BlueOf(c), 18);
    EXPECT_EQ(RedOf(0x7FFFFFFF), 255);
}

TEST(ChannelOf, NegativeValueIsARangeError)
{
    const auto buttonFace = static_cast<TColor>(0x8000000Fu);
    EXPECT_EQ(RangeErrorOf([&] { RedOf(buttonFace); }), "Range check error");
    EXPECT_EQ(RangeErrorOf([&] { GreenOf(buttonFace); }), "Range check error");
    EXPECT_EQ(RangeErrorOf([&] { BlueOf(-1); }), "Range check error");
}

// Every RGB value, for high bytes of each kind and for inputs whose upper bits are lost.
TEST(ChannelOf, RoundTripOverEveryRgbValue)
{
    for (const std::int32_t highByte : {0, 1, 2, 127, -129}) {
        SCOPED_TRACE("high byte " + std::to_string(highByte));
        int failures = 0;
        for (int rgb = 0; rgb < (1 << 24) && failures < 5; ++rgb) {
            const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb >> 16;
            const TColor c = ComposeColor(r, g, b, highByte);
            if (RedOf(c) != r || GreenOf(c) != g || BlueOf(c) != b ||
                (static_cast<std::uint32_t>(c) >> 24) !=
                    (static_cast<std::uint32_t>(highByte) & 0xFF)) {
                ADD_FAILURE() << "rgb " << rgb;
                ++failures;
            }
        }
    }
}

TEST(ColorToText, CaseTable)
{
    const struct
    {
        std::uint32_t value;
        const char *text;
    } cases[] = {
        {0x00FFFFFF, "clWhite"},   {0x00000000, "clBlack"},   {0x0000FF00, "clLime"},
        {0x00008000, "clGreen"},   {0x000080FF, "$000080FF"}, {0x00C0DCC0, "$00C0DCC0"},
        {0x00ABCDEF, "$00ABCDEF"}, {0x0000000A, "$0000000A"}, {0x01FFFFFF, "$01FFFFFF"},
        {0x0100FF00, "$0100FF00"}, {0x02000000, "$02000000"}, {0x1FFFFFFF, "clNone"},
        {0x7FFFFFFF, "$7FFFFFFF"}, {0x80000005, "clWindow"},  {0x80000000, "clScrollBar"},
        {0x80000018, "clInfoBk"},  {0x80000019, "$80000019"}, {0xFFFFFFFF, "$FFFFFFFF"},
        {0x00FF00FF, "clFuchsia"}, {0x00FFFF00, "clAqua"},    {0x00800080, "clPurple"},
        {0x00808000, "clTeal"},    {0x00008080, "clOlive"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorToText(static_cast<TColor>(c.value)), c.text);
    }
}

TEST(ColorToText, EveryIdentifierInLookUpOrder)
{
    ASSERT_EQ(ColorIdentTable.size(), ExpectedColourNames.size());
    for (std::size_t row = 0; row < ExpectedColourNames.size(); ++row) {
        const TExpectedColourName &expected = ExpectedColourNames[row];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(static_cast<std::uint32_t>(ColorIdentTable[row].Value), expected.value);
        EXPECT_EQ(ColorIdentTable[row].Name, expected.name);
        EXPECT_EQ(ColorToText(static_cast<TColor>(expected.value)), expected.name);
    }
}

TEST(NonDithered, EveryRowHasTopByteZeroAndIsDistinct)
{
    std::set<TColor> seen;
    for (std::size_t row = 0; row < NonDitheredColors.size(); ++row) {
        EXPECT_EQ(static_cast<std::uint32_t>(NonDitheredColors[row]) >> 24, 0u) << "row " << row;
        EXPECT_EQ(NonDitheredColors[row], NonDitheredTable[row].Value) << "row " << row;
        EXPECT_TRUE(seen.insert(NonDitheredColors[row]).second) << "row " << row;
    }
}

TEST(NonDithered, ItemTextsAndColoursInOrder)
{
    ASSERT_EQ(NonDitheredTable.size(), ExpectedListItems.size());
    for (std::size_t row = 0; row < NonDitheredTable.size(); ++row) {
        EXPECT_EQ(NonDitheredTable[row].ItemText, ExpectedListItems[row].text) << "row " << row;
        EXPECT_EQ(static_cast<std::uint32_t>(NonDitheredTable[row].Value),
                  ExpectedListItems[row].colour)
            << "row " << row;
    }
    // The channels read back from the values: Medium Gray is bluer than grey, Sky Blue
    // keeps its red in the lowest byte.
    EXPECT_EQ(RedOf(NonDitheredColors[11]), 160);
    EXPECT_EQ(GreenOf(NonDitheredColors[11]), 160);
    EXPECT_EQ(BlueOf(NonDitheredColors[11]), 164);
    EXPECT_EQ(RedOf(NonDitheredColors[9]), 166);
    EXPECT_EQ(GreenOf(NonDitheredColors[9]), 202);
    EXPECT_EQ(BlueOf(NonDitheredColors[9]), 240);
}

struct DisplayReadingCase
{
    const char *what;
    std::uint32_t value;
    bool paletteDisplay;
    TDisplayReading::TKind kind;
    std::uint32_t expected;
};

constexpr auto Solid = TDisplayReading::TKind::Solid;
constexpr auto System = TDisplayReading::TKind::SystemColor;
constexpr auto Dithered = TDisplayReading::TKind::Dithered;

const DisplayReadingCase DisplayReadingCases[] = {
    {"explicit RGB", 0x00123456, false, Solid, 0x00123456},
    {"explicit RGB on a palette display is dithered", 0x00123456, true, Dithered, 0x00123456},
    {"a static colour on a palette display stays solid", 0x00C0DCC0, true, Solid, 0x00C0DCC0},
    {"palette index 0 is black", 0x01000000, false, Solid, 0x00000000},
    {"palette index 9 is sky blue", 0x01000009, false, Solid, 0x00F0CAA6},
    {"palette index 13 is red", 0x0100000D, true, Solid, 0x000000FF},
    {"palette index 19 is white", 0x01000013, false, Solid, 0x00FFFFFF},
    {"the blue byte takes no part in the index", 0x01FF000D, false, Solid, 0x000000FF},
    {"an index past the palette is black", 0x01000014, false, Solid, 0x00000000},
    {"index 65535 is black", 0x01FFFFFF, true, Solid, 0x00000000},
    {"palette-relative RGB", 0x02123456, false, Solid, 0x00123456},
    {"palette-relative RGB on a palette display", 0x02F0C8A0, true, Solid, 0x00F0CAA6},
    {"palette-relative nearly green", 0x0200FF01, true, Solid, 0x0000FF00},
    {"high byte 3", 0x03123456, true, Solid, 0x00123456},
    {"high byte 127", 0x7F00FF00, false, Solid, 0x0000FF00},
    {"system colour button face", 0x8000000F, false, System, 15},
    {"a system colour reads the low byte only", 0xFFFFFF0F, true, System, 15},
    {"a system colour past the elements", 0x80000063, false, System, 0x63},
};

TEST(DisplayReading, HighByteRules)
{
    for (const DisplayReadingCase &c : DisplayReadingCases) {
        SCOPED_TRACE(c.what);
        const TDisplayReading reading =
            ReadDisplayColor(static_cast<TColor>(c.value), c.paletteDisplay);
        EXPECT_EQ(reading.Kind, c.kind);
        EXPECT_EQ(static_cast<std::uint32_t>(reading.Value), c.expected);
    }
}

TEST(DisplayReading, SolidColour)
{
    // Element e of this display shows grey e, with a high byte the painted colour drops.
    const auto elements = [](int element) -> TColor { return 0x7F000000 | (element * 0x010101); };
    const struct
    {
        std::uint32_t value;
        bool paletteDisplay;
        std::uint32_t painted;
    } cases[] = {
        {0x00123456, false, 0x00123456}, // explicit RGB
        {0x00123456, true, 0x00000080},  // dithered: the nearest static colour, maroon
        {0x0100000D, false, 0x000000FF}, // palette index 13, red
        {0x02F0C8A0, true, 0x00F0CAA6},  // palette-relative: sky blue
        {0x8000000F, false, 0x000F0F0F}, // button face, element 15
        {0xFFFFFF05, true, 0x00050505},  // the low byte names the element
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(static_cast<std::uint32_t>(
                      SolidColor(static_cast<TColor>(c.value), c.paletteDisplay, elements)),
                  c.painted);
    }
}

TEST(DisplayReading, NearestStaticColour)
{
    const struct
    {
        std::uint32_t rgb, nearest;
    } cases[] = {
        {0x00000000, 0x00000000}, // itself
        {0x00F0FBFF, 0x00F0FBFF}, // cream, itself
        {0x00F0C8A0, 0x00F0CAA6}, // sky blue
        {0x00010203, 0x00000000}, // black
        {0x00A0A0A0, 0x00A4A0A0}, // medium gray
        {0x00FE00FF, 0x00FF00FF}, // magenta
        {0x00404040, 0x00000000}, // as near to black as to dark gray: the first wins
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rgb);
        EXPECT_EQ(static_cast<std::uint32_t>(NearestStaticColor(static_cast<TColor>(c.rgb))),
                  c.nearest);
    }
    EXPECT_TRUE(IsStaticColor(0x00C0DCC0));
    EXPECT_FALSE(IsStaticColor(0x00C0DCC1));
}

TEST(DisplayReading, DitherThresholds)
{
    // Black, dark gray, medium gray: the thresholds spread 0x606060 from -64 to +56.
    const TColor k = 0x00000000, g = 0x00808080, m = 0x00A4A0A0;
    const TDitherPattern grey = {{{k, g, k, g}, {g, k, g, g}, {k, g, k, g}, {m, g, g, g}}};
    EXPECT_EQ(DitherPattern(0x00606060), grey);
    // Sky blue, medium gray and white for a light orange-grey.
    const TColor s = 0x00F0CAA6, w = 0x00FFFFFF;
    const TDitherPattern light = {{{m, s, m, s}, {w, s, w, s}, {s, w, m, s}, {w, s, w, s}}};
    EXPECT_EQ(DitherPattern(0x00FEDCBA), light);
}
