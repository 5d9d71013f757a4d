#include <gtest/gtest.h>

#include "report/QtText.h"
#include "tests/support/ShownText.h"

namespace {

TEST(QtText, ConvertsWindows1252BothWays)
{
    // "Não" as Windows-1252 bytes, the euro sign and the typographic quotes
    // of the 0x80-0x9F range.
    const std::string text = "N\xE3o \x80 \x93x\x94";
    const QString converted = report::ToQString(text);
    EXPECT_EQ(converted, QStringLiteral(u"Não € “x”"));
    EXPECT_EQ(report::FromQString(converted), text);
}

TEST(QtText, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(report::FromQString(QStringLiteral(u"a\u4E2Db\U0001F600c")), "a?b?c");
}

TEST(QtText, SourceLiteralsAreWindows1252)
{
    // Narrow literals are compiled as Windows-1252: "ç" is one byte.
    const std::string literal = "Descrição";
    EXPECT_EQ(literal.size(), 9u);
    EXPECT_EQ(report::ToQString(literal), QStringLiteral(u"Descrição"));
}

}  // namespace

// A tooltip of any text shows that text, markup and all.
TEST(QtText, APlainToolTipShowsItsTextAsItStands)
{
    for (const QString& text : {QStringLiteral("<h1>Nota</h1>"), QStringLiteral("<img src=x> & <b>"),
                                QStringLiteral("1 < 2 > 0 &amp;"), QStringLiteral("Modelo: 55 - NFe"), QString()})
        EXPECT_EQ(vxtest::ShownToolTip(report::PlainToolTip(text)), text) << text.toStdString();
}
