#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "rtl/Currency.h"
#include "rtl/Exceptions.h"

namespace {

using rtl::Currency;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The hard cases of the conversion from double: exact binary ties of the
// product (j / 32 * 10000 = 312.5 j) go to even, doubles just off a tie go
// their own way, the ends of the range and what lies beyond. bench/ compares
// millions of doubles against the extended-precision conversion.
TEST(Currency, FromDoubleRoundsToTheNearestTenThousandthTiesToEven) {
    const struct {
        double in;
        std::int64_t raw;
    } cases[] = {
        {1 / 32.0, 312},     {3 / 32.0, 938},      {-1 / 32.0, -312},   {5 / 64.0, 781},
        {1.03125, 10312},    {1.09375, 10938},     {-1.03125, -10312},  {0.0, 0},
        {-0.0, 0},           {5e-324, 0},          {-5e-324, 0},        {0.00004, 0},
        {0.00005, 1},        {-0.00005, -1},       {0.00015, 1},        {0.00025, 3},
        {1.23456, 12346},    {1.23454, 12345},     {-1.23456, -12346},  {1234.5, 12345000},
        {0.1, 1000},         {-2.5, -25000},       {1234.56789, 12345679},
        {922337203685477.0, 9223372036854770000},
        {922337203685477.5, 9223372036854775000},  // the largest double in range
        {-922337203685477.5, -9223372036854775000},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.in).Raw(), c.raw) << c.in;
    // Beyond the range an amount can hold: an error, never a wrapped amount.
    for (double bad : {922337203685477.625, -922337203685477.625, 1e16, -1e16, 1e300,
                       1.7976931348623157e308, kInf, -kInf, std::nan("")})
        EXPECT_THROW(Currency::FromDouble(bad), rtl::EConvertError) << bad;
}

TEST(Currency, ArithmeticRoundsToFourPlacesAndRaisesBeyondTheRange) {
    const auto a = Currency::FromDouble(1.5), b = Currency::FromRaw(1);
    EXPECT_EQ((a * b).Raw(), 2);                          // 0.00015 -> 0.0002
    EXPECT_EQ((Currency::FromDouble(2.5) * b).Raw(), 2);  // 0.00025 -> 0.0002
    EXPECT_EQ((Currency::FromDouble(-2.5) * b).Raw(), -2);
    EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
    EXPECT_EQ((a + b).Raw(), 15001);
    EXPECT_EQ((a - b).Raw(), 14999);
    EXPECT_LT(b, a);
    EXPECT_THROW(a / Currency(), rtl::Exception);

    const Currency max = Currency::FromRaw(INT64_MAX), min = Currency::FromRaw(INT64_MIN);
    EXPECT_EQ((max + Currency::FromRaw(-1)).Raw(), INT64_MAX - 1);
    EXPECT_EQ((min - Currency::FromRaw(-1)).Raw(), INT64_MIN + 1);
    // A sum, difference, product or quotient the range cannot hold raises
    // instead of wrapping around to an amount of the other sign.
    const Currency big = Currency::FromDouble(900000000000000.0);
    EXPECT_THROW(big + big, rtl::EConvertError);
    EXPECT_THROW(-big - big, rtl::EConvertError);
    EXPECT_THROW(max + b, rtl::EConvertError);
    EXPECT_THROW(min - b, rtl::EConvertError);
    EXPECT_THROW(-min, rtl::EConvertError);
    EXPECT_THROW(big * Currency(2), rtl::EConvertError);
    EXPECT_THROW(big / Currency::FromDouble(0.5), rtl::EConvertError);
    Currency sum = big;
    EXPECT_THROW(sum += big, rtl::EConvertError);
    EXPECT_EQ(sum, big);
    EXPECT_THROW(sum -= -big, rtl::EConvertError);
    EXPECT_EQ(sum, big);
}

}  // namespace
