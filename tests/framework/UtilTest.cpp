/*
 * Exercises the text, number, date and file helpers against fixed expected outputs. The number and
 * date tests switch the global format settings with rtl::ScopedFormatSettings. ExpectSeparators
 * then checks that the foreign separators are still in place, which shows the helpers neither
 * follow nor change those settings. The file tests work in a vxtest::TempDir and read each result
 * back with ReadAll, so every write is compared byte for byte, including the CR LF written for a
 * line break. The error tests expect specific rtl exception types: EInOutError for a failed write,
 * and EFCreateError or EFOpenError for a file that cannot be created or opened.
 */
#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "framework/Util.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace framework;

// Binary mode returns CR LF pairs and non-ASCII bytes unchanged, so a test can compare them
// exactly with what was written.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates or truncates the file with the given content, and the temporary stream is closed at the
// end of the statement; an open failure is not reported.
void Touch(const std::string& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

// Reads the current global settings, so a call made after a locale-sensitive helper shows that the
// helper left all four separators as it found them.
void ExpectSeparators(char decimal, char thousands, char date, char time) {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    EXPECT_EQ(fs.DecimalSeparator, decimal);
    EXPECT_EQ(fs.ThousandSeparator, thousands);
    EXPECT_EQ(fs.DateSeparator, date);
    EXPECT_EQ(fs.TimeSeparator, time);
}

// ---- Text ------------------------------------------------------------------

TEST(UtilText, PaddingFamily) {
    // A width shorter than the text cuts it and keeps the first characters, and a width of zero or
    // less gives empty text. When centring, the odd fill character goes on the right: "ab" in
    // width 5 leaves 3 pads, 1 on the left and 2 on the right.
    EXPECT_EQ(FillRightToWidth("ab", 4, '.'), "ab..");
    EXPECT_EQ(FillRightToWidth("abcdef", 3, '.'), "abc");
    EXPECT_EQ(FillLeftToWidth("ab", 4, ' '), "  ab");
    EXPECT_EQ(FillLeftToWidth("abcdef", 3, ' '), "abc");  // cut keeps the first characters
    EXPECT_EQ(FillLeftToWidth("ab", 0, ' '), "");
    EXPECT_EQ(FillRightToWidth("ab", -1, ' '), "");
    EXPECT_EQ(CenterInWidth("ab", 5, '*'), "*ab**");
    EXPECT_EQ(CenterInWidth("ab", 6, '*'), "**ab**");
    EXPECT_EQ(CenterInWidth("abcdef", 4, '*'), "abcd");
    // ZeroFillLeft trims blanks before padding, so " 7 " becomes "7" and then "007"; a text longer
    // than the width is cut like the other fills.
    EXPECT_EQ(ZeroFillLeft(" 7 ", 3), "007");
    EXPECT_EQ(ZeroFillLeft("1234", 3), "123");
    // The integer form also cuts to the width, so 123 in width 2 gives "12", and a negative number
    // is padded as text with its sign included.
    EXPECT_EQ(FormatIntZeroFilled(2, 123), "12");
    EXPECT_EQ(FormatIntZeroFilled(5, 42), "00042");
    EXPECT_EQ(FormatIntZeroFilled(4, -5), "00-5");
    EXPECT_EQ(ZeroFillInteger(9, 4314902), "004314902");
}

TEST(UtilText, DigitsZerosAndOccurrences) {
    // Every non-digit is dropped, so a punctuated 14-digit number comes back as its bare digits.
    EXPECT_EQ(ExtractDigits("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(ExtractDigits("abc"), "");
    EXPECT_TRUE(IsAllDigits("0123"));
    // Empty text is not counted as all digits.
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("12 3"));
    EXPECT_TRUE(IsEmptyText(""));
    EXPECT_TRUE(IsNonEmptyText(" "));  // blanks count as content
    // The comparison is exact: negative zero equals zero, while even 1e-300 counts as non-zero.
    EXPECT_TRUE(IsExactlyZero(0.0));
    EXPECT_TRUE(IsExactlyZero(-0.0));
    EXPECT_TRUE(IsNonZero(1e-300));  // no tolerance

    // Only leading '0' characters are removed, but a text made only of zeros keeps one; text that
    // starts with a non-digit comes back unchanged.
    const struct { const char* in; const char* out; } zeros[] = {
        {"0", "0"}, {"000", "0"}, {"0100", "100"}, {"", ""}, {"abc", "abc"}, {"007a", "7a"},
    };
    for (const auto& c : zeros) EXPECT_EQ(StripLeadingZeros(c.in), c.out) << c.in;

    // Positions are 1-based, with 0 meaning not found. In "aaaa" the last "aa" starts at the third
    // character, and an empty pattern is never found.
    EXPECT_EQ(FindLastOccurrence("aa", "aaaa"), 3);  // overlapping occurrences
    EXPECT_EQ(FindLastOccurrence("b", "abcb"), 4);
    EXPECT_EQ(FindLastOccurrence("x", "abc"), 0);
    EXPECT_EQ(FindLastOccurrence("", "abc"), 0);
    // Every occurrence of the pattern is removed, and an empty pattern leaves the text as it was.
    EXPECT_EQ(RemoveAllOccurrences("<-><->", "a<-><->b<-><->"), "ab");
    EXPECT_EQ(RemoveAllOccurrences("", "abc"), "abc");
}

TEST(UtilText, LineBreaksBecomeTheGivenTextInOnePass) {
    // CR LF, a lone LF and a lone CR each count as one break and are replaced in a single
    // left-to-right pass. A CR LF pair therefore gives one replacement, not two, and a replacement
    // that itself holds CR or LF is never scanned again.
    const struct { const char* text; const char* lineBreak; const char* expected; } cases[] = {
        {"a\r\nb\nc\rd", ";", "a;b;c;d"},
        {"a\r\nb\nc\rd", "\n", "a\nb\nc\nd"},
        {"a\r\nb\nc\rd", "\r", "a\rb\rc\rd"},
        // The line break may itself hold a CR: it is not replaced again.
        {"a\r\nb\nc\rd", "\r\n", "a\r\nb\r\nc\r\nd"},
        {"a\n\nb", "<br>", "a<br><br>b"},
        {" \r\n\t ", ";", " \r\n\t "},  // blank text unchanged
        {"", ";", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceLineBreaks(c.text, c.lineBreak), c.expected) << c.text;
}

TEST(UtilText, HexAndScramble) {
    // Each byte becomes two upper-case hex digits, zero bytes included.
    EXPECT_EQ(ConvertBytesToHex("abc"), "616263");
    EXPECT_EQ(ConvertBytesToHex(std::string("\x00\xff\x0a", 3)), "00FF0A");
    // The hex input is trimmed and then read a pair at a time. The pair "6G" gives a blank, as the
    // next case shows, and an odd trailing digit is dropped.
    EXPECT_EQ(HexTextToBytes(" 616263 "), "abc");
    EXPECT_EQ(HexTextToBytes("00ff"), std::string("\x00\xff", 2));
    EXPECT_EQ(HexTextToBytes("6G61"), " a");  // a pair that is not hexadecimal
    EXPECT_EQ(HexTextToBytes("616"), "a");

    const std::string secret = "senha do certificado \xE7\xE3";
    const std::string key = "k3y";
    // Scrambling with the same key twice restores the original text, and the scrambled form holds
    // no NUL byte. A byte equal to the key is left as it is, and an empty key raises
    // rtl::Exception.
    const std::string scrambled = ScrambleWithKey(secret, key);
    EXPECT_NE(scrambled, secret);
    EXPECT_EQ(scrambled.find('\0'), std::string::npos);
    EXPECT_EQ(ScrambleWithKey(scrambled, key), secret);
    EXPECT_EQ(ScrambleWithKey("kak", "k"), "k\x0Ak");  // a byte equal to the key stays
    EXPECT_THROW(ScrambleWithKey("x", ""), rtl::Exception);
}

TEST(UtilText, SplitDelimitedText) {
    // The list is cleared before it is filled, so the stale entry never survives. Blanks before a
    // field are dropped, and a quoted field may hold the delimiter. A doubled quote inside quotes
    // stands for one quote, a trailing delimiter adds an empty last field, and empty text gives no
    // fields.
    std::vector<std::string> list{"stale"};
    SplitDelimitedText("a,\"b,c\",  d,", list, '"', ',');
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b,c", "d", ""}));
    SplitDelimitedText("\"say \"\"hi\"\"\";x", list, '"', ';');
    EXPECT_EQ(list, (std::vector<std::string>{"say \"hi\"", "x"}));
    SplitDelimitedText("a,,b", list, '"', ',');
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));
    SplitDelimitedText("", list, '"', ',');
    EXPECT_TRUE(list.empty());
}

// ---- Numbers -----------------------------------------------------------------

TEST(UtilNumbers, ParseFloatAcceptsEitherSeparatorOnAnyLocale) {
    // Every case runs under both locales, so the result cannot depend on the current decimal
    // separator. Either '.' or ',' is taken as the decimal mark, but text holding both is
    // rejected, which makes "1.234" read as 1.234 and not 1234. Empty, blank and non-numeric text
    // give the default -1.
    for (const auto& settings : {vxtest::BrazilianSettings(), vxtest::ForeignSettings()}) {
        rtl::ScopedFormatSettings scoped(settings);
        const struct { const char* text; double expected; } cases[] = {
            {"", -1}, {"   ", -1}, {"abc", -1}, {"1e3", 1000}, {"12.5", 12.5}, {"12,5", 12.5},
            {" 7 ", 7}, {"-0,25", -0.25}, {"1.234,56", -1}, {"1,234.56", -1}, {"1.234", 1.234},
        };
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(ParseFloatOrDefault(c.text, -1), c.expected)
                << c.text << " with decimal " << settings.DecimalSeparator;
        // ParseFloatAnySeparator follows the same rules but raises rtl::EConvertError where the
        // other returns the default.
        EXPECT_THROW(ParseFloatAnySeparator("1.234,56"), rtl::EConvertError);
        EXPECT_THROW(ParseFloatAnySeparator(""), rtl::EConvertError);
        EXPECT_DOUBLE_EQ(ParseFloatAnySeparator(" 3,5 "), 3.5);
    }
}

// The picture's '.' marks where the given decimal character goes, and ',' grouping is dropped, so
// the output never depends on the locale separators. An empty picture prints the plain value, and
// the picture "0" rounds 2.5 up to 3.
TEST(UtilNumbers, FormatFloatWithDecimalCharIgnoresTheLocaleSeparators) {
    const struct { char dec; const char* picture; double value; const char* expected; } cases[] = {
        {'.', "0.00", 1234.5, "1234.50"},
        {'.', "#,##0.00", 1234567.5, "1234567.50"},
        {'.', "#0.00", 3.1, "3.10"},
        {',', "0.000", 2.5, "2,500"},
        {'.', "", 1.5, "1.5"},
        {'.', "0", 2.5, "3"},
    };
    for (const auto& settings : {vxtest::BrazilianSettings(), vxtest::ForeignSettings()}) {
        rtl::ScopedFormatSettings scoped(settings);
        for (const auto& c : cases)
            EXPECT_EQ(FormatFloatWithDecimalChar(c.dec, c.picture, c.value), c.expected)
                << c.picture << " with decimal " << settings.DecimalSeparator;
    }
    // The argument is the number of decimals, and a count of zero or less gives the integer
    // picture "0".
    EXPECT_EQ(DecimalPicture(0), "0");
    EXPECT_EQ(DecimalPicture(-1), "0");
    EXPECT_EQ(DecimalPicture(3), "0.000");
}

TEST(UtilNumbers, DisplayNumbersUseCommaAndPointOnAnyLocale) {
    // Under the foreign settings, grouping still uses '.' and the decimal mark is still ','; an
    // empty picture gives two decimals.
    rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    EXPECT_EQ(FormatDisplayNumber("#,##0.00", 1234.5), "1.234,50");
    EXPECT_EQ(FormatDisplayNumber("", 1234.5), "1234,50");
    ExpectSeparators('.', ',', '-', '.');

    // The mask chooses the layout. Masks 0 and 1 give two decimals with grouping, 5 keeps a
    // leading minus, 6 gives three decimals, 7 gives a two-digit zero-filled percentage and 8
    // gives two decimals without grouping. The unknown mask -1 still gives two decimals.
    const struct { int mask; double value; const char* expected; } cases[] = {
        {0, 1234567.891, "1.234.567,89"},
        {1, 1234567.891, "1.234.567,89"},
        {5, -1234567.891, "-1.234.567,89"},
        {6, 1234.5678, "1.234,568"},
        {7, 12, "12%"},
        {7, 5, "05%"},
        {0, 0, "0,00"},
        {8, 1234567.891, "1234567,89"},
        {-1, 2, "2,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDisplayAmountByMask(c.mask, c.value), c.expected) << c.mask;
    ExpectSeparators('.', ',', '-', '.');
}

// ---- Dates ---------------------------------------------------------------------

TEST(UtilDates, DisplayDatesUseSlashAndColonOnAnyLocale) {
    // Under the foreign settings, the display dates still use '/' and ':'. An empty picture gives
    // day/month/year, with the time added for the date-time form. The date form drops the time
    // part, so a time in its picture shows 00:00.
    rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    const rtl::TDateTime dt = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(FormatDisplayDate("", dt), "05/03/2024");
    // A time just before midnight must still give the same day.
    EXPECT_EQ(FormatDisplayDate("", rtl::EncodeDateTime(2024, 3, 5, 23, 59, 59)), "05/03/2024");
    EXPECT_EQ(FormatDisplayDateTime("", dt), "05/03/2024 14:07:09");
    EXPECT_EQ(FormatDisplayDateTime("hh:nn", dt), "14:07");
    EXPECT_EQ(FormatDisplayDate("dd/mm/yy hh:nn", dt), "05/03/24 00:00");
    ExpectSeparators('.', ',', '-', '.');
}

// The text is trimmed, then read as yyyymmdd followed by optional hour, minute and second digits,
// where missing parts count as zero: "202403051" gives 01:00:00. Dates before 1900 are accepted.
// Invalid dates or times and non-numeric text return 0 and raise nothing.
TEST(UtilDates, ParseCompactDateTime) {
    EXPECT_DOUBLE_EQ(ParseCompactDateTime(" 20240305140709 "),
                     rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_DOUBLE_EQ(ParseCompactDateTime("20240305"), rtl::EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(ParseCompactDateTime("202403051"), rtl::EncodeDateTime(2024, 3, 5, 1, 0, 0));
    EXPECT_DOUBLE_EQ(ParseCompactDateTime("18991228120000"), rtl::EncodeDateTime(1899, 12, 28, 12, 0, 0));
    for (const char* invalid : {"", "2024xx05", "20240230", "20240305250000", "abc"})
        EXPECT_EQ(ParseCompactDateTime(invalid), 0) << invalid;
}

// ---- Files ---------------------------------------------------------------------

TEST(UtilFiles, FoldersEndWithThePathDelimiter) {
    // Surrounding blanks are trimmed and '/' is added only if it is missing; blank or empty text
    // gives empty text, not a lone '/'.
    EXPECT_EQ(EnsureTrailingBackslash("  /tmp/notas  "), "/tmp/notas/");
    EXPECT_EQ(EnsureTrailingBackslash("/tmp/notas/"), "/tmp/notas/");
    EXPECT_EQ(EnsureTrailingBackslash(" \t "), "");
    EXPECT_EQ(EnsureTrailingBackslash(""), "");

    // The application folder must exist as a directory and must already end in '/'.
    const std::string folder = GetApplicationFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    struct stat st {};
    EXPECT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(UtilFiles, MatchingFiles) {
    vxtest::TempDir dir;
    const std::string d = dir.Path();
    Touch(d + "nfe_v3.10.xsd");
    Touch(d + "cte_v3.00.xsd");
    Touch(d + "leiame.txt");
    Touch(d + "a..b.xsd");
    mkdir((d + "sub").c_str(), 0777);

    // Wildcards and any kind of entry are matched, but a name containing "..", a folder path
    // ending in '/' and a path with an embedded NUL all give false, even when an entry exists.
    EXPECT_TRUE(HasMatchingFile(d + "leiame.txt"));
    EXPECT_TRUE(HasMatchingFile(d + "sub"));  // any entry, folders too
    EXPECT_FALSE(HasMatchingFile(d + "ausente.txt"));
    EXPECT_FALSE(HasMatchingFile(d + "a..b.xsd"));
    EXPECT_FALSE(HasMatchingFile(d));
    EXPECT_TRUE(HasMatchingFile(d + "*.xsd"));
    EXPECT_FALSE(HasMatchingFile(d + "*.pdf"));
    EXPECT_FALSE(HasMatchingFile(d + "leiame.txt" + std::string(1, '\0') + "rest"));

    std::vector<std::string> list{"stale"};
    // The list's earlier contents are replaced, and the third argument chooses full paths over
    // bare names.
    ListMatchingFiles(d + "*.xsd", list, false);
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"cte_v3.00.xsd", "nfe_v3.10.xsd"}));
    ListMatchingFiles(d + "nfe*.xsd", list, true);
    EXPECT_EQ(list, (std::vector<std::string>{d + "nfe_v3.10.xsd"}));
    // A folder that does not exist gives an empty list, not an error.
    ListMatchingFiles(d + "ausente/*.xsd", list, true);
    EXPECT_TRUE(list.empty());
}

TEST(UtilFiles, WriteTextToFileCreatesTruncatesAndAppends) {
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "temp.xml";
    const std::string text = "<a>N\xE3o</a>";

    // The arguments are path, text, append and line break. Without append the file is truncated,
    // and the line-break flag writes CR LF after the text even when the text is empty. The bytes
    // are written unconverted, as reading back the non-ASCII text shows.
    WriteTextToFile(path, text, false, false);
    EXPECT_EQ(ReadAll(path), text);
    WriteTextToFile(path, "x", false, true);  // truncated
    EXPECT_EQ(ReadAll(path), "x\r\n");
    WriteTextToFile(path, "y", true, false);  // appended
    EXPECT_EQ(ReadAll(path), "x\r\ny");
    WriteTextToFile(path, "", true, true);
    EXPECT_EQ(ReadAll(path), "x\r\ny\r\n");

    const std::string fresh = dir.Path() + "novo.txt";
    WriteTextToFile(fresh, "z", true, false);  // append to a missing file creates it
    EXPECT_EQ(ReadAll(fresh), "z");
}

// A full device opens but refuses every byte, even to root: the failed
// write raises, for a new text, an append and the line break alone.
TEST(UtilFiles, WriteTextToFileRaisesWhenAWriteFails) {
    for (const bool append : {false, true}) {
        EXPECT_THROW(WriteTextToFile("/dev/full", "x", append, false), rtl::EInOutError) << append;
        EXPECT_THROW(WriteTextToFile("/dev/full", "", append, true), rtl::EInOutError) << append;
    }
}

TEST(UtilFiles, WriteTextToFileRaisesNamingTheFile) {
    vxtest::TempDir dir;
    const std::string missing = dir.Path() + "ausente/temp.xml";
    // The creation error's message must contain the full path and the fixed text checked below.
    try {
        WriteTextToFile(missing, "x", false, false);
        FAIL() << "no exception";
    } catch (const rtl::EFCreateError& e) {
        EXPECT_NE(e.Message().find(missing), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Não foi possível criar"), std::string::npos) << e.Message();
    }
    // A missing folder fails in append mode too, and a directory path cannot be created as a file.
    EXPECT_THROW(WriteTextToFile(missing, "x", true, false), rtl::EFCreateError);
    EXPECT_THROW(WriteTextToFile(dir.Path(), "x", false, false), rtl::EFCreateError);

    const std::string readOnly = dir.Path() + "somente-leitura.txt";
    Touch(readOnly);
    chmod(readOnly.c_str(), 0444);
    // Root ignores the read-only mode, so the rest of the test is skipped there rather than
    // failing.
    if (access(readOnly.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced (root)";
    // On a read-only file, append fails to open and overwrite fails to create, and in both cases
    // the original content stays.
    EXPECT_THROW(WriteTextToFile(readOnly, "x", true, false), rtl::EFOpenError);
    EXPECT_THROW(WriteTextToFile(readOnly, "x", false, false), rtl::EFCreateError);
    EXPECT_EQ(ReadAll(readOnly), "x");
}

}  // namespace

namespace {

TEST(UtilGunzip, InflatesGzipDataAndRejectsTheRest) {
    // "Ação\n" in Windows-1252, compressed by gzip.
    const std::string gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x73\x7c\xfe\x38\x9f\x0b\x00\xea"
                         "\x0f\x0d\x41\x05\x00\x00\x00",
                         25);
    // The inflated bytes come back unconverted. Text without a gzip header, a stream cut short and
    // empty input each raise rtl::Exception.
    EXPECT_EQ(framework::GunzipText(gz), "A\xE7\xE3o\n");
    EXPECT_THROW(framework::GunzipText("not gzip"), rtl::Exception);
    EXPECT_THROW(framework::GunzipText(gz.substr(0, 15)), rtl::Exception);
    EXPECT_THROW(framework::GunzipText(""), rtl::Exception);
}

}  // namespace
