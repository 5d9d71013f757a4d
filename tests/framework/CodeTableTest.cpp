// The lookup rule shared by every code table, on small tables of our own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/codes/CodeTable.h"
#include "rtl/Strings.h"

using namespace std::literals;

namespace framework {
namespace {

enum class TColour { cRed, cGreen, cBlue, cBlack };

// cBlue has two rows, "2" has two rows, cBlack has none and the first row is
// not the value numbered 0.
VX_CODE_ROWS(kColours, TColour,
    {cGreen, "g"},
    {cRed, "2"},
    {cBlue, "B"},
    {cBlue, "2"},
    {cRed, "Ç"},
    {cBlue, "bb"});

// A table that accepts the empty text.
VX_CODE_ROWS(kWithEmpty, TColour,
    {cRed, "1"},
    {cGreen, ""});

struct DecodeCase {
    std::string_view code;
    TColour value;
    bool ok;
};

TEST(CodeTable, DecodeKeepsTheLastMatchIgnoresCaseAndFallsBackToTheFirstRow) {
    const DecodeCase cases[] = {
        {"2", TColour::cBlue, true},     // the later of the two rows of "2"
        {"g", TColour::cGreen, true},
        {"G", TColour::cGreen, true},    // letter case ignored
        {"b", TColour::cBlue, true},
        {"bB", TColour::cBlue, true},
        {"\xE7", TColour::cRed, true},   // "ç" matches the row "Ç" (Windows-1252)
        {"\xC7", TColour::cRed, true},
        {"", TColour::cGreen, false},    // no empty-text row: the first row's value
        {"x", TColour::cGreen, false},
        {" g", TColour::cGreen, false},  // nothing is trimmed
        {"g ", TColour::cGreen, false},
        {"02", TColour::cGreen, false},  // nothing is read as a number
        {"b\0"sv, TColour::cGreen, false},
    };
    for (const DecodeCase& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(LookupValueByText(c.code, kColours, ok), c.value) << '"' << c.code << '"';
        EXPECT_EQ(ok, c.ok) << '"' << c.code << '"';
    }
}

// The lookup rule written plainly: every row compared with rtl::AnsiSameText,
// the last match kept.
template <typename T, std::size_t N>
T LookupAsPlainRule(std::string_view code, const CodeRow<T> (&rows)[N], bool& ok) {
    ok = false;
    T value = rows[0].value;
    for (const CodeRow<T>& row : rows)
        if (rtl::AnsiSameText(code, row.text)) {
            ok = true;
            value = row.value;
        }
    return value;
}

// Rows that tell a short code's words apart from a letter-case comparison:
// digits and symbols beside letters one case bit away ('@' and '`', '[' and
// '{'), Windows-1252 letters, a NUL, texts of seven, eight and nine bytes
// that share their first seven, and the empty text.
VX_CODE_ROWS(kAwkward, TColour,
    {cGreen, "1"}, {cRed, "01"}, {cBlue, "1 "}, {cBlack, "@"}, {cRed, "`"}, {cBlue, "["},
    {cBlack, "{"}, {cGreen, "a"}, {cRed, "A1"}, {cBlue, "\xE7"}, {cBlack, "\xFF"}, {cRed, "\x9F"},
    {cBlue, "0\0"sv}, {cBlack, ""}, {cGreen, "1234567"}, {cRed, "12345678"}, {cBlue, "123456789"},
    {cBlack, "1"}, {cGreen, "99"}, {cBlue, "\x80"});

TEST(CodeTable, DecodeIsThePlainRuleForEveryCode) {
    const std::string_view alphabet = "019 @`[{aAgG\xE7\xC7\xFF\x9F\x80\0"sv;
    std::vector<std::string> codes = {"1234567", "12345678", "123456789", "1234568", "0000000", "A1", "a1"};
    for (const char a : alphabet) {
        codes.emplace_back(1, a);
        for (const char b : alphabet) {
            codes.push_back(std::string{a, b});
            for (const char c : alphabet) codes.push_back(std::string{a, b, c});
        }
    }
    codes.emplace_back();
    for (const std::string& code : codes) {
        bool ok = false, plainOk = true;
        EXPECT_EQ(LookupValueByText(code, kAwkward, ok), LookupAsPlainRule(code, kAwkward, plainOk)) << code;
        EXPECT_EQ(ok, plainOk) << code;
        EXPECT_EQ(LookupValueByText(code, kColours, ok), LookupAsPlainRule(code, kColours, plainOk)) << code;
        EXPECT_EQ(ok, plainOk) << code;
    }
}

TEST(CodeTable, EncodeKeepsTheLastRowOfTheValue) {
    EXPECT_EQ(LookupTextByValue(TColour::cBlue, kColours), "bb");
    EXPECT_EQ(LookupTextByValue(TColour::cRed, kColours), "\xC7");
    EXPECT_EQ(LookupTextByValue(TColour::cGreen, kColours), "g");
    EXPECT_EQ(LookupTextByValue(TColour::cBlack, kColours), "");
    EXPECT_EQ(LookupTextByValue(static_cast<TColour>(99), kColours), "");
}

TEST(CodeTable, TheEmptyTextIsACodeWhereARowHoldsIt) {
    bool ok = false;
    EXPECT_EQ(LookupValueByText("", kWithEmpty, ok), TColour::cGreen);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LookupValueByText("2", kWithEmpty, ok), TColour::cRed);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LookupTextByValue(TColour::cGreen, kWithEmpty), "");
}

TEST(CodeTable, DeclarationOrderCheck) {
    static_assert(!RowsFollowDeclarationOrder(kColours));
    constexpr CodeRow<TColour> ordered[] = {{TColour::cRed, "r"}, {TColour::cGreen, "g"}};
    static_assert(RowsFollowDeclarationOrder(ordered));
}

constexpr std::string_view kList[] = {"aa", "BB", "aa", "cc"};

TEST(CodeTable, IndexLookupKeepsTheFirstMatch) {
    bool ok = false;
    EXPECT_EQ(LookupIndexByText("AA", kList, ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LookupIndexByText("bb", kList, ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LookupIndexByText("cc", kList, ok), 3);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LookupIndexByText("dd", kList, ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LookupIndexByText("", kList, ok), 0);
    EXPECT_FALSE(ok);
}

TEST(CodeTable, TextByIndexGivesEmptyOutsideTheList) {
    EXPECT_EQ(LookupTextByIndex(1, kList), "BB");
    EXPECT_EQ(LookupTextByIndex(3, kList), "cc");
    EXPECT_EQ(LookupTextByIndex(4, kList), "");
    EXPECT_EQ(LookupTextByIndex(-1, kList), "");
}

}  // namespace
}  // namespace framework
