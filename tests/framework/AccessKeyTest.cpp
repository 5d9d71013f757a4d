#include <gtest/gtest.h>

#include <set>

#include "framework/codes/AccessKey.h"
#include "rtl/Exceptions.h"

namespace framework {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

// Real keys whose fields are known: an NF-e of SP issued in August 2018 and a
// CT-e of RN issued in February 2021.
constexpr const char* kSpKey = "35180834128745000152550010000476121675985748";
constexpr const char* kRnCteKey = "24210231626841000132570010000007811746401259";

TEST(ZeroPadNumber, PadsAndKeepsTheRightmostCharacters) {
    const struct {
        std::int64_t number;
        int width;
        const char* expected;
    } cases[] = {
        {7, 3, "007"},       {123, 3, "123"},   {1000, 3, "000"}, {123456789, 8, "23456789"},
        {2018, 4, "2018"},   {0, 2, "00"},      {5, 0, ""},
        {12345678901234, 14, "12345678901234"}, {123456789012345, 14, "23456789012345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeroPadNumber(c.number, c.width), c.expected) << c.number << "/" << c.width;
}

TEST(IsValidYearMonth, Cases) {
    EXPECT_TRUE(IsValidYearMonth("1812"));
    EXPECT_TRUE(IsValidYearMonth("0001"));
    EXPECT_FALSE(IsValidYearMonth("1813"));
    EXPECT_FALSE(IsValidYearMonth("1800"));
    EXPECT_FALSE(IsValidYearMonth("181"));
    EXPECT_FALSE(IsValidYearMonth("18012"));
    EXPECT_FALSE(IsValidYearMonth("18a1"));
    EXPECT_FALSE(IsValidYearMonth("-801"));
    EXPECT_FALSE(IsValidYearMonth(""));
}

TEST(BuildAccessKey, MatchesKnownKeys) {
    std::string key;
    ASSERT_TRUE(BuildAccessKey(key, 35, 67598574, 55, 1, 47612, 1,
                               EncodeDateTime(2018, 8, 16, 11, 55, 31), "34.128.745/0001-52"));
    EXPECT_EQ(key, std::string("NFe") + kSpKey);

    ASSERT_TRUE(BuildAccessKey(key, 24, 74640125, 57, 1, 781, 1, EncodeDate(2021, 2, 10),
                               "31626841000132"));
    EXPECT_EQ(key, std::string("NFe") + kRnCteKey);
    EXPECT_EQ(CheckDigitFromKey(key), 9);
    EXPECT_EQ(NumericCodeFromKey(key, 3.0), 74640125);
}

TEST(BuildAccessKey, FieldsAreZeroPadded) {
    std::string key;
    ASSERT_TRUE(BuildAccessKey(key, 35, 23456789, 65, 1, 7, 9, EncodeDate(2009, 1, 31),
                               "123.456.789-09"));
    ASSERT_EQ(key.size(), 47u);
    EXPECT_EQ(key.substr(0, 3), "NFe");
    const std::string digits = key.substr(3);
    EXPECT_EQ(digits.substr(0, 2), "35");
    EXPECT_EQ(digits.substr(2, 4), "0901");
    EXPECT_EQ(digits.substr(6, 14), "12345678909000");  // CPF followed by three zeros
    EXPECT_EQ(digits.substr(20, 2), "65");
    EXPECT_EQ(digits.substr(22, 3), "001");
    EXPECT_EQ(digits.substr(25, 9), "000000007");
    EXPECT_EQ(digits.substr(34, 1), "9");
    EXPECT_EQ(digits.substr(35, 8), "23456789");
    int dv = -1;
    EXPECT_TRUE(ComputeAccessKeyCheckDigit(dv, digits.substr(0, 43)));
    EXPECT_EQ(digits.substr(43), std::to_string(dv));
}

// Each part of the key must lie in its place's range: a negative value or one
// with more digits than its place makes no key, whatever its width (model -155
// used to give the key of model 55, series 1000 the key of series 0).
TEST(BuildAccessKey, PartsOutsideTheirRangeMakeNoKey) {
    const auto date = EncodeDate(2018, 8, 16);
    const struct {
        const char* part;
        int cUF, code, model, series, number, tpEmis;
    } cases[] = {
        {"cUF -135", -135, 67598574, 55, 1, 47612, 1},
        {"cUF -1", -1, 67598574, 55, 1, 47612, 1},
        {"cUF 100", 100, 67598574, 55, 1, 47612, 1},
        {"model -155", 35, 67598574, -155, 1, 47612, 1},
        {"model 155", 35, 67598574, 155, 1, 47612, 1},
        {"series -1", 35, 67598574, 55, -1, 47612, 1},
        {"series -1234", 35, 67598574, 55, -1234, 47612, 1},
        {"series 1000", 35, 67598574, 55, 1000, 47612, 1},
        {"number -1234567890", 35, 67598574, 55, 1, -1234567890, 1},
        {"number 1000000000", 35, 67598574, 55, 1, 1000000000, 1},
        {"code -5", 35, -5, 55, 1, 47612, 1},
        {"code -123456789", 35, -123456789, 55, 1, 47612, 1},
        {"code 123456789", 35, 123456789, 55, 1, 47612, 1},
        {"tpEmis -1", 35, 67598574, 55, 1, 47612, -1},
        {"tpEmis 10", 35, 67598574, 55, 1, 47612, 10},
        // A derived code cannot be computed from a negative number.
        {"derived code of -5", 35, kNumericCodeDerived, 55, 1, -5, 1},
    };
    for (const auto& c : cases) {
        std::string key = "previous";
        EXPECT_FALSE(BuildAccessKey(key, c.cUF, c.code, c.model, c.series, c.number, c.tpEmis,
                                    date, "34128745000152"))
            << c.part << " gave " << key;
        EXPECT_EQ(key, "") << c.part;
        if (c.tpEmis != 1 || c.code == 123456789) continue;  // no such place in the first layout
        key = "previous";
        EXPECT_FALSE(BuildLegacyAccessKey(key, c.cUF, c.code, c.model, c.series, c.number, date,
                                          "34128745000152"))
            << c.part << " gave " << key;
        EXPECT_EQ(key, "") << c.part;
    }
    std::string key;
    // The first layout has no zero rule: -2 is an ordinary (negative) code;
    // its nine-digit place holds a code that the current layout refuses.
    EXPECT_FALSE(BuildLegacyAccessKey(key, 35, kNumericCodeZero, 55, 1, 47612, date, "34128745000152"));
    EXPECT_FALSE(BuildLegacyAccessKey(key, 35, 1000000000, 55, 1, 47612, date, "34128745000152"));
    EXPECT_TRUE(BuildLegacyAccessKey(key, 35, 999999999, 55, 1, 47612, date, "34128745000152"));
}

TEST(BuildAccessKey, NumericCodeModes) {
    const auto date = EncodeDate(2018, 8, 16);
    std::string key;

    ASSERT_TRUE(BuildAccessKey(key, 35, kNumericCodeZero, 55, 1, 47612, 1, date, "34128745000152"));
    EXPECT_EQ(key.substr(3 + 35, 8), "00000000");
    EXPECT_EQ(key, "NFe35180834128745000152550010000476121000000000");

    ASSERT_TRUE(BuildAccessKey(key, 35, kNumericCodeDerived, 55, 1, 47612, 1, date, "34128745000152"));
    EXPECT_EQ(NumericCodeFromKey(key, 4.0), 42210310);
    EXPECT_EQ(NumericCodeFromKey(key, 4.0), DeriveNumericCode(47612));

    std::set<int> drawn;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(BuildAccessKey(key, 35, kNumericCodeRandom, 55, 1, 47612, 1, date, "34128745000152"));
        const int code = NumericCodeFromKey(key, 4.0);
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 99999998);
        EXPECT_TRUE(IsValidAccessKey(key));
        drawn.insert(code);
    }
    EXPECT_GT(drawn.size(), 1u);
}

TEST(BuildLegacyAccessKey, NineDigitCodeWithoutEmissionType) {
    std::string key;
    ASSERT_TRUE(BuildLegacyAccessKey(key, 35, 123456789, 55, 1, 47612, EncodeDate(2008, 1, 2),
                                     "34128745000152"));
    EXPECT_EQ(key, "NFe35080134128745000152550010000476121234567894");
    EXPECT_EQ(NumericCodeFromKey(key, 1.10), 123456789);
    EXPECT_EQ(CheckDigitFromKey(key), 4);

    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(BuildLegacyAccessKey(key, 35, kNumericCodeRandom, 55, 1, 47612,
                                         EncodeDate(2008, 1, 2), "34128745000152"));
        const int code = NumericCodeFromKey(key, 1.10);
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 999999998);
    }
}

TEST(ComputeAccessKeyCheckDigit, NeedsExactly43Digits) {
    const std::string key = kSpKey;
    int dv = -1;
    EXPECT_TRUE(ComputeAccessKeyCheckDigit(dv, key.substr(0, 43)));
    EXPECT_EQ(dv, 8);
    // Non-digits are skipped.
    EXPECT_TRUE(ComputeAccessKeyCheckDigit(dv, "NFe" + key.substr(0, 20) + " . " + key.substr(20, 23)));
    EXPECT_EQ(dv, 8);
    EXPECT_FALSE(ComputeAccessKeyCheckDigit(dv, key.substr(0, 42)));
    EXPECT_EQ(dv, 0);
    EXPECT_FALSE(ComputeAccessKeyCheckDigit(dv, key));  // 44: the digit of the first 43
    EXPECT_EQ(dv, 8);
    EXPECT_FALSE(ComputeAccessKeyCheckDigit(dv, ""));
    EXPECT_EQ(dv, 0);
}

TEST(DeriveNumericCode, KnownValues) {
    EXPECT_EQ(DeriveNumericCode(47612), 42210310);
    EXPECT_EQ(DeriveNumericCode(1), 17204277);
    EXPECT_EQ(DeriveNumericCode(123456789), 20344361);
    EXPECT_EQ(DeriveNumericCode(0), 0);
    EXPECT_THROW(DeriveNumericCode(-1), rtl::EConvertError);
}

TEST(KeyParts, NumericCodeAndCheckDigitOfABuiltKey) {
    const std::string key = std::string("NFe") + kSpKey;
    EXPECT_EQ(NumericCodeFromKey(key, 4.0), 67598574);
    EXPECT_EQ(NumericCodeFromKey(key, 2.0), 67598574);
    EXPECT_EQ(NumericCodeFromKey(key, 1.99), 167598574);  // the tpEmis digit joins the code
    EXPECT_EQ(CheckDigitFromKey(key), 8);

    EXPECT_THROW(NumericCodeFromKey("", 4.0), rtl::EConvertError);
    EXPECT_THROW(NumericCodeFromKey(key.substr(0, 44), 4.0), rtl::EConvertError);  // 41 digits
    EXPECT_THROW(CheckDigitFromKey(""), rtl::EConvertError);
    EXPECT_THROW(CheckDigitFromKey("123-"), rtl::EConvertError);
}

TEST(IsValidAccessKey, Cases) {
    const std::string key = kSpKey;
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {key, true},
        {"NFe" + key, true},
        {"CTe" + std::string(kRnCteKey), true},
        {"3518 0834 1287 4500 0152 5500 1000 0476 1216 7598 5748", true},
        {"35.1808.34128745000152-55-001-000047612-1-67598574-8", true},
        {key.substr(0, 43), false},
        {key + "0", false},
        {key.substr(0, 43) + "7", false},                    // wrong check digit
        {"99180834128745000152550010000476121675985745", false},  // no such state
        {"35181334128745000152550010000476121675985742", false},  // month 13
        // CNPJ 34128745000153 (wrong check digit) with the key's own digit right.
        {"35180834128745000153550010000476121675985740", false},
        // A CPF followed by three zeros is not a CNPJ.
        {"35180852998224725000550010000476121675985742", false},
        {"", false},
        {"NFe", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidAccessKey(c.text), c.valid) << c.text;
}

// The key takes the issuer as its XML element writes it (left-filled), so
// that a document read back gets the same key; an alphanumeric CNPJ keeps
// its letters, each weighing its character code less that of "0".
TEST(BuildAccessKey, IssuerAsItsElementWritesIt) {
    const struct {
        const char* issuer;
        const char* part;
    } cases[] = {
        {"1122233300018", "01122233300018"},   // 13 digits: a CNPJ
        {"5299822472", "05299822472000"},      // 10 digits: a CPF, then "000"
        {"52998224725", "52998224725000"},     // a CPF
        {"", "00000000000000"},
        {"112223330001810", "11222333000181"},  // longer: its first 14
        {"xt.9cd.vwj/0001-72", "XT9CDVWJ000172"},
    };
    for (const auto& c : cases) {
        std::string key;
        ASSERT_TRUE(BuildAccessKey(key, 35, 12345678, 55, 1, 4321, 1, EncodeDate(2016, 5, 10), c.issuer))
            << c.issuer;
        EXPECT_EQ(key.substr(9, 14), c.part) << c.issuer;
    }
    std::string key;
    ASSERT_TRUE(BuildAccessKey(key, 35, 12345678, 55, 1, 4321, 1, EncodeDate(2016, 5, 10), "XT9CDVWJ000172"));
    EXPECT_EQ(key, "NFe351605XT9CDVWJ000172550010000043211123456788");
}

TEST(IsValidAccessKey, IssuerMustBeAValidCnpj) {
    const auto date = EncodeDate(2018, 8, 16);
    std::string key;
    // The builder accepts any issuer text; the test rejects a key whose
    // positions 7-20 are not a CNPJ even though its check digit is right.
    for (const char* issuer : {"34128745000153", "00000000000000", "", "529.982.247-25"}) {
        ASSERT_TRUE(BuildAccessKey(key, 35, 67598574, 55, 1, 47612, 1, date, issuer)) << issuer;
        int dv = -1;
        ASSERT_TRUE(ComputeAccessKeyCheckDigit(dv, key.substr(0, key.size() - 1)));
        ASSERT_EQ(CheckDigitFromKey(key), dv);
        EXPECT_FALSE(IsValidAccessKey(key)) << issuer;
        EXPECT_EQ(ModelFromAccessKey(key), "") << issuer;
    }
    // A CPF whose fourteen digits with the three zeros happen to form a CNPJ.
    ASSERT_TRUE(BuildAccessKey(key, 35, 67598574, 55, 1, 47612, 1, date, "100.000.001-08"));
    EXPECT_TRUE(IsValidAccessKey(key));
    EXPECT_EQ(ModelFromAccessKey(key), "55");
}

TEST(KeyParts, ModelAndStateOfAKey) {
    EXPECT_EQ(ModelFromAccessKey(kSpKey), "55");
    EXPECT_EQ(ModelFromAccessKey(std::string("CTe") + kRnCteKey), "57");
    EXPECT_EQ(ModelFromAccessKey(std::string(kSpKey).substr(0, 43) + "7"), "");

    EXPECT_EQ(UfCodeFromAccessKey(kSpKey), 35);
    EXPECT_EQ(UfCodeFromAccessKey("NFe35"), 0);  // its first two characters are not a number
    EXPECT_EQ(UfCodeFromAccessKey(""), 0);
    EXPECT_EQ(UfCodeFromAccessKey("4"), 4);
}

}  // namespace
}  // namespace framework
