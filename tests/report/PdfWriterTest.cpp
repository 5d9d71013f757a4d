// The engine's own PDF writer checked against the painter and the PDF tools:
// every kind of page item looks the same in the PDF as on the screen, the
// embedded font subsets are sound fonts, every character reads back, and
// the file stays valid at its edges (empty pages, many pages, pictures
// shared by pages, fonts that lack a character).
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "PdfTools.h"
#include "report/GlyphTable.h"
#include "report/PageSet.h"
#include "report/PdfFile.h"
#include "report/PdfFont.h"
#include "report/PdfWriter.h"
#include "report/QtText.h"
#include "report/TrueTypeFont.h"

namespace {

using namespace report;

// ------------------------------------------------------------ page items

// A text at a corner, in a box that fits it, read at an angle.
TextItem Text(const QString& text, const Font& font, QPointF at, int angle = 0, QColor color = Qt::black)
{
    const double width = MeasureText(font, text) + 4;
    const double height = MeasureFont(font).lineHeight + 2;
    const bool upright = angle == 0 || angle == 180;
    TextItem item;
    item.text = text;
    item.font = font;
    item.color = color;
    item.angle = angle;
    item.box = QRectF(at, upright ? QSizeF(width, height) : QSizeF(height, width));
    item.origin = PlaceText(font, text, QSizeF(width, height), Alignment::Left, VerticalAlignment::Top);
    return item;
}

LineItem Line(QPointF from, QPointF to, double width, PenStyle style = PenStyle::Solid, QColor color = Qt::black)
{
    return LineItem{from, to, color, width, style};
}

RectItem Rect(const QRectF& rect, QColor fill, QColor pen = Qt::transparent, double penWidth = 1,
              PenStyle style = PenStyle::Solid)
{
    return RectItem{rect, fill, pen, penWidth, style};
}

// A picture with soft edges: a coloured disc whose opacity fades outwards,
// on a fully transparent ground.
QImage FadingDisc(QImage::Format format, QColor color)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double r = std::hypot(x - 23.5, y - 23.5) / 24;
            QColor c = color;
            c.setAlphaF(std::clamp(1.2 - r, 0.0, 1.0));
            image.setPixelColor(x, y, c);
        }
    return image.convertToFormat(format);
}

// A picture with a palette, some of whose colours are transparent or
// translucent (as logos saved with a palette often are).
QImage PalettePicture()
{
    QImage image(12, 12, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 0, 0, 255), qRgba(0, 160, 0, 120), qRgba(0, 0, 0, 255)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, static_cast<uint>((x / 3 + y / 4) % 4));
    return image;
}

// A module bitmap such as a QR code's: one bit per module, irregular enough
// that a shifted or mirrored copy does not match it.
QImage Modules(int size)
{
    QImage image(size, size, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    quint32 seed = 12345;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, (seed >> 16) % 3 == 0 || (x < 7 && y < 7 && (x % 6 == 0 || y % 6 == 0)) ? 1 : 0);
        }
    return image;
}

// One region of the test page: the items of one case and the place they
// are drawn in.
struct Case {
    std::string name;
    QRectF area;
    std::vector<PageItem> items;
};

void Add(Case& c, PageItemBody body, QRectF clip = {}) { c.items.push_back(PageItem{std::move(body), clip}); }

// Four texts at the four angles in a font, accented capitals included.
Case FourAngles(const std::string& name, QPointF at, const Font& font)
{
    Case c{name, QRectF(at, QSizeF(370, 210)), {}};
    const QString text = ToQString("\xC3\xC7\xC9\xF5\xFC Agfj 1/4");
    Add(c, Text(text, font, at + QPointF(40, 6)));
    Add(c, Text(text, font, at + QPointF(40, 60), 180));
    Add(c, Text(text, font, at + QPointF(6, 6), 90));
    Add(c, Text(text, font, at + QPointF(330, 6), 270));
    return c;
}

// Every kind of item on one page, each in a region of its own.
std::vector<Case> EveryKindOfItem()
{
    std::vector<Case> cases;
    cases.push_back(FourAngles("Arial at four angles", {10, 10}, Font{"Arial", 14}));
    cases.push_back(FourAngles("Times New Roman bold at four angles", {410, 10}, Font{"Times New Roman", 14, true}));
    cases.push_back(FourAngles("Courier New at four angles", {10, 230}, Font{"Courier New", 13}));
    cases.push_back(FourAngles("Arial bold small at four angles", {410, 230}, Font{"Arial", 9, true}));

    Case lines{"lines", QRectF(10, 450, 370, 200), {}};
    double y = 460;
    for (const double width : {1.0, 2.0, 4.0}) {
        Add(lines, Line({20, y}, {370, y}, width));
        Add(lines, Line({20, y + 20}, {370, y + 20}, width, PenStyle::Dash));
        Add(lines, Line({20, y + 40}, {370, y + 40}, width, PenStyle::Dot));
        y += 60;
    }
    Add(lines, Line({380, 450}, {380, 640}, 2, PenStyle::Dash, QColor(200, 0, 0)));
    cases.push_back(std::move(lines));

    Case rects{"rectangles", QRectF(410, 450, 370, 200), {}};
    Add(rects, Rect(QRectF(420, 460, 100, 60), QColor(40, 40, 40)));
    Add(rects, Rect(QRectF(540, 460, 100, 60), Qt::transparent, Qt::black, 1));
    Add(rects, Rect(QRectF(660, 460, 100, 60), Qt::transparent, Qt::black, 6));
    Add(rects, Rect(QRectF(420, 560, 100, 60), QColor(255, 220, 0), QColor(0, 0, 160), 4));
    Add(rects, Rect(QRectF(540, 560, 100, 60), Qt::transparent, Qt::black, 2, PenStyle::Dash));
    Add(rects, Rect(QRectF(660, 560, 100, 60), QColor(0, 128, 0), Qt::black, 3, PenStyle::Dot));
    cases.push_back(std::move(rects));

    Case pictures{"pictures with transparency", QRectF(10, 670, 370, 160), {}};
    Add(pictures, Rect(QRectF(20, 730, 350, 20), Qt::black));
    Add(pictures, ImageItem{QRectF(20, 680, 140, 140), FadingDisc(QImage::Format_ARGB32, QColor(0, 0, 200)), true});
    Add(pictures, ImageItem{QRectF(190, 680, 140, 140),
                            FadingDisc(QImage::Format_ARGB32_Premultiplied, QColor(220, 0, 0)), true});
    Add(pictures, ImageItem{QRectF(336, 700, 36, 72), PalettePicture(), false});
    cases.push_back(std::move(pictures));

    Case gray{"grey pictures with transparency", QRectF(410, 670, 170, 160), {}};
    Add(gray, Rect(QRectF(420, 730, 150, 20), Qt::black));
    Add(gray, ImageItem{QRectF(420, 700, 75, 75), FadingDisc(QImage::Format_ARGB32, QColor(255, 255, 255)), true});
    Add(gray, ImageItem{QRectF(500, 700, 75, 75),
                        FadingDisc(QImage::Format_ARGB32_Premultiplied, QColor(230, 230, 230)), true});
    cases.push_back(std::move(gray));

    Case modules{"module bitmap enlarged without smoothing", QRectF(600, 670, 180, 160), {}};
    Add(modules, ImageItem{QRectF(610, 680, 125, 125), Modules(25), false});
    cases.push_back(std::move(modules));

    // A clip that cuts through a text, a filled rectangle, a line and a
    // picture; the rectangle's border is outside the clip.
    Case clipped{"items cut by a clip", QRectF(10, 850, 370, 160), {}};
    const QRectF clip(60, 870, 200, 100);
    Add(clipped, Rect(QRectF(20, 860, 350, 140), Qt::transparent, Qt::black, 1));
    Add(clipped, Text(ToQString("RECORTADO \xC0 METADE"), Font{"Arial", 28, true}, {40, 880}), clip);
    Add(clipped, Rect(QRectF(30, 930, 150, 60), QColor(60, 60, 60)), clip);
    Add(clipped, Line({30, 900}, {340, 990}, 3), clip);
    Add(clipped, ImageItem{QRectF(220, 920, 100, 100), Modules(10), false}, clip);
    Add(clipped, Text(ToQString("fora"), Font{"Arial", 12}, {300, 975}));
    cases.push_back(std::move(clipped));

    // Translucent colours over dark items: the ink below shows through.
    Case translucent{"translucent colours", QRectF(410, 850, 370, 160), {}};
    Add(translucent, Rect(QRectF(420, 860, 160, 140), Qt::black));
    Add(translucent, Rect(QRectF(500, 900, 180, 60), QColor(255, 255, 255, 128)));
    Add(translucent, Text(ToQString("MARCA"), Font{"Arial", 30, true}, {590, 870}, 0, QColor(0, 0, 0, 90)));
    Add(translucent, Line({600, 990}, {770, 990}, 8, PenStyle::Solid, QColor(0, 0, 200, 100)));
    Add(translucent, Rect(QRectF(700, 900, 60, 60), Qt::transparent, QColor(0, 0, 0, 60), 10));
    cases.push_back(std::move(translucent));

    // A line across the page: glyph advances that differ from the
    // painter's add up to a visible shift by its end.
    Case wide{"text across the page", QRectF(10, 1030, 780, 60), {}};
    const QString sentence = ToQString("Valor aproximado dos tributos: R$ 1.234,56 (fonte: IBPT) - "
                                       "Documento emitido por ME ou EPP optante pelo Simples Nacional");
    Add(wide, Text(sentence, Font{"Times New Roman", 10}, {12, 1032}));
    Add(wide, Text(sentence, Font{"Arial", 8}, {12, 1050}));
    Add(wide, Text(sentence.left(80), Font{"Courier New", 9}, {12, 1068}));
    cases.push_back(std::move(wide));
    return cases;
}

Page PageOf(const std::vector<Case>& cases)
{
    Page page;
    page.sizeMm = QSizeF(210, 297);
    for (const Case& c : cases)
        page.items.insert(page.items.end(), c.items.begin(), c.items.end());
    return page;
}

// ------------------------------------------------------- comparing pictures

QImage Painted(const Page& page, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(page, painter, 1.0);
    painter.end();
    return image;
}

// Where the ink lies: the pixels darker than mid-grey, each grown by one
// pixel on every side when `grow` is set (antialiased edges fall on either
// side of the threshold).
std::vector<bool> InkMask(const QImage& image, const QRect& area, bool grow)
{
    const int w = area.width();
    const int h = area.height();
    std::vector<bool> dark(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dark[static_cast<std::size_t>(y * w + x)] = qGray(image.pixel(area.left() + x, area.top() + y)) < 128;
    if (!grow)
        return dark;
    std::vector<bool> grown(dark.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    const int xx = x + dx;
                    const int yy = y + dy;
                    any = xx >= 0 && yy >= 0 && xx < w && yy < h && dark[static_cast<std::size_t>(yy * w + xx)];
                }
            grown[static_cast<std::size_t>(y * w + x)] = any;
        }
    return grown;
}

// How far two pictures of one region differ.
struct Difference {
    int ink = 0;        // dark pixels of both pictures
    int stray = 0;      // dark pixels of either with no dark pixel of the other beside them
    double tone = 0;    // largest difference of the amount of a colour, as a share of the larger
};

Difference Compare(const QImage& a, const QImage& b, const QRect& area)
{
    Difference d;
    const std::vector<bool> inkA = InkMask(a, area, false);
    const std::vector<bool> inkB = InkMask(b, area, false);
    const std::vector<bool> nearA = InkMask(a, area, true);
    const std::vector<bool> nearB = InkMask(b, area, true);
    for (std::size_t i = 0; i < inkA.size(); ++i) {
        d.ink += inkA[i] + inkB[i];
        d.stray += (inkA[i] && !nearB[i]) + (inkB[i] && !nearA[i]);
    }
    // The amount of each colour apart, so that a colour turned into another
    // of the same weight still counts.
    double colourA[3] = {};
    double colourB[3] = {};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            colourA[0] += 255 - qRed(pa), colourA[1] += 255 - qGreen(pa), colourA[2] += 255 - qBlue(pa);
            colourB[0] += 255 - qRed(pb), colourB[1] += 255 - qGreen(pb), colourB[2] += 255 - qBlue(pb);
        }
    for (int c = 0; c < 3; ++c)
        d.tone = std::max(d.tone, std::abs(colourA[c] - colourB[c]) / std::max({colourA[c], colourB[c], 255.0 * 100}));
    return d;
}

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Write(const PageSet& pages, const QString& name = QStringLiteral("out.pdf"))
    {
        return reporttest::WritePdf(pages, Path(name));
    }

    // Draws the cases on one page through the PDF and through the painter:
    // each case's region must show the same ink in the same colours.
    void ExpectDrawnAsPainted(const std::vector<Case>& cases)
    {
        SKIP_WITHOUT_TOOL("pdftoppm");
        PageSet pages;
        pages.pages.push_back(PageOf(cases));
        const QImage written = reporttest::PdfPageImage(Write(pages), 1, 96, dir_.path())
                                   .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(written.isNull());
        ASSERT_EQ(written.width(), 794);
        ASSERT_EQ(written.height(), 1123);
        const QImage painted = Painted(pages.pages.front(), written.size());

        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QRect area = c.area.toAlignedRect().adjusted(-3, -3, 3, 3);
            const Difference d = Compare(painted, written, area);
            EXPECT_GT(d.ink, 200) << "the case draws nothing dark";
            EXPECT_LE(d.stray, std::max(6, d.ink / 50)) << "of " << d.ink << " dark pixels";
            EXPECT_LE(d.tone, 0.05);
        }
    }

    QTemporaryDir dir_;
};

// ------------------------------------------------------------------ tests

TEST_F(PdfWriterTest, DrawsEveryKindOfItemAsThePainterDoes) { ExpectDrawnAsPainted(EveryKindOfItem()); }

// The writer sets colours, pens and fonts only when they change, and writes
// a clip's items from the clip's top: what the items inside a clip set must
// not be taken for set after it, nor its origin kept.
TEST_F(PdfWriterTest, ItemsAfterAClipAreDrawnAsThePainterDoes)
{
    const Font font{"Times New Roman", 20, true};
    const QRectF clip(150, 60, 300, 120);
    Case around{"a clip among items of other colours, pens and fonts", QRectF(10, 10, 780, 200), {}};
    Add(around, Rect(QRectF(20, 70, 100, 40), QColor(200, 0, 0)));
    Add(around, ImageItem{QRectF(160, 70, 40, 40), Modules(10), false}, clip);
    Add(around, Text(QStringLiteral("Dentro"), font, {210, 70}, 0, QColor(0, 0, 230)), clip);
    Add(around, Line({160, 150}, {440, 150}, 4, PenStyle::Dash, QColor(0, 140, 0)), clip);
    Add(around, Text(QStringLiteral("Depois"), font, {470, 70}, 0, QColor(0, 0, 230)));
    Add(around, Line({470, 150}, {760, 150}, 4, PenStyle::Dash, QColor(0, 140, 0)));
    ExpectDrawnAsPainted({around});
}

// Numbers as the page streams write them: at most three decimals, rounded
// half away from zero, without trailing zeros or a negative zero.
TEST(PdfSyntax, NumbersHaveAtMostThreeDecimals)
{
    const std::pair<double, std::string> rows[] = {
        {0, "0"},
        {-0.0004, "0"},
        {7, "7"},
        {-40, "-40"},
        {0.5, "0.5"},
        {0.05, "0.05"},
        {0.007, "0.007"},
        {-0.007, "-0.007"},
        {10.2, "10.2"},
        {123.4567, "123.457"},
        {0.0625, "0.063"},
        {-1.0625, "-1.063"},
        {999.9996, "1000"},
        {595.2755905511812, "595.276"},
        {841.8897637795277, "841.89"},
        {4294967296.25, "4294967296.25"},
        {1e13, "10000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& [value, written] : rows) {
        pdf::Ops ops;
        ops << value;
        EXPECT_EQ(ops.ToByteArray().toStdString(), written + " ") << value;
    }
    pdf::Ops whole;
    whole << 0 << -1 << 40 << std::numeric_limits<int>::max() << std::numeric_limits<int>::min();
    EXPECT_EQ(whole.ToByteArray().toStdString(), "0 -1 40 2147483647 -2147483648 ");
}

// The bytes a reader takes from the literal string at the start of `text`:
// escapes resolved, an unescaped line end read as a line feed, the string
// ending at the parenthesis that balances its first. `length` is how much
// of `text` the string took; 0 when it never ends.
std::string ReadLiteralString(const std::string& text, std::size_t& length)
{
    std::string bytes;
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            c = text[++at];
            bytes += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
            continue;
        }
        if (c == '(' && depth++ == 0)
            continue;
        if (c == ')' && --depth == 0) {
            length = at + 1;
            return bytes;
        }
        if (c == '\r') {
            if (at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
            c = '\n';
        }
        bytes += c;
    }
    length = 0;
    return bytes;
}

// Glyph codes are written as two bytes each in a literal string: the codes
// that are a parenthesis, the backslash or a carriage return read back as
// themselves, whether a text holds them alone or among others.
TEST(PdfSyntax, GlyphCodesReadBackFromTheirStrings)
{
    pdf::PdfFont font(GlyphTable::Of(Font{"Arial"}), "F1");
    QString text;  // 189 characters with glyphs of their own: subset codes 1 to 189
    for (char16_t c = 0x21; c <= 0xFF; ++c)
        if (c < 0x7F || c > 0xA0)
            text += QChar(c);
    const auto read = [&font](const QString& text) {
        pdf::Ops ops;
        font.Encode(text, ops);
        const std::string written = ops.ToByteArray().toStdString();
        std::size_t length = 0;
        const std::string bytes = ReadLiteralString(written, length);
        EXPECT_EQ(length, written.size()) << "the string ends where it was meant to";
        std::vector<int> codes;
        for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
            codes.push_back(static_cast<uchar>(bytes[at]) << 8 | static_cast<uchar>(bytes[at + 1]));
        return codes;
    };
    std::vector<int> all(static_cast<std::size_t>(text.size()));
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(read(text), all);
    for (const int code : {13, 40, 41, 92}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(read(text.mid(code - 1, 1)), std::vector<int>{code});
        EXPECT_EQ(read(text.mid(code - 1, 1) + text.mid(code - 1, 1) + text.mid(0, 1)),
                  (std::vector<int>{code, code, 1}));
    }
}

// A composite glyph: its outline is made of other glyphs.
bool IsComposite(const QRawFont& font, quint32 glyph)
{
    const QByteArray head = font.fontTable("head");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    const auto u16 = [](const QByteArray& data, qsizetype at) {
        return (quint32(quint8(data[at])) << 8) | quint8(data[at + 1]);
    };
    const bool longOffsets = u16(head, 50) != 0;
    const quint32 start = longOffsets ? (u16(loca, 4 * glyph) << 16 | u16(loca, 4 * glyph + 2)) : 2 * u16(loca, 2 * glyph);
    return start + 2 <= quint32(glyf.size()) && static_cast<qint16>(u16(glyf, start)) < 0;
}

// The points of an outline, to compare two outlines.
std::vector<QPointF> Points(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.push_back(path.elementAt(i));
    return points;
}

// Subsets a font to the glyphs of a text, a glyph asked for twice and one
// beyond the font, and checks each glyph of the subset against the original
// under its new number.
void ExpectSoundSubset(const QRawFont& original, bool hasComposites)
{
    const QString accented = ToQString("A\xC3\xC7\xC9\xD5\xDC\xE3\xE7\xE9\xF5\xFCgj&1");
    const TrueTypeFont program(original);
    std::vector<quint32> glyphs{0};
    int composites = 0;
    for (const quint32 glyph : original.glyphIndexesForString(accented)) {
        ASSERT_NE(glyph, 0u);
        glyphs.push_back(glyph);
        composites += IsComposite(original, glyph);
    }
    glyphs.push_back(glyphs[1]);
    const auto beyond = static_cast<quint32>(program.GlyphCount() + 5);
    glyphs.push_back(beyond);
    const std::size_t asked = glyphs.size();
    if (hasComposites) {
        ASSERT_GT(composites, 0) << "the accented letters should be built of other glyphs";
    }

    std::vector<quint32> subsetGlyphs = glyphs;
    const QByteArray data = program.Subset(subsetGlyphs);
    ASSERT_TRUE(std::equal(glyphs.begin(), glyphs.end(), subsetGlyphs.begin()));
    if (composites > 0) {
        EXPECT_GT(subsetGlyphs.size(), asked) << "the parts of composite glyphs are appended";
    }
    EXPECT_LT(data.size(), original.fontTable("glyf").size() / 4);

    const QRawFont subset(data, original.pixelSize(), QFont::PreferNoHinting);
    ASSERT_TRUE(subset.isValid());
    QList<quint32> oldIndexes;
    QList<quint32> newIndexes;
    for (std::size_t i = 0; i < subsetGlyphs.size(); ++i) {
        if (subsetGlyphs[i] == beyond)
            continue;
        oldIndexes.append(subsetGlyphs[i]);
        newIndexes.append(static_cast<quint32>(i));
    }
    const QList<QPointF> oldAdvances = original.advancesForGlyphIndexes(oldIndexes, QRawFont::UseDesignMetrics);
    const QList<QPointF> newAdvances = subset.advancesForGlyphIndexes(newIndexes, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < oldIndexes.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(oldIndexes[i]) + " numbered " + std::to_string(newIndexes[i]));
        const std::vector<QPointF> before = Points(original.pathForGlyph(oldIndexes[i]));
        const std::vector<QPointF> after = Points(subset.pathForGlyph(newIndexes[i]));
        EXPECT_EQ(before.size(), after.size());
        for (std::size_t p = 0; p < std::min(before.size(), after.size()); ++p)
            ASSERT_LT((before[p] - after[p]).manhattanLength(), 0.01) << "point " << p;
        EXPECT_NEAR(oldAdvances[i].x(), newAdvances[i].x(), 0.001);
    }
    // A glyph the font lacks is drawn empty.
    const auto lacking =
        static_cast<quint32>(std::find(subsetGlyphs.begin(), subsetGlyphs.end(), beyond) - subsetGlyphs.begin());
    EXPECT_TRUE(subset.pathForGlyph(lacking).isEmpty());
}

TEST(TrueTypeSubset, GlyphsOfTheReportFontsKeepTheirOutlinesAndAdvances)
{
    for (const Font& font : {Font{"Times New Roman"}, Font{"Arial"}, Font{"Arial", 10, true}, Font{"Courier New"},
                             Font{"Times New Roman", 10, false, true}}) {
        SCOPED_TRACE(font.name + (font.bold ? " bold" : "") + (font.italic ? " italic" : ""));
        ExpectSoundSubset(GlyphTable::Of(font).RawFont(), true);
    }
}

// The report fonts give every glyph an advance of its own and long glyph
// offsets; other fonts share one advance among their last glyphs (most
// monospaced fonts) or keep short offsets.
TEST(TrueTypeSubset, FontsWithSharedAdvancesOrShortOffsets)
{
    const char* const files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf"};
    int found = 0;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const QRawFont font(QString::fromLatin1(file), 100, QFont::PreferNoHinting);
        if (!font.isValid())
            continue;
        ++found;
        ExpectSoundSubset(font, false);
    }
    VX_SKIP_UNLESS(found > 0, "the DejaVu fonts are not installed");
}

// Every character of Windows-1252 that prints, in lines of 24.
QStringList PrintableWindows1252()
{
    std::string all;
    for (int c = 0x21; c <= 0xFF; ++c)
        if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D && c != 0xA0 && c != 0xAD)
            all += static_cast<char>(c);
    QStringList lines;
    for (std::size_t at = 0; at < all.size(); at += 24)
        lines << ToQString(all.substr(at, 24));
    return lines;
}

TEST_F(PdfWriterTest, EveryPrintableCharacterReadsBack)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    PageSet pages;
    Page page;
    page.sizeMm = QSizeF(210, 297);
    const QStringList lines = PrintableWindows1252();
    // The blanks and the soft hyphen between letters, where they show.
    const QString blanks = ToQString("[a b\xA0" "c\xAD" "d]");
    page.items.push_back(PageItem{Text(blanks, Font{"Arial", 11}, {30, 20}), {}});
    double y = 50;
    for (const Font& font : {Font{"Arial", 11}, Font{"Times New Roman", 11, true}, Font{"Courier New", 11}}) {
        for (const QString& line : lines) {
            page.items.push_back(PageItem{Text(QStringLiteral("[") + line + QStringLiteral("]"), font, {30, y}), {}});
            y += 24;
        }
        y += 10;
    }
    pages.pages.push_back(page);
    const QString pdf = Write(pages);
    EXPECT_EQ(reporttest::PdfProblems(pdf, dir_.path()), QStringList());
    const QString text = reporttest::PdfText(pdf);
    // pdftotext writes the no-break space as a plain one.
    EXPECT_TRUE(text.contains(ToQString("[a b c\xAD" "d]"))) << text.toStdString();
    for (const QString& line : lines)
        EXPECT_EQ(text.count(QStringLiteral("[") + line + QStringLiteral("]")), 3) << line.toStdString();
}

TEST_F(PdfWriterTest, CharactersTheFontLacksLeaveASoundFile)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    PageSet pages;
    Page page;
    page.sizeMm = QSizeF(80, 60);
    // An ideograph, a character beyond the 16-bit range and a control
    // character among letters the font has.
    page.items.push_back(PageItem{Text(QStringLiteral(u"Nota \u4E2D\U0001F600\u0007 fim"), Font{"Arial", 12}, {10, 10}), {}});
    page.items.push_back(PageItem{Text(QStringLiteral(u"\u4E2D\u6587"), Font{"Courier New", 12}, {10, 50}), {}});
    page.items.push_back(PageItem{Text(QStringLiteral(u"Segunda linha"), Font{"Courier New", 12}, {10, 90}), {}});
    pages.pages.push_back(page);
    const QString pdf = Write(pages);
    EXPECT_EQ(reporttest::PdfProblems(pdf, dir_.path()), QStringList());
    const QString text = reporttest::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Nota"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("fim"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Segunda linha"))) << text.toStdString();
}

TEST_F(PdfWriterTest, ManyPagesShareOnePictureAndOneFontEach)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    const QImage logo = FadingDisc(QImage::Format_ARGB32, QColor(0, 90, 0));
    const QImage modules = Modules(21);
    constexpr int kPages = 40;
    PageSet pages;
    for (int i = 1; i <= kPages; ++i) {
        Page page;
        page.sizeMm = i % 2 ? QSizeF(210, 297) : QSizeF(80, 200);
        if (i == 20) {  // a page with nothing on it
            pages.pages.push_back(page);
            continue;
        }
        const QImage copy = logo;  // a copy of one picture, as each band run holds
        page.items.push_back(PageItem{ImageItem{QRectF(10, 10, 60, 60), copy, true}, {}});
        page.items.push_back(PageItem{ImageItem{QRectF(10, 80, 84, 84), modules, false}, {}});
        page.items.push_back(
            PageItem{Text(QStringLiteral(u"Página %1 de %2").arg(i).arg(kPages), Font{"Arial", 10}, {100, 20}), {}});
        page.items.push_back(PageItem{Text(QStringLiteral(u"Série %1").arg(i), Font{"Arial", 10, true}, {100, 40}),
                                      QRectF(0, 0, 300, 300)});
        pages.pages.push_back(page);
    }
    int written = 0;
    const QByteArray pdf = WritePdf(pages, PdfDocumentInfo{}, [&written](int page) { EXPECT_EQ(page, written++); });
    EXPECT_EQ(written, kPages);
    const QString path = Path(QStringLiteral("pages.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    EXPECT_EQ(reporttest::PdfProblems(path, dir_.path()), QStringList());
    EXPECT_EQ(reporttest::PdfInfo(path, QStringLiteral("Pages")), QString::number(kPages));

    // Every page but the empty one draws the picture, its soft mask and the
    // module bitmap: always the same two image objects, the bitmap not
    // smoothed.
    std::map<QString, std::set<QString>> objects;  // type and interpolation -> objects
    std::map<QString, int> perPage;
    for (const QStringList& row : reporttest::PdfImageList(path)) {
        ASSERT_GE(row.size(), 11) << row.join(u' ').toStdString();
        objects[row[2] + u' ' + row[3] + u' ' + row[9]].insert(row[10]);
        ++perPage[row[0]];
    }
    EXPECT_EQ(objects.size(), 3u);
    for (const char* kind : {"image 48 yes", "smask 48 no", "image 21 no"})
        EXPECT_EQ(objects[QString::fromLatin1(kind)].size(), 1u) << kind;
    EXPECT_EQ(perPage.size(), std::size_t{kPages - 1});
    EXPECT_EQ(perPage.count(QStringLiteral("20")), 0u);
    for (const auto& [page, count] : perPage)
        EXPECT_EQ(count, 3) << "page " << page.toStdString();
    // One subset for each font, with its map back to the characters.
    const std::vector<QStringList> fonts = reporttest::PdfFontList(path);
    ASSERT_EQ(fonts.size(), 2u);
    for (const QStringList& font : fonts)
        EXPECT_EQ(font.mid(font.size() - 5, 3), QStringList({"yes", "yes", "yes"})) << font.join(u' ').toStdString();

    for (const int i : {1, 2, 19, 21, 39, 40}) {
        SCOPED_TRACE(i);
        const QString text = reporttest::PdfText(path, i);
        EXPECT_TRUE(text.contains(QStringLiteral(u"Página %1 de %2").arg(i).arg(kPages))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(u"Série %1").arg(i))) << text.toStdString();
    }
    EXPECT_EQ(reporttest::PdfText(path, 20).trimmed(), QString());
    const QImage empty = reporttest::PdfPageImage(path, 20, 30, dir_.path());
    ASSERT_FALSE(empty.isNull());
    EXPECT_NEAR(empty.width(), 94.5, 1);  // 80 x 200 mm at 30 dpi
    EXPECT_NEAR(empty.height(), 236.2, 1);
    EXPECT_TRUE(reporttest::DarkBox(empty).isNull());
    EXPECT_FALSE(reporttest::DarkBox(reporttest::PdfPageImage(path, 21, 30, dir_.path())).isNull());
}

TEST_F(PdfWriterTest, DocumentInformation)
{
    SKIP_WITHOUT_TOOL("pdfinfo");
    PageSet pages;
    pages.pages.push_back(Page{QSizeF(100, 100), {}});
    struct Row {
        const char* name;
        PdfDocumentInfo info;
        QString title;  // as pdfinfo shows it; empty: no title
    };
    const Row rows[] = {
        {"every field empty", PdfDocumentInfo{}, QString()},
        {"title with PDF string delimiters and accents",
         PdfDocumentInfo{QStringLiteral(u"Nota (cópia) \\ n\u00BA 1 \U0001F600"), QStringLiteral("Autor"),
                         QString(), QString(), QStringLiteral("Produtor"), QByteArray()},
         QStringLiteral(u"Nota (cópia) \\ n\u00BA 1 \U0001F600")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = Path(QStringLiteral("info.pdf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WritePdf(pages, row.info));
        file.close();
        EXPECT_EQ(reporttest::PdfProblems(path, dir_.path()), QStringList());
        EXPECT_EQ(reporttest::PdfInfo(path, QStringLiteral("Title")), row.title);
        EXPECT_EQ(reporttest::PdfInfo(path, QStringLiteral("Author")), row.info.author);
        EXPECT_EQ(reporttest::PdfInfo(path, QStringLiteral("Producer")), row.info.producer);
        EXPECT_FALSE(reporttest::PdfInfo(path, QStringLiteral("CreationDate")).isEmpty());
        EXPECT_EQ(reporttest::PdfXmp(path).trimmed(), QString());
        EXPECT_PAGE_SIZE(path, 100, 100);
    }
}

}  // namespace
