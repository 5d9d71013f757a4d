#include <gtest/gtest.h>

#include <QFontInfo>

#include "report/Fonts.h"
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

}  // namespace

#include <QPainter>

#include "report/PageSet.h"

namespace {

// The drawn width of a text at a resolution, in report units.
double DrawnWidth(const report::Font& font, const QString& text, double scale)
{
    report::Page page{QSizeF(report::UnitsToMm(600), report::UnitsToMm(40)), {}};
    report::TextItem item;
    item.box = QRectF(10, 5, 580, 30);
    item.text = text;
    item.font = font;
    item.origin = report::PlaceText(font, text, item.box.size(), report::Alignment::Left,
                                    report::VerticalAlignment::Top);
    page.items.push_back({item, QRectF()});
    QImage image(qRound(600 * scale), qRound(40 * scale), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 * scale / 0.0254));
    image.setDotsPerMeterY(qRound(96 * scale / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        report::RenderPage(page, painter, scale);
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

TEST(Fonts, TextHasTheMeasuredSizeOnScreenAndAtPrintResolution)
{
    // A screen at 96 dpi would round a 10-point font to 13 pixels (2.5 %
    // narrower); the engine draws the same size at every resolution.
    const report::Font font{"Arial", 10};
    const QString text = QStringLiteral(u"INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO 1234567890");
    const double measured = report::MeasureText(font, text);
    const double screen = DrawnWidth(font, text, 1.0);
    const double print = DrawnWidth(font, text, 6.25);  // 600 dpi
    // Ink is a little narrower than the advance (side bearings).
    EXPECT_NEAR(print, measured, 3);
    EXPECT_NEAR(screen, print, 1.5);
}

}  // namespace
