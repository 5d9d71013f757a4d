#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "report/Fonts.h"
#include "report/PageSet.h"
#include "report/Units.h"

namespace {

using namespace report;

TEST(Fonts, LayoutFamiliesResolveToMetricCompatibleLiberationFonts)
{
    const struct {
        const char* name;
        const char* family;
    } cases[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"courier new", "Liberation Mono"},
    };
    for (const auto& c : cases) {
        const QFontInfo info(ToQFont(Font{c.name, 10}));
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.name;
    }
}

TEST(Fonts, MeasurementsFollowTheFontsMetrics)
{
    // Liberation Mono advances 0.6 em per character: 10 characters at 10 pt
    // are 60 pt = 80 units.
    EXPECT_NEAR(MeasureText(Font{"Courier New", 10}, QStringLiteral("0123456789")), PointsToUnits(60), 0.05);
    // Widths scale with the size and do not depend on any screen.
    const QString text = QStringLiteral(u"DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA");
    const double at8 = MeasureText(Font{"Arial", 8}, text);
    const double at16 = MeasureText(Font{"Arial", 16}, text);
    EXPECT_NEAR(at16, 2 * at8, 0.02 * at8);
    EXPECT_GT(MeasureText(Font{"Arial", 8, true, false}, text), at8);
    const FontMetrics metrics = MeasureFont(Font{"Times New Roman", 12});
    EXPECT_NEAR(metrics.lineHeight, metrics.ascent + metrics.descent, 1e-9);
    EXPECT_GT(metrics.lineHeight, PointsToUnits(12));
}

TEST(Fonts, ExplicitLineBreaks)
{
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitLines(QString()), QStringList{QString()});
    EXPECT_EQ(SplitLines(QStringLiteral("abc")), QStringList{"abc"});
    EXPECT_EQ(SplitLines(QStringLiteral("\nab\r")), (QStringList{"", "ab", ""}));
    EXPECT_EQ(SplitLines(QStringLiteral("ab\r\n")), (QStringList{"ab", ""}));
}

TEST(Fonts, WordWrapBreaksAtBlanksAndInsideOverlongWords)
{
    const Font mono{"Courier New", 10};
    const double charWidth = MeasureText(mono, QStringLiteral("x"));
    const double width = charWidth * 10 + 0.01;  // ten characters a line
    EXPECT_EQ(WrapLine(mono, QStringLiteral("aaaa bbbb cccc"), width), (QStringList{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(WrapLine(mono, QStringLiteral("abcdefghijklmnopqrstuvwxy"), width),
              (QStringList{"abcdefghij", "klmnopqrst", "uvwxy"}));
    EXPECT_EQ(WrapLine(mono, QStringLiteral("short"), width), QStringList{"short"});
    for (const QString& line : WrapLine(mono, QStringLiteral("one two three four five six seven eight"), width))
        EXPECT_LE(MeasureText(mono, line), width);
}

// WrapLine's rule, measuring every candidate line whole: what the wrapping
// gives, in time that grows with the square of a long word.
QStringList WrapMeasuringEachCandidate(const Font& font, const QString& line, double width)
{
    if (line.isEmpty() || MeasureText(font, line) <= width)
        return {line};
    QStringList result;
    QString current;
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype start = i;
        while (i < line.size() && line[i] == u' ')
            ++i;
        while (i < line.size() && line[i] != u' ')
            ++i;
        const QString piece = line.mid(start, i - start);
        if (current.isEmpty() || MeasureText(font, current + piece) <= width) {
            current += piece;
        } else {
            result.append(current);
            current = piece;
            while (current.startsWith(u' '))
                current.remove(0, 1);
        }
        while (MeasureText(font, current) > width && current.size() > 1) {
            qsizetype fit = 1;
            while (fit < current.size() && MeasureText(font, current.left(fit + 1)) <= width)
                ++fit;
            result.append(current.left(fit));
            current = current.mid(fit);
        }
    }
    result.append(current);
    return result;
}

// Long lines, with and without blanks, in a font whose letters differ in
// width, wrap as measuring each candidate line whole wraps them (the
// characters' advances are added once each, in the same order), and the
// lines counted up to a limit stop there.
TEST(Fonts, LongLinesWrapAsMeasuringEachLineWhole)
{
    const Font font{"Arial", 7};
    QString word;
    while (word.size() < 8000)
        word += QStringLiteral(u"ABCDEFGHIJ\u00c7\u00c3iiilWMW.");
    QString words;
    for (int i = 0; words.size() < 8000; ++i)
        words += QString(i % 7 == 0 ? 2 : 1, u' ') + word.left(1 + i % 41);
    const QString cases[] = {word, words, QStringLiteral("   ") + words + QStringLiteral("   "),
                             words + QStringLiteral(" ") + word + QStringLiteral(" X")};
    for (const double width : {150.0, 3.0}) {
        for (const QString& line : cases) {
            SCOPED_TRACE(width);
            const QStringList lines = WrapLine(font, line, width);
            ASSERT_GT(lines.size(), 100);
            EXPECT_EQ(lines, WrapMeasuringEachCandidate(font, line, width));
            EXPECT_EQ(CountWrappedLines(font, line, width, 1'000'000), lines.size());
            EXPECT_EQ(CountWrappedLines(font, line, width, 7), 7);
        }
    }
}

// The drawn width of a text at a resolution, in report units: from the
// first to the last column of ink.
double DrawnWidth(const Font& font, const QString& text, double scale)
{
    Page page{QSizeF(UnitsToMm(600), UnitsToMm(40)), {}};
    TextItem item;
    item.box = QRectF(10, 5, 580, 30);
    item.text = text;
    item.font = font;
    item.origin = PlaceText(font, text, item.box.size(), Alignment::Left, VerticalAlignment::Top);
    page.items.push_back({item, QRectF()});
    QImage image(qRound(600 * scale), qRound(40 * scale), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 * scale / 0.0254));
    image.setDotsPerMeterY(qRound(96 * scale / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        RenderPage(page, painter, scale);
    }
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return (right - left + 1) / scale;
}

// A text prints as wide as the layout measured it, on the screen's 96 dpi
// as at a printer's 600: a screen would round a 10-point font to 13 pixels
// (2.5 % narrower) and a 7-point one to 9 (3.6 %), and text laid out to its
// box's width would then run past it on paper, or leave a gap on screen.
TEST(Fonts, TextHasTheMeasuredSizeOnScreenAndAtPrintResolution)
{
    const QString text = QStringLiteral(u"INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO 1234567890");
    for (const Font& font : {Font{"Arial", 10}, Font{"Arial", 7, true, false}, Font{"Times New Roman", 8},
                             Font{"Courier New", 6.5}}) {
        SCOPED_TRACE(font.name + " " + std::to_string(font.size));
        const double measured = MeasureText(font, text);
        const double screen = DrawnWidth(font, text, 1.0);
        const double print = DrawnWidth(font, text, 6.25);  // 600 dpi
        // Ink is a little narrower than the advance (side bearings).
        EXPECT_NEAR(print, measured, 3);
        EXPECT_NEAR(screen, print, 1.5);
    }
}

}  // namespace
