#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe_print/DANFeText.h"
#include "rtl/DateTime.h"

namespace nfe_print {
namespace {

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

std::vector<std::string> Wrap(const std::string& text, int width)
{
    std::vector<std::string> lines;
    InsereLinhas(text, width, lines);
    return lines;
}

TEST(InsereLinhas, BreaksAfterTheLastBlankAndAtEverySemicolon)
{
    EXPECT_TRUE(Wrap("", 81).empty());
    EXPECT_EQ(Wrap("um dois tres quatro", 10), (std::vector<std::string>{"um dois ", "tres ", "quatro"}));
    // A ";" ends the line even when the line is short.
    EXPECT_EQ(Wrap("curto; texto", 81), (std::vector<std::string>{"curto;", "texto"}));
    // A word longer than the line is cut.
    EXPECT_EQ(Wrap("abcdefghijkl mn", 5), (std::vector<std::string>{"abcde", "fghij", "kl mn"}));
    // A last word one character longer than the rest of the line moves
    // whole to the next line instead of being cut.
    EXPECT_EQ(Wrap("ab cdefghij", 10), (std::vector<std::string>{"ab ", "cdefghij"}));
}

TEST(InsereLinhas, NeverLosesTextHoweverManyLinesItTakes)
{
    // Many short ";" pieces: far more lines than the text's length divided
    // by the width would suggest.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "item " + std::to_string(i) + ";";
    const auto lines = Wrap(text, 81);
    EXPECT_EQ(lines.size(), 40u);  // a fixed 10 + length / width passes would stop at 14
    EXPECT_EQ(lines.back(), "item 39;");

    std::string words;
    for (int i = 0; i < 300; ++i)
        words += "palavra" + std::to_string(i) + " ";
    const auto wrapped = Wrap(words, 81);
    for (const std::string& line : wrapped)
        EXPECT_LE(line.size(), 81u);
    // Every character is placed; only a blank that started a line is gone.
    auto withoutBlanks = [](std::string t) {
        std::erase(t, ' ');
        return t;
    };
    EXPECT_EQ(withoutBlanks(Joined(wrapped)), withoutBlanks(words));
}

TEST(JoinWrappedLines, KeepsABlankBetweenLinesThatHaveNone)
{
    const std::vector<std::string> lines{"primeira;", "segunda linha ", "terceira", " quarta"};
    EXPECT_EQ(JoinWrappedLines(lines, 0), "primeira; segunda linha terceira quarta");
    EXPECT_EQ(JoinWrappedLines(lines, 2), "terceira quarta");
    EXPECT_EQ(JoinWrappedLines(lines, 4), "");
}

TEST(DANFeText, SmallRoutines)
{
    EXPECT_EQ(BuscaDireita(" ", "a b c"), 4);
    EXPECT_EQ(BuscaDireita(" ", "abc"), 0);
    EXPECT_EQ(BuscaDireita("ab", "abab"), 0);

    EXPECT_EQ(QuebraLinha(true), "\r\n");
    EXPECT_EQ(QuebraLinha(false), " - ");

    EXPECT_DOUBLE_EQ(ManterDesPro(false, 10, 100), 10);
    EXPECT_DOUBLE_EQ(ManterDesPro(true, 10, 200), 5);
    EXPECT_DOUBLE_EQ(ManterDesPro(true, 10, 0), 0);  // a zero total never divides
    EXPECT_DOUBLE_EQ(ManterDesPro(true, 0, 0), 0);

    EXPECT_EQ(TrataDocumento(""), "");
    EXPECT_EQ(TrataDocumento("12345678909"), " CPF: 123.456.789-09");
    EXPECT_EQ(TrataDocumento("11222333000181"), " CNPJ: 11.222.333/0001-81");
}

TEST(DANFeText, AnAbsentDateIsAnEmptyBoxNeverTheEpoch)
{
    EXPECT_EQ(DisplayDateOrEmpty(0), "");
    EXPECT_EQ(LocaleDateOrEmpty(0), "");
    EXPECT_EQ(LocaleDateTimeOrEmpty(0), "");
    EXPECT_EQ(DisplayDateOrEmpty(rtl::EncodeDate(2018, 8, 17)), "17/08/2018");
}

TEST(DANFeText, KeysAndPdfNames)
{
    EXPECT_EQ(AccessKeyOfId("NFe35180834128745000152550010000476121675985748"),
              "35180834128745000152550010000476121675985748");
    EXPECT_EQ(AccessKeyOfId("NFe3518081ABCD2EFGH34455001"), "3518081ABCD2EFGH34455001");
    EXPECT_EQ(FormatKeyInGroups("1234ABCD12"), "1234 ABCD 12");
    EXPECT_EQ(DanfePdfFileName("NFe35180834128745000152550010000476121675985748"),
              "35180834128745000152550010000476121675985748-nfe.pdf");
    // A key with letters names its file with them.
    EXPECT_EQ(DanfePdfFileName("NFe3518081ABCD2EFGH34455001"), "3518081ABCD2EFGH34455001-nfe.pdf");
    // Nothing but the letters and digits of the Id reaches the name: no
    // folder, no "..".
    EXPECT_EQ(DanfePdfFileName("NFe../../etc/x35/1"), "ETCX351-nfe.pdf");
}

}  // namespace
}  // namespace nfe_print
