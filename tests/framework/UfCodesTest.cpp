#include <gtest/gtest.h>

#include "framework/UfCodes.h"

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

TEST(UfCodes, EveryStateRoundTrips) {
    int states = 0;
    for (int code = 0; code < 100; ++code) {
        const std::string uf = UfCodeToAbbreviation(code);
        EXPECT_EQ(IsValidUfCode(code), !uf.empty()) << code;
        if (uf.empty() || code >= 90) continue;
        ++states;
        EXPECT_TRUE(IsValidUfAbbreviation(uf));
        EXPECT_EQ(UfAbbreviationToCode(uf), code) << uf;
    }
    EXPECT_EQ(states, 27);
}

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
