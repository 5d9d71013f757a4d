/*
 * Checks the mapping between numeric state codes and two-letter abbreviations in both directions,
 * the validity checks and the component's table, which must agree for all 27 states. Codes 53, 90
 * and 91 all give DF, but DF gives back only 53. Lookups are exact and case-sensitive, so "sp" or
 * "SP " give 0, and unknown codes give empty text. IsValidUfCode also accepts 90 and 91, which the
 * table lookup does not know, and IsValidUfAbbreviation accepts EX even though
 * UfAbbreviationToCode maps it to 0.
 */
#include <gtest/gtest.h>

#include "framework/codes/UfCodes.h"
#include "framework/codes/UfTable.h"

#include <string_view>
#include <utility>

namespace framework {
namespace {

TEST(UfCodes, CodeToAbbreviation) {
    const struct {
        int code;
        const char* uf;
    } cases[] = {
        {35, "SP"}, {12, "AC"}, {17, "TO"}, {53, "DF"}, {90, "DF"}, {91, "DF"},
        {99, ""},   {0, ""},    {-35, ""},  {92, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UfCodeToAbbreviation(c.code), c.uf) << c.code;
}

TEST(UfCodes, AbbreviationToCode) {
    const struct {
        const char* uf;
        int code;
    } cases[] = {
        {"SP", 35}, {"AC", 12}, {"TO", 17}, {"DF", 53},  // DF goes back to 53, never 90/91
        {"EX", 0},  {"sp", 0},  {"", 0},    {"XX", 0},  {"SP ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(UfAbbreviationToCode(c.uf), c.code) << c.uf;
}

// The 27 states, each looked up both ways and by the component's table.
TEST(UfCodes, EveryStateBothWays) {
    // Each pair goes through all five functions, so the two lookup directions, the table and the
    // validity checks cannot disagree for any state.
    const std::pair<int, std::string_view> states[] = {
        {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
        {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
        {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
        {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"},
    };
    for (const auto& [code, uf] : states) {
        EXPECT_EQ(UfCodeToAbbreviation(code), uf) << code;
        EXPECT_EQ(LookupUfAbbreviation(code), uf) << code;
        EXPECT_EQ(UfAbbreviationToCode(uf), code) << uf;
        EXPECT_TRUE(IsValidUfCode(code)) << code;
        EXPECT_TRUE(IsValidUfAbbreviation(uf)) << uf;
    }
    int valid = 0;
    // Scanning every code from -1 to 100 means one extra accepted code anywhere in that range
    // would change the count.
    for (int code = -1; code <= 100; ++code) valid += IsValidUfCode(code) ? 1 : 0;
    EXPECT_EQ(valid, 29);  // the states, 90 and 91
    // The component's table knows the 27 states only.
    for (int code : {0, 10, 18, 90, 91, 99, -35}) EXPECT_EQ(LookupUfAbbreviation(code), "") << code;
}

// Code 10 lies below 11, the lowest state code, and only the exact upper-case forms count as
// abbreviations.
TEST(UfCodes, Validity) {
    EXPECT_TRUE(IsValidUfCode(90));
    EXPECT_TRUE(IsValidUfCode(91));
    EXPECT_FALSE(IsValidUfCode(10));
    EXPECT_TRUE(IsValidUfAbbreviation("EX"));
    EXPECT_TRUE(IsValidUfAbbreviation("RS"));
    EXPECT_FALSE(IsValidUfAbbreviation("ex"));
    EXPECT_FALSE(IsValidUfAbbreviation("rs"));
    EXPECT_FALSE(IsValidUfAbbreviation(""));
    EXPECT_FALSE(IsValidUfAbbreviation("90"));
}

}  // namespace
}  // namespace framework
