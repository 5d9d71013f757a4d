/*
 * Checks the validation and text helpers from CodeChecks.h by calling each with fixed inputs and
 * comparing the result. The inputs cover document numbers, SUFRAMA, municipality, country and
 * service-list codes, the referenced invoice model, and small string utilities. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include "framework/codes/CodeChecks.h"

namespace framework {
namespace {

// Each wrapper returns a plain bool, so an empty CNPJ is simply false. State registration also
// needs a state: the same digits that pass for "SP" fail with an empty state, while "ISENTO"
// passes for "SP".
TEST(CodeChecks, DocumentNumberWrappers) {
    EXPECT_TRUE(IsValidCnpj("11.222.333/0001-81"));
    EXPECT_FALSE(IsValidCnpj("11222333000182"));
    EXPECT_FALSE(IsValidCnpj(""));
    EXPECT_TRUE(IsValidCpf("52998224725"));
    EXPECT_FALSE(IsValidCpf("11111111111"));
    EXPECT_TRUE(IsValidStateRegistration("110042490114", "SP"));
    EXPECT_TRUE(IsValidStateRegistration("ISENTO", "SP"));
    EXPECT_FALSE(IsValidStateRegistration("110042490115", "SP"));
    EXPECT_FALSE(IsValidStateRegistration("110042490114", ""));
}

TEST(CodeChecks, Suframa) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"123456789", true},
        {"1234567890", true},   // what follows the ninth character is not read
        {"123456789AB", true},
        {"123456780", false},
        {"12345678", false},
        {"", false},
        {"1", false},
        // A non-digit among the first nine is an invalid code, not an error.
        {"1234X6789", false},
        {"12.345.678-9", false},
        {"ABCDEFGHI123456789", false},
    };
    // The call sits inside EXPECT_NO_THROW, so a throw on short or non-digit input fails the case.
    // Because valid starts false, a throw also leaves it false.
    for (const auto& c : cases) {
        bool valid = false;
        EXPECT_NO_THROW(valid = IsValidSuframaCode(c.text)) << c.text;
        EXPECT_EQ(valid, c.valid) << c.text;
    }
}

TEST(CodeChecks, MunicipalityCodes) {
    const struct {
        int code;
        bool valid;
    } cases[] = {
        {9999999, true},  {3550308, true},  {4314902, true},  {5300108, true},  {2611606, true},
        {3550307, false}, // wrong check digit
        {2201919, true},  {4305871, true},  {5203962, true},  // registered with another digit
        {2201918, false}, {4305870, false},                   // shares six digits with one of them
        {355030, false},  {35503080, false}, {0, false},      {-3550308, false},
        {1000008, false}, // 10 is no state
        {3500001, false}, // digits 3-6 all zero
    };
    // Only seven-digit positive values can pass, so the six-digit, eight-digit, zero and negative
    // cases all expect false.
    for (const auto& c : cases) EXPECT_EQ(IsValidMunicipalityCode(c.code), c.valid) << c.code;
}

TEST(CodeChecks, CountryCodes) {
    const struct {
        int code;
        int result;
    } cases[] = {
        {1058, 1}, {132, 1}, {6653, 1}, {7560, 1},
        {11058, 1},  // a longer number counts by its last four digits
        {1236, 0},   // 1x4 + 2x3 + 3x2 = 16, 11 - 5 = 6: the digit checks
        {1237, -1},
        {2224, 0},   // 8 + 6 + 4 = 18, remainder 7: 11 - 7 = 4
        {2220, -1},
        {5550, 0},   // 20 + 15 + 10 = 45, remainder 1: no digit needed with a final 0
        {5551, -1},
    };
    // The result has three values. Take 1237: the weights give 16, and 11 - 5 = 6, which differs
    // from the final 7, so -1. With a final 6 the same sum gives 0.
    for (const auto& c : cases) EXPECT_EQ(CheckCountryCode(c.code), c.result) << c.code;
}

TEST(CodeChecks, ServiceListAndReferencedModel) {
    // The valid and invalid lists pair up at the edges of each group: 108 passes but 109 fails,
    // 305 passes but 306 fails, 4001 passes but 4002 fails.
    for (int code : {101, 108, 201, 302, 305, 401, 423, 716, 722, 1217, 1701, 1708, 1724, 2504, 4001})
        EXPECT_TRUE(IsValidServiceListCode(code)) << code;
    for (int code : {0, 100, 109, 301, 306, 714, 715, 1301, 1707, 2505, 4002, 4101, -101})
        EXPECT_FALSE(IsValidServiceListCode(code)) << code;
    EXPECT_TRUE(IsValidReferencedInvoiceModel(1));
    EXPECT_FALSE(IsValidReferencedInvoiceModel(2));
    EXPECT_FALSE(IsValidReferencedInvoiceModel(55));
}

TEST(CodeChecks, FieldUtilities) {
    // With true, numeric text is trimmed and left-padded with zeros to three characters. Longer
    // numbers and non-numeric text such as "S/N" stay as given. With false the text is only
    // trimmed.
    EXPECT_EQ(PadStreetNumber(true, "7"), "007");
    EXPECT_EQ(PadStreetNumber(true, " 45 "), "045");
    EXPECT_EQ(PadStreetNumber(true, "123"), "123");
    EXPECT_EQ(PadStreetNumber(true, "1234"), "1234");
    EXPECT_EQ(PadStreetNumber(true, "S/N"), "S/N");
    EXPECT_EQ(PadStreetNumber(true, ""), "");
    EXPECT_EQ(PadStreetNumber(false, " 7 "), "7");

    EXPECT_EQ(ChooseVariant(true, 1, 2), 1);
    EXPECT_EQ(ChooseVariant(false, std::string("a"), std::string("b")), "b");

    // Positions are 1-based and 0 means not found. From 1 the first "ab" is at 3, and from 4 the
    // next is at 7. Starting past the last match or past the end gives 0.
    EXPECT_EQ(FindSubstringFrom("ab", "xxabxxab", 1), 3);
    EXPECT_EQ(FindSubstringFrom("ab", "xxabxxab", 4), 7);
    EXPECT_EQ(FindSubstringFrom("ab", "xxabxxab", 8), 0);
    EXPECT_EQ(FindSubstringFrom("ab", "xxabxxab", 99), 0);
    EXPECT_EQ(FindSubstringFrom("ab", "", 1), 0);

    // The result is the text after the first marker up to the next end marker. If either marker is
    // absent the result is empty.
    EXPECT_EQ(TextBetweenMarkers(R"(infNFe Id="NFe123" versao="3.10")", "\"", "\""), "NFe123");
    EXPECT_EQ(TextBetweenMarkers("a=[x]", "[", "]"), "x");
    EXPECT_EQ(TextBetweenMarkers("a=[x", "[", "]"), "");
    EXPECT_EQ(TextBetweenMarkers("a=x]", "[", "]"), "");
    EXPECT_EQ(TextBetweenMarkers("", "[", "]"), "");
}

}  // namespace
}  // namespace framework
