// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt-free core: error objects, checked arithmetic, the spin box's text reader, the
// device interface.

#include "CheckedMath.h"
#include "DeviceContext.h"
#include "Exceptions.h"
#include "SpinEditText.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

TEST(Exceptions, MessagesAndClassNames)
{
    EXPECT_EQ(ERangeError().Message(), "Range check error");
    EXPECT_EQ(EIntOverflow().Message(), "Integer overflow");
    EXPECT_EQ(EOutOfResources("Error creating window device context").Message(),
              "Error creating window device context");
    EXPECT_STREQ(ERangeError().ClassName(), "ERangeError");
    EXPECT_STREQ(EIntOverflow().ClassName(), "EIntOverflow");
    EXPECT_STREQ(EOutOfResources("x").ClassName(), "EOutOfResources");
    EXPECT_STREQ(EAbort().ClassName(), "EAbort");

    // Every kind is caught as an Exception.
    try {
        throw EIntOverflow();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Integer overflow");
    }
}

TEST(CheckedMath, RangeAndOverflow)
{
    EXPECT_EQ(Checked::InRange(0, 0, 255), 0);
    EXPECT_EQ(Checked::InRange(255, 0, 255), 255);
    EXPECT_THROW(Checked::InRange(256, 0, 255), ERangeError);
    EXPECT_THROW(Checked::InRange(-1, 0, 255), ERangeError);

    EXPECT_EQ(Checked::ToInt32(0x7FFFFFFFu), INT32_MAX);
    EXPECT_THROW(Checked::ToInt32(0x80000000u), ERangeError);

    EXPECT_EQ(Checked::AddU32(0xFFFFFFFEu, 1u), 0xFFFFFFFFu);
    EXPECT_THROW(Checked::AddU32(0xFFFFFFFFu, 1u), EIntOverflow);

    EXPECT_EQ(Checked::MulI32(65536, 32767), 2147418112);
    EXPECT_EQ(Checked::MulI32(-65536, 32768), INT32_MIN);
    EXPECT_THROW(Checked::MulI32(65536, 32768), EIntOverflow);
    EXPECT_THROW(Checked::MulI32(INT32_MIN, -1), EIntOverflow);
}

TEST(SpinEditText, ReadingTable)
{
    const struct
    {
        const char *text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"2", 2},
        {"128", 128},
        {"1280", 1280},
        {"300", 300},
        {"007", 7},
        {"+5", 5},
        {"-1", -1},
        {"-0", 0},
        {" 2", 2},
        {"   -12", -12},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"00000000002147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$80", 128},
        {"$7f", 127},
        {"x10", 16},
        {"X10", 16},
        {"0x7F", 127},
        {"0X7f", 127},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$000000000FF", 255},
        {"$100000000", std::nullopt},
        {" $10", 16},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"2 ", std::nullopt},
        {"1.", std::nullopt},
        {"1,5", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"-$10", std::nullopt},
        {"$-10", std::nullopt},
        {"$1G", std::nullopt},
        {"0x 1", std::nullopt},
        {"\t2", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(ParseSpinEditText(c.text), c.value);
    }
}

TEST(SpinEditText, UnreadableTextGivesMinValueAndNothingClamps)
{
    EXPECT_EQ(SpinEditTextValue("", 0), 0);
    EXPECT_EQ(SpinEditTextValue("junk", 7), 7);
    EXPECT_EQ(SpinEditTextValue("300", 0), 300);
    EXPECT_EQ(SpinEditTextValue("-5", 0), -5);
    // Embedded NUL is just another character that does not belong.
    EXPECT_EQ(SpinEditTextValue(std::string_view("1\0", 2), 0), 0);
}

// Every decimal text of a 32-bit value, sampled across the range, reads back as itself.
TEST(SpinEditText, DecimalAndHexRoundTrip)
{
    for (std::int64_t v = INT32_MIN; v <= INT32_MAX; v += 65521) {
        const auto value = static_cast<std::int32_t>(v);
        ASSERT_EQ(ParseSpinEditText(std::to_string(value)), value);
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<std::uint32_t>(value));
        ASSERT_EQ(ParseSpinEditText(hex), value) << hex;
    }
}

namespace {

// One screen device that answers its index back; window devices only for window 7.
class TEchoDevices final : public TDeviceSource
{
public:
    HDC ObtainScreenDevice() override { return &mDevice; }
    void ReleaseScreenDevice(HDC) noexcept override {}
    HDC ObtainWindowDevice(TWindowId window) override { return window == 7 ? &mDevice : nullptr; }

private:
    class TEcho final : public TDeviceContext
    {
        std::int32_t Caps(int index) const override { return index; }
    };
    TEcho mDevice;
};

} // namespace

TEST(DeviceContext, SourcesAndTheBuiltInOne)
{
    // With no source installed there are no devices: a null screen device answering 0,
    // and no window device.
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
    ReleaseDC(nullptr, nullptr);
    EXPECT_THROW(GetWindowDevice(7), EOutOfResources);

    TEchoDevices echo;
    {
        const TDeviceSourceScope scope(echo);
        EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), COLORRES), COLORRES);
        EXPECT_EQ(GetDeviceCaps(GetWindowDevice(7), HORZRES), HORZRES);
        try {
            GetWindowDevice(8);
            ADD_FAILURE() << "window 8 has no device";
        } catch (const EOutOfResources &e) {
            EXPECT_EQ(e.Message(), "Error creating window device context");
        }
    }
    EXPECT_EQ(GetDC(nullptr), nullptr);
}
