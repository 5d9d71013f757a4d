/*
 * Checks the DFeUtil helpers: access keys printed in groups of four, checks on foreign-trade
 * registry numbers whose year must lie near the current one, finding a Signature element in XML,
 * reading an Id attribute, and the exception type these helpers raise. The trade-number fixture
 * pins the clock in SetUp and releases it in TearDown, so their year windows do not depend on the
 * day the tests run.
 */
#include <gtest/gtest.h>

#include "framework/DFeException.h"
#include "framework/codes/DFeUtil.h"
#include "rtl/DateTime.h"

namespace framework {
namespace {

// Only digits are kept, so a leading "NFe", spaces already in the key or punctuation all give the
// same eleven groups for the 44-digit key.
TEST(FormatAccessKey, GroupsOfFourDigits) {
    const std::string key = "35180834128745000152550010000476121675985748";
    const std::string expected = "3518 0834 1287 4500 0152 5500 1000 0476 1216 7598 5748";
    EXPECT_EQ(FormatAccessKey(key), expected);
    EXPECT_EQ(FormatAccessKey("NFe" + key), expected);
    EXPECT_EQ(FormatAccessKey(expected), expected);
    EXPECT_EQ(FormatAccessKey("35.1808-3412 8745/0001-52 550010000476121675985748"), expected);
}

// Text without digits gives empty text, and a final group may be shorter than four: 9 digits give
// "1234 5678 9".
TEST(FormatAccessKey, ShortAndUnevenTexts) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"abc", ""},
        {"1", "1"},  // 4k + 1 digits: the last digit is kept as a group of its own
        {"12", "12"},
        {"1234", "1234"},
        {"12345", "1234 5"},
        {"123456789", "1234 5678 9"},
        {"12345678", "1234 5678"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatAccessKey(c.text), c.expected) << c.text;
}

// The foreign-trade numbers accept years around the current one.
class TradeNumbers : public ::testing::Test {
protected:
    // With the clock pinned, the two-digit current year is 26, so the window used below covers 25
    // to 27.
    void SetUp() override { rtl::SetClockForTests(rtl::EncodeDateTime(2026, 6, 15, 10, 0, 0)); }
    void TearDown() override { rtl::SetClockForTests(0); }
};

// After dropping "/", "-" and blanks there must be exactly twelve digits, and the first two must
// be a year in the window. 24 and 28 fail.
TEST_F(TradeNumbers, ImportNumberByYear) {
    EXPECT_TRUE(IsValidImportNumberByYear("260000000001"));
    EXPECT_TRUE(IsValidImportNumberByYear("25/00000000-01"));  // current year minus one
    EXPECT_TRUE(IsValidImportNumberByYear("27 0000000001"));
    EXPECT_FALSE(IsValidImportNumberByYear("280000000001"));  // plus two
    EXPECT_FALSE(IsValidImportNumberByYear("240000000001"));
    EXPECT_FALSE(IsValidImportNumberByYear("26000000001"));   // 11 digits
    EXPECT_FALSE(IsValidImportNumberByYear("2600000000011"));
    EXPECT_FALSE(IsValidImportNumberByYear(""));
}

// The first digit must be 2 or 4, the next two a year in the window, and the length 11 or 12
// digits. The last digit must match the computed check digit.
TEST_F(TradeNumbers, ImportNumberWithCheckDigit) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"226000000015", true},
        {"22600000010", true},        // 11 digits
        {"2/26/0000000-15", true},    // punctuation is ignored
        {"425123456780", true},       // first digit 4, year 25
        {"225123456787", true},
        {"226000000016", false},      // wrong check digit
        {"326000000015", false},      // first digit neither 2 nor 4
        {"228000000015", false},      // year 28: current plus two
        {"224000000015", false},
        {"2260000001", false},        // 10 digits
        {"2260000000150", false},     // 13 digits
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidImportNumberWithCheckDigit(c.text), c.valid) << c.text;
}

// Nine digits open with the year. With eleven digits the first two are dropped before checking,
// while ten or twelve are refused. The year is checked before the check digit.
TEST_F(TradeNumbers, DrawbackNumber) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"260000019", true},
        {"251234568", true},
        {"26.000001-9", true},
        {"99260000019", true},        // 11 digits: the first two are ignored
        {"00251234568", true},
        {"99260000018", false},
        {"260000018", false},         // wrong check digit
        {"280000019", false},         // year outside the window (digit not even looked at)
        {"2600000190", false},        // 10 digits
        {"26000001", false},
        {"992600000190", false},      // 12 digits
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidDrawbackNumber(c.text), c.valid) << c.text;
}

// Twenty digits whose last two are check digits, and each one is tested on its own.
TEST_F(TradeNumbers, RecopiNumber) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"12345678901234567837", true},
        {"00000000000000000109", true},
        {"1234.5678.9012.3456.7837", true},
        {"12345678901234567847", false},  // digit 19 wrong
        {"12345678901234567836", false},  // digit 20 wrong
        {"1234567890123456783", false},   // 19 digits
        {"123456789012345678370", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidRecopiNumber(c.text), c.valid) << c.text;
}

// Twelve digits with the year in the window, and the last three digits must not be "000".
TEST_F(TradeNumbers, ExportRegistryNumber) {
    EXPECT_TRUE(IsValidExportRegistryNumber("260000000001"));
    EXPECT_TRUE(IsValidExportRegistryNumber("26/1234567-999"));
    EXPECT_FALSE(IsValidExportRegistryNumber("260000000000"));  // sequence 000
    EXPECT_FALSE(IsValidExportRegistryNumber("280000000001"));
    EXPECT_FALSE(IsValidExportRegistryNumber("2600000000001"));
}

// The element name matches in any case, and plain text without "<" does not count.
TEST(IsSignedXml, LooksForASignatureElement) {
    EXPECT_TRUE(IsSignedXml("<NFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    EXPECT_TRUE(IsSignedXml("<a><SIGNATURE/></a>"));
    EXPECT_FALSE(IsSignedXml("<a>signature</a>"));
    EXPECT_FALSE(IsSignedXml(""));
    // In a long text, wherever it stands: the end is looked at first.
    const std::string filler(200000, 'x');
    const std::string element = "<sIgnature>";
    // The text will be 200011 characters long, and the last 65536 of them start here. The
    // positions tried put the element before, across and after that boundary. Changing its second
    // character must then make it unfound in each spot.
    const std::size_t last = filler.size() + element.size() - 64 * 1024;  // where the last 64 KB begin
    for (const std::size_t at : {std::size_t{0}, last - 10, last - 1, last, filler.size()}) {
        std::string text = filler;
        text.insert(at, element);
        EXPECT_TRUE(IsSignedXml(text)) << at;
        text.replace(at + 1, 1, "z");
        EXPECT_FALSE(IsSignedXml(text)) << at;
    }
}

// Returns the text between the quotes after Id=. An empty value or a missing attribute gives empty
// text.
TEST(ExtractUriFromId, ValueOfTheIdAttribute) {
    EXPECT_EQ(ExtractUriFromId("<NFe><infNFe Id=\"NFe3518\" versao=\"4.00\">"), "NFe3518");
    EXPECT_EQ(ExtractUriFromId("<NFe><infNFe Id=\"\">"), "");
    EXPECT_EQ(ExtractUriFromId("<NFe><infNFe versao=\"4.00\">"), "");
    // The search starts at the sixth character.
    EXPECT_EQ(ExtractUriFromId("Id=\"x\""), "");
}

// A missing opening quote and a missing closing quote raise EOrqaDFeException with different
// messages.
TEST(ExtractUriFromId, MissingQuotesRaise) {
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<NFe><infNFe Id=NFe3518>", "Não encontrei inicio do URI: aspas inicial"},
        {"<NFe><infNFe Id=\"NFe3518>", "Não encontrei inicio do URI: aspas final"},
    };
    for (const auto& c : cases) {
        try {
            ExtractUriFromId(c.xml);
            ADD_FAILURE() << "no exception for " << c.xml;
        } catch (const EOrqaDFeException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Inherits the base constructors, to show that a descendant is caught through the base type.
class EOrqaSampleDocException : public EOrqaDFeException {
public:
    using EOrqaDFeException::EOrqaDFeException;
};

// The message reads the same through Message() and what(). CreatePlain keeps the CR LF in its
// text, and what it returns is caught as rtl::Exception.
TEST(EOrqaDFeException, CarriesItsMessageAndCatchesDescendants) {
    try {
        throw EOrqaSampleDocException("Arquivo não encontrado");
    } catch (const EOrqaDFeException& e) {
        EXPECT_EQ(e.Message(), "Arquivo não encontrado");
        EXPECT_STREQ(e.what(), "Arquivo não encontrado");
    }
    try {
        throw EOrqaDFeException::CreatePlain("ERRO\r\ndetalhe");
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "ERRO\r\ndetalhe");
    }
}

}  // namespace
}  // namespace framework
