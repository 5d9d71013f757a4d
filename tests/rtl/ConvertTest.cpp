/*
 * Checks rtl's conversions from text to integers, floats, variant integers and times, and the
 * day-count dates where day 0 is 1899-12-30 and the fraction is the time of day. Tests that depend
 * on the decimal separator set it with a ScopedFormatSettings object held for the test's scope. A
 * failed conversion is expected to raise EConvertError, except VarToInt, which raises
 * EVariantTypeCastError. The float test compares 20000 drawn texts bit for bit with what strtod
 * gives for the same digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <limits>
#include <vector>

#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace {

// Leading spaces and a sign are accepted but trailing spaces are not. "$1F" and "0x10" are read as
// hexadecimal (31 and 16). The 32-bit bounds are exact: 2147483647 and -2147483648 pass, while
// 2147483648 fails even though a 64-bit value could hold it.
TEST(Convert, StrictIntegers) {
    // value is 64-bit so that the row for -2147483648 can be written without overflowing an int
    // literal.
    struct Case { const char* text; bool ok; std::int64_t value; };
    const Case cases[] = {
        {"42", true, 42},      {"  -7", true, -7},   {"+3", true, 3},   {"007", true, 7},
        {"$1F", true, 31},     {"0x10", true, 16},   {"", false, 0},     {"12 ", false, 0},
        {"1.5", false, 0},     {"abc", false, 0},    {"-", false, 0},
        {"2147483647", true, 2147483647},            {"2147483648", false, 0},
        {"-2147483648", true, -2147483648LL},
    };
    // Each row goes through all three entry points: the Try form returns a bool, StrToInt raises,
    // and StrToIntDef returns the default. No failing row could yield -1 by accident.
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(rtl::TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(rtl::StrToInt(c.text), c.value);
        } else {
            EXPECT_THROW(rtl::StrToInt(c.text), rtl::EConvertError) << c.text;
            EXPECT_EQ(rtl::StrToIntDef(c.text, -1), -1);
        }
    }
    // StrToInt64 has the same boundary one step above INT64_MAX.
    EXPECT_EQ(rtl::StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_THROW(rtl::StrToInt64("9223372036854775808"), rtl::EConvertError);
}

// Under the Brazilian settings only ',' separates decimals. "12.5" fails, and "1.234,5" shows that
// thousand separators are not accepted on input. An exponent needs a digit on both sides of the
// 'e'.
TEST(Convert, FloatsFollowTheLocaleDecimalSeparator) {
    rtl::ScopedFormatSettings br(vxtest::BrazilianSettings());
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(" -1,5e3 "), -1500.0);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(",5"), 0.5);
    for (const char* bad : {"12.5", "1.234,5", "", "e3", "1e", "abc"})
        EXPECT_THROW(rtl::StrToFloat(bad), rtl::EConvertError) << bad;
    EXPECT_DOUBLE_EQ(rtl::StrToFloatDef("x", 3.0), 3.0);
    // The nested scope switches to settings that use '.', so the comma that was accepted above is
    // now rejected.
    rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("12.5"), 12.5);
    EXPECT_THROW(rtl::StrToFloat("12,5"), rtl::EConvertError);
}

// Every decimal text converts to the double that strtod gives, bit for bit:
// short ones take a quicker road than long ones or those with an exponent.
TEST(Convert, FloatsAreTheCorrectlyRoundedValue) {
    // text uses the Brazilian ',' while c holds the same characters with '.' for strtod, so both
    // sides read the same number.
    rtl::ScopedFormatSettings br(vxtest::BrazilianSettings());
    // The seed is a constant, so every run checks the same texts.
    vxtest::TSeededDraw next(99);
    for (int round = 0; round < 20000; ++round) {
        std::string text = next(4) == 0 ? "-" : next(5) == 0 ? "+" : "";
        std::string digits;
        const std::uint32_t intDigits = next(19), fracDigits = next(19);
        // Sometimes the first integer digit is forced to 0, so leading zeros are covered too.
        for (std::uint32_t k = 0; k < intDigits; ++k) digits += static_cast<char>('0' + (k == 0 && next(3) == 0 ? 0 : next(10)));
        std::string c = text + digits;
        text += digits;
        // The separator is sometimes written with no fraction digits, giving texts such as "12,"
        // or a bare ",".
        if (fracDigits > 0 || next(4) == 0) {
            text += ',';
            c += '.';
            for (std::uint32_t k = 0; k < fracDigits; ++k) {
                const char d = static_cast<char>('0' + next(10));
                text += d;
                c += d;
            }
        }
        if (next(6) == 0) {
            const std::string e = "e" + std::to_string(static_cast<int>(next(40)) - 20);
            text += e;
            c += e;
        }
        double value = 0;
        const bool ok = rtl::TryStrToFloat(text, value);
        // A text is valid exactly when it has at least one digit. A sign, a separator or an
        // exponent on its own must fail.
        const bool hasDigits = intDigits + fracDigits > 0;
        ASSERT_EQ(hasDigits, ok) << text;
        if (!ok) continue;
        const double expected = std::strtod(c.c_str(), nullptr);
        // memcmp compares the bit patterns. A last-bit rounding difference, or -0.0 against 0.0,
        // fails here, where EXPECT_DOUBLE_EQ would let it pass.
        ASSERT_EQ(0, std::memcmp(&expected, &value, sizeof value)) << text << " " << value << " " << expected;
    }
}

// Unlike StrToInt, spaces on both sides are allowed. Empty, blank or non-integer text raises the
// variant error type.
TEST(Convert, VariantIntegerRaisesItsOwnError) {
    EXPECT_EQ(rtl::VarToInt(" 4314902 "), 4314902);
    for (const char* bad : {"", "  ", "12a", "1.5"})
        EXPECT_THROW(rtl::VarToInt(bad), rtl::EVariantTypeCastError) << bad;
}

// Packing h, n and s into one number compares them at once: 13:45:10 gives 134510. "1:05 PM" is
// read on a 12-hour clock, so 1 becomes 13.
TEST(Convert, TimeInTheLocaleLayout) {
    rtl::ScopedFormatSettings br(vxtest::BrazilianSettings());
    int h, n, s, ms;
    rtl::DecodeTime(rtl::StrToTime("13:45:10"), h, n, s, ms);
    EXPECT_EQ(h * 10000 + n * 100 + s, 134510);
    rtl::DecodeTime(rtl::StrToTime("08:05"), h, n, s, ms);
    EXPECT_EQ(h * 100 + n, 805);
    rtl::DecodeTime(rtl::StrToTime("1:05 PM"), h, n, s, ms);
    EXPECT_EQ(h, 13);
    for (const char* bad : {"", "25:00", "12:61", "ab:cd", "12", "12:00 XM", "10:30:", "10:30:15,",
                            "10::30"})
        EXPECT_THROW(rtl::StrToTime(bad), rtl::EConvertError) << bad;
}

// 1900-01-01 is two days after day 0. Noon is 0.5, and 2000-02-29 at 06:00 is 36585 + 0.25.
TEST(DateTime, EncodesFromTheClassicEpoch) {
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(2018, 8, 1), 43313.0);
    EXPECT_DOUBLE_EQ(rtl::EncodeTime(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(rtl::EncodeDateTime(2000, 2, 29, 6, 0, 0), 36585.25);
    for (auto bad : {std::array{2018, 2, 29}, std::array{2018, 4, 31}, std::array{2018, 13, 1},
                     std::array{0, 1, 1}})
        EXPECT_THROW(rtl::EncodeDate(bad[0], bad[1], bad[2]), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(24, 0, 0), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(10, 60, 0), rtl::EConvertError);
}

// 0.99999999999 of a day is much less than half a millisecond short of midnight. So it rounds up,
// and the carry goes through the day, month and year: 2019-12-31 becomes 2020-01-01 00:00:00.
// DayOfWeek counts Sunday as 1 and Saturday as 7.
TEST(DateTime, DecodesAndRoundsToTheMillisecond) {
    int y, m, d, h, n, s, ms;
    rtl::DecodeDateTime(rtl::EncodeDateTime(2019, 11, 3, 23, 59, 58, 999), y, m, d, h, n, s, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, h, n, s, ms}), std::vector<int>({2019, 11, 3, 23, 59, 58, 999}));
    // 23:59:59.9999 rolls over to the next day as a whole.
    rtl::DecodeDateTime(rtl::EncodeDate(2019, 12, 31) + 0.99999999999, y, m, d, h, n, s, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, h, n, s}), std::vector<int>({2020, 1, 1, 0, 0, 0}));
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2026, 12, 12)), 7);  // a Saturday
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2026, 12, 13)), 1);
    EXPECT_DOUBLE_EQ(rtl::DateOf(rtl::EncodeDateTime(2020, 1, 1, 18, 0, 0)), rtl::EncodeDate(2020, 1, 1));
    EXPECT_DOUBLE_EQ(rtl::IncHour(rtl::EncodeDate(2020, 1, 1), -3), rtl::EncodeDateTime(2019, 12, 31, 21, 0, 0));
}

// The integer part picks the day and the fraction's size is the time whatever its sign. -1.25 is
// day -1 at 06:00. -0.25 is day 0 at 06:00, because its integer part is 0.
TEST(DateTime, DatesBeforeTheEpochAndOutsideTheRange) {
    int y, m, d, h, n, s, ms;
    // Before 1899-12-30 the days count towards zero and the fraction is the time.
    rtl::DecodeDateTime(-1.25, y, m, d, h, n, s, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, h, n}), std::vector<int>({1899, 12, 29, 6, 0}));
    rtl::DecodeDateTime(-0.25, y, m, d, h, n, s, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, h, n}), std::vector<int>({1899, 12, 30, 6, 0}));
    EXPECT_DOUBLE_EQ(rtl::EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25);
    EXPECT_DOUBLE_EQ(rtl::EncodeDateTime(1, 1, 1, 12, 0, 0), -693593.5);
    rtl::DecodeDate(rtl::EncodeDate(1, 1, 1), y, m, d);
    EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({1, 1, 1}));
    rtl::DecodeDate(rtl::EncodeDate(9999, 12, 31) + 0.5, y, m, d);
    EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({9999, 12, 31}));
    EXPECT_EQ(rtl::DayOfWeek(-1), 6);  // 1899-12-29, a Friday
    // No date of the years 1 to 9999: an error, not some arbitrary date.
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // -693594.0 lies before 0001-01-01, whose noon is -693593.5, and 2958466.0 lies past
    // 9999-12-31.
    for (double bad : {nan, inf, -inf, -693594.0, 2958466.0, 1e12, -1e300}) {
        EXPECT_THROW(rtl::DecodeDate(bad, y, m, d), rtl::EConvertError) << bad;
        EXPECT_THROW(rtl::DecodeTime(bad, h, n, s, ms), rtl::EConvertError) << bad;
        EXPECT_THROW(rtl::DateOf(bad), rtl::EConvertError) << bad;
    }
}

}  // namespace
