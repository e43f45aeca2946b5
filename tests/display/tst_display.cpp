// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The display report against a scripted device: the colour count, the palette test, the
// report's lines and order of work, and what an error leaves behind.

#include "DeviceQueries.h"
#include "DeviceReport.h"
#include "ExampleDisplays.h"
#include "Exceptions.h"
#include "ScriptedDevices.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TAnswers = TScriptedDevices::TAnswers;

// Writes the report with the window device reached the way the canvas reaches it; the
// lines go into lines, and each addition is also noted in the journal as "line".
void WriteReport(TScriptedDevices &devices, std::vector<std::string> &lines)
{
    WriteDeviceReport([] { return GetWindowDevice(1); },
                      [&](const std::string &line) {
                          lines.push_back(line);
                          devices.Journal().push_back("line");
                      });
}

std::vector<std::string> Report(TScriptedDevices &devices)
{
    std::vector<std::string> lines;
    WriteReport(devices, lines);
    return lines;
}

// Runs f and returns the message of the E it raises ("" when it raises none).
template<class E, class F> std::string MessageOf(F &&f)
{
    try {
        f();
    } catch (const E &e) {
        return e.Message();
    }
    return "";
}

const TAnswers Palette = {
    {BITSPIXEL, 8}, {PLANES, 1},       {HORZRES, 640},     {VERTRES, 480},
    {COLORRES, 18}, {NUMRESERVED, 20}, {SIZEPALETTE, 256}, {RASTERCAPS, RC_PALETTE},
};

} // namespace

TEST(GetColorCount, CountTable)
{
    const struct
    {
        std::int32_t bits, planes, count;
    } cases[] = {
        {1, 1, 2},          {1, 4, 16},
        {4, 1, 16},         {8, 1, 256},
        {15, 1, 32768},     {16, 1, 65536},
        {24, 1, 16777216},  {25, 1, 16777216}, // bits over 24 count as 24
        {32, 1, 16777216},  {0, 1, 1},
        {0, 7, 1},          {8, 0, 1},
        {32, 0, 1},         {15, 2, 1073741824},       // 2^30, the largest exact count
        {1, 31, INT32_MAX},                            // from 2^31 on, the largest count there is
        {16, 2, INT32_MAX}, {24, 89478485, INT32_MAX}, // product 2147483640, still in range
        {-1, 1, 0},                                    // a negative product counts no colours
        {8, -1, 0},         {INT32_MIN, 1, 0},         // the cap does not lift negative answers
    };
    for (const auto &c : cases) {
        TScriptedDevices devices({{BITSPIXEL, c.bits}, {PLANES, c.planes}}, {});
        EXPECT_EQ(GetColorCount(), c.count) << c.bits << " bits, " << c.planes << " planes";
        EXPECT_EQ(devices.Journal(),
                  (std::vector<std::string>{"GetDC", "screen 12", "screen 14", "ReleaseDC"}));
    }
}

TEST(GetColorCount, ProductOutOfRangeRaisesWithTheDeviceGivenBack)
{
    const struct
    {
        std::int32_t bits, planes;
    } cases[] = {
        {24, 89478486}, // 2147483664
        {INT32_MAX, INT32_MAX},
        {-2, INT32_MAX},
        {INT32_MIN, -1},
    };
    for (const auto &c : cases) {
        TScriptedDevices devices({{BITSPIXEL, c.bits}, {PLANES, c.planes}}, {});
        EXPECT_EQ(MessageOf<EIntOverflow>([] { GetColorCount(); }), "Integer overflow")
            << c.bits << " bits, " << c.planes << " planes";
        EXPECT_EQ(devices.ScreenObtains(), 1);
        EXPECT_EQ(devices.ScreenReleases(), 1);
    }
}

TEST(IsPaletteDevice, OnlyThePaletteBitCounts)
{
    const struct
    {
        std::int32_t caps;
        bool palette;
    } cases[] = {
        {RC_PALETTE, true}, {65279, false}, {0, false},
        {65535, true},      {-1, true},     {~RC_PALETTE, false},
    };
    for (const auto &c : cases) {
        TScriptedDevices devices({{RASTERCAPS, c.caps}}, {{RASTERCAPS, RC_PALETTE}});
        EXPECT_EQ(IsPaletteDevice(), c.palette) << c.caps;
        EXPECT_EQ(devices.Journal(), (std::vector<std::string>{"GetDC", "screen 38", "ReleaseDC"}));
    }
}

TEST(DeviceReport, TrueColourDisplay)
{
    TScriptedDevices devices(TrueColour, TrueColour);
    EXPECT_EQ(Report(devices), TrueColourReport);
}

TEST(DeviceReport, PaletteDisplay)
{
    TScriptedDevices devices(Palette, Palette);
    const std::vector<std::string> lines = Report(devices);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Palette Device; Color Depth = 256 Colors; Pixels:  640 x 480");
    EXPECT_EQ(lines[1], "Actual Color Resolution = 18");
    EXPECT_EQ(lines[2], "Reserved Entries in Palette = 20");
    EXPECT_EQ(lines[3], "Physical Size of Palette = 256");
    EXPECT_EQ(lines[12], "Yes:  supports a palette");
}

TEST(DeviceReport, OrderOfWork)
{
    TScriptedDevices devices(TrueColour, TrueColour);
    Report(devices);

    std::vector<std::string> expected = {
        "GetDC",         "screen 38",     "ReleaseDC",                  // IsPaletteDevice
        "GetDC",         "screen 12",     "screen 14",     "ReleaseDC", // GetColorCount
        "window device", "window 8",      "window device", "window 10",     "line",
        "window device", "window 108",    "line",          "window device", "window 106",
        "line",          "window device", "window 104",    "line",
    };
    for (int row = 0; row < 16; ++row)
        expected.insert(expected.end(), {"window device", "window 38", "line"});
    EXPECT_EQ(devices.Journal(), expected);
}

// The capability lines' texts, from the lowest bit up.
constexpr const char *Descriptions[] = {
    "Can do standard BLT",
    "Device requires banding support",
    "Device requires scaling support",
    "Device can support >64K bitmap",
    "has 2.0 output calls",
    "GDI20_STATE",
    "SAVEBITMAP",
    "supports DIB to memory",
    "supports a palette",
    "supports DIBitsToDevice",
    "supports >64K fonts",
    "supports StretchBlt",
    "supports FloodFill",
    "supports StretchDIBits",
    "OP_DX_OUTPUT",
    "DEVBITS",
};

TEST(DeviceReport, CapabilityLinesShowTheSixteenLowBitsOnly)
{
    const struct
    {
        std::int32_t caps;
        const char *prefix; // of every capability line
    } cases[] = {
        {0, "No:   "},
        {65535, "Yes:  "},
        {-65536, "No:   "}, // only bits above 32768
        {-1, "Yes:  "},
    };
    for (const auto &c : cases) {
        TScriptedDevices devices({}, {{RASTERCAPS, c.caps}});
        const std::vector<std::string> lines = Report(devices);
        ASSERT_EQ(lines.size(), 20u);
        for (std::size_t row = 0; row < std::size(Descriptions); ++row)
            EXPECT_EQ(lines[row + 4], c.prefix + std::string(Descriptions[row])) << c.caps;
    }
}

TEST(DeviceReport, KindAndPaletteLineAskDifferentDevices)
{
    {
        TScriptedDevices devices({{RASTERCAPS, RC_PALETTE}}, {{RASTERCAPS, 0}});
        const std::vector<std::string> lines = Report(devices);
        EXPECT_EQ(lines[0].rfind("Palette Device;", 0), 0u);
        EXPECT_EQ(lines[12], "No:   supports a palette");
    }
    {
        TScriptedDevices devices({{RASTERCAPS, 0}}, {{RASTERCAPS, RC_PALETTE}});
        const std::vector<std::string> lines = Report(devices);
        EXPECT_EQ(lines[0].rfind("True Color Device;", 0), 0u);
        EXPECT_EQ(lines[12], "Yes:  supports a palette");
    }
}

TEST(DeviceReport, NegativeAnswersKeepTheirSign)
{
    TScriptedDevices devices({{BITSPIXEL, -1}, {PLANES, 1}}, {{HORZRES, INT32_MIN},
                                                              {VERTRES, -1},
                                                              {COLORRES, -24},
                                                              {NUMRESERVED, -1},
                                                              {SIZEPALETTE, INT32_MIN}});
    const std::vector<std::string> lines = Report(devices);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "True Color Device; Color Depth = 0 Colors; Pixels:  -2147483648 x -1");
    EXPECT_EQ(lines[1], "Actual Color Resolution = -24");
    EXPECT_EQ(lines[2], "Reserved Entries in Palette = -1");
    EXPECT_EQ(lines[3], "Physical Size of Palette = -2147483648");
}

TEST(DeviceReport, ColorCountOverflowWritesNothing)
{
    TScriptedDevices devices({{BITSPIXEL, 24}, {PLANES, INT32_MAX}}, TrueColour);
    std::vector<std::string> lines;
    EXPECT_EQ(MessageOf<EIntOverflow>([&] { WriteReport(devices, lines); }), "Integer overflow");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(devices.ScreenObtains(), 2);
    EXPECT_EQ(devices.ScreenReleases(), 2);
    EXPECT_EQ(devices.WindowObtains(), 0);
}

TEST(DeviceReport, WindowDeviceFailureKeepsTheLinesWritten)
{
    const struct
    {
        int failFrom;     // the window-device obtain that fails first
        std::size_t kept; // lines written before it
    } cases[] = {
        {1, 0},   // HORZRES
        {2, 0},   // VERTRES
        {3, 1},   // COLORRES, after the summary line
        {6, 4},   // the first capability
        {21, 19}, // the last capability
    };
    for (const auto &c : cases) {
        TScriptedDevices devices(TrueColour, TrueColour);
        devices.FailWindowDeviceFrom(c.failFrom);
        std::vector<std::string> lines;
        EXPECT_EQ(MessageOf<EOutOfResources>([&] { WriteReport(devices, lines); }),
                  "Error creating window device context")
            << "failing from obtain " << c.failFrom;
        EXPECT_EQ(lines.size(), c.kept) << "failing from obtain " << c.failFrom;
        EXPECT_EQ(devices.WindowObtains(), c.failFrom);
        EXPECT_EQ(devices.ScreenReleases(), devices.ScreenObtains());
    }
    TScriptedDevices devices(TrueColour, TrueColour);
    devices.FailWindowDeviceFrom(3);
    std::vector<std::string> lines;
    EXPECT_THROW(WriteReport(devices, lines), EOutOfResources);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "True Color Device; Color Depth = 16777216 Colors; Pixels:  1024 x 768"}));
}
