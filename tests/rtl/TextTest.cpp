#include <gtest/gtest.h>

#include "rtl/Cp1252.h"
#include "rtl/Strings.h"

namespace {

TEST(Cp1252, RoundTripsEveryByteThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const auto back = rtl::Utf8ToAnsi(rtl::AnsiToUtf8(one));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, one) << b;
    }
}

TEST(Cp1252, ConvertsTheHighControlRangeAndSubstitutes) {
    EXPECT_EQ(rtl::AnsiToUtf8("\x80"), "\xE2\x82\xAC");         // euro sign
    EXPECT_EQ(rtl::AnsiToUtf8("N\xE3o"), "N\xC3\xA3o");
    EXPECT_EQ(*rtl::Utf8ToAnsi("\xE2\x80\x9C"), "\x93");         // left double quote
    EXPECT_EQ(*rtl::Utf8ToAnsi("\xE4\xB8\xAD"), "?");            // a CJK letter
    EXPECT_EQ(*rtl::Utf8ToAnsi("\xF0\x9F\x98\x80"), "?");        // an emoji
}

TEST(Cp1252, RejectsIllFormedUtf8) {
    for (const char* bad : {"\xE3o", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"}) {
        EXPECT_FALSE(rtl::Utf8ToAnsi(bad).has_value()) << bad;
        EXPECT_FALSE(rtl::IsWellFormedUtf8(bad));
    }
}

// Long ASCII stretches are taken eight bytes at a time: a converted or
// rejected character at every offset of such a stretch.
TEST(Cp1252, NonAsciiCharactersAnywhereInLongAsciiText) {
    for (size_t before = 0; before <= 19; ++before) {
        for (const size_t after : {size_t(0), size_t(3), size_t(8), size_t(17)}) {
            const std::string head(before, 'a'), tail(after, 'z');
            EXPECT_EQ(rtl::AnsiToUtf8(head + "\xE3\x80" + tail), head + "\xC3\xA3\xE2\x82\xAC" + tail);
            EXPECT_EQ(rtl::Utf8ToAnsi(head + "\xC3\xA3\xE2\x82\xAC" + tail), head + "\xE3\x80" + tail);
            EXPECT_TRUE(rtl::IsWellFormedUtf8(head + "\xC3\xA3" + tail));
            for (const char* bad : {"\xE3o", "\xC3", "\xC0\xAF", "\x80"}) {
                EXPECT_FALSE(rtl::Utf8ToAnsi(head + bad + tail).has_value()) << before << " " << after;
                EXPECT_FALSE(rtl::IsWellFormedUtf8(head + bad + tail)) << before << " " << after;
            }
        }
    }
}

TEST(Strings, OneBasedOperationsClamp) {
    EXPECT_EQ(rtl::Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(rtl::Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(rtl::Copy("abcdef", 5, 99), "ef");
    EXPECT_EQ(rtl::Copy("abcdef", 7, 1), "");
    EXPECT_EQ(rtl::Copy("abcdef", 2, -1), "");
    EXPECT_EQ(rtl::Pos("cd", "abcdcd"), 3);
    EXPECT_EQ(rtl::Pos("cd", "abcdcd", 4), 5);
    EXPECT_EQ(rtl::Pos("x", "abc"), 0);
    EXPECT_EQ(rtl::Pos("", "abc"), 0);
    std::string s = "abcdef";
    rtl::Delete(s, 2, 2);
    EXPECT_EQ(s, "adef");
    rtl::Delete(s, 9, 2);
    EXPECT_EQ(s, "adef");
}

TEST(Strings, TrimRemovesEveryControlAndBlank) {
    EXPECT_EQ(rtl::Trim("\t\r\n a b \x01"), "a b");
    EXPECT_EQ(rtl::TrimLeft("  a "), "a ");
    EXPECT_EQ(rtl::TrimRight("  a "), "  a");
    EXPECT_EQ(rtl::Trim(" \t "), "");
}

TEST(Strings, CaseMappingKnowsWindows1252Letters) {
    EXPECT_EQ(rtl::AnsiUpperCase("ação ÿ š ß ÷"), "AÇÃO Ÿ Š ß ÷");
    EXPECT_EQ(rtl::AnsiLowerCase("AÇÃO Ÿ × "), "ação ÿ × ");
    EXPECT_EQ(rtl::UpperCase("ação"), "AçãO");
    EXPECT_TRUE(rtl::AnsiSameText("Situação", "SITUAÇÃO"));
    EXPECT_FALSE(rtl::SameText("Situação", "SITUAÇÃO"));
    EXPECT_TRUE(rtl::SameText("abc", "ABC"));
    EXPECT_LT(rtl::AnsiCompareText("a", "B"), 0);
    EXPECT_EQ(rtl::AnsiCompareText("é", "É"), 0);
}

// Every pair of characters compares as their upper-case forms do (the ASCII
// ones take a short road: '@' and '`', '[' and '{' differ as 'A' and 'a' do,
// yet are not letters).
TEST(Strings, AnsiSameTextIsTheComparisonOfUpperCaseForms) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
            ASSERT_EQ(rtl::AnsiUpperCase(x) == rtl::AnsiUpperCase(y), rtl::AnsiSameText("k" + x, "K" + y))
                << a << " " << b;
        }
    }
}

TEST(Strings, ReplaceAllIsOnePassAndExact) {
    EXPECT_EQ(rtl::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(rtl::ReplaceAll("&amp;lt;", "&amp;", "&"), "&lt;");
    EXPECT_EQ(rtl::ReplaceAll("AbAb", "ab", "x"), "AbAb");
    EXPECT_EQ(rtl::ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
