#include "framework/xml/XmlValue.h"

#include <gtest/gtest.h>

#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace {

using framework::TXmlValue;

TEST(XmlValue, ConvertsLikeAVariant) {
    rtl::ScopedFormatSettings settings(vxtest::BrazilianSettings());
    EXPECT_EQ("", TXmlValue().AsString());
    EXPECT_EQ("-12", TXmlValue(-12).AsString());
    EXPECT_EQ("2,5", TXmlValue(2.5).AsString());
    EXPECT_EQ(3550308, TXmlValue(" 3550308 ").AsInteger());
    EXPECT_EQ(2, TXmlValue(2.5).AsInteger());  // ties to even
    EXPECT_EQ(4, TXmlValue(3.5).AsInteger());
    EXPECT_DOUBLE_EQ(12.5, TXmlValue("12,5").AsFloat());
    EXPECT_DOUBLE_EQ(7, TXmlValue(7).AsFloat());
    const rtl::TDateTime christmas = rtl::EncodeDate(2020, 12, 25) + rtl::EncodeTime(10, 0, 0);
    EXPECT_DOUBLE_EQ(christmas, TXmlValue::FromDateTime(christmas).AsDateTime());
    EXPECT_EQ(TXmlValue::TType::vtDateTime, TXmlValue::FromDateTime(christmas).Type());
    EXPECT_EQ("25/12/2020 10:00:00", TXmlValue::FromDateTime(christmas).AsString());
    EXPECT_DOUBLE_EQ(christmas, TXmlValue("25/12/2020 10:00").AsDateTime());
    // A date before 1899-12-30 keeps its day: its time counts away from zero.
    EXPECT_DOUBLE_EQ(rtl::EncodeDateTime(1899, 12, 28, 12, 0, 0), TXmlValue("28/12/1899 12:00").AsDateTime());
}

TEST(XmlValue, ConversionsThatCannotBeMadeRaise) {
    EXPECT_THROW(TXmlValue("").AsInteger(), rtl::EVariantTypeCastError);
    EXPECT_THROW(TXmlValue("12a").AsInteger(), rtl::EVariantTypeCastError);
    EXPECT_THROW(TXmlValue(3e9).AsInteger(), rtl::EVariantTypeCastError);
    EXPECT_THROW(TXmlValue("x").AsFloat(), rtl::EVariantTypeCastError);
    EXPECT_THROW(TXmlValue("x").AsDateTime(), rtl::EConvertError);
    EXPECT_THROW(TXmlValue("32/12/2020").AsDateTime(), rtl::EConvertError);
}

TEST(XmlValue, TextToIntegerFailsWithTheRunTimeVariantMessage) {
    std::string expected;
    try {
        rtl::VarToInt("12a");
    } catch (const rtl::EVariantTypeCastError& e) {
        expected = e.Message();
    }
    ASSERT_FALSE(expected.empty());
    for (const char* text : {"12a", "", "99999999999"}) {
        try {
            TXmlValue(text).AsInteger();
            ADD_FAILURE() << "no exception for '" << text << "'";
        } catch (const rtl::EVariantTypeCastError& e) {
            EXPECT_EQ(expected, e.Message()) << text;
        }
    }
}

}  // namespace
