#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <numeric>

#include "report/TextFit.h"
#include "report/Code128.h"
#include "report/Elements.h"
#include "report/QtText.h"
#include "report/Report.h"
#include "report/ReportError.h"

namespace {

using namespace report;

// A text lowers its font to fit its box; one that does not fit even at the
// smallest size keeps the start that fits (cut at a blank) and gives back
// the rest, so that nothing is drawn outside the box and nothing is lost.
TEST(FittedCaption, ShrinksThenCutsAtABlankAndGivesBackTheRest)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "b", 20);
    auto& label = band.Add<Label>("l");
    label.SetBounds(0, 0, 100, 12);
    label.SetFont({"Times New Roman", 10, false, false});
    EXPECT_EQ(SetFittedCaption(label, "CURTO", 5), "");
    EXPECT_EQ(label.Caption(), "CURTO");
    EXPECT_EQ(label.Font().size, 10);

    const std::string text = "RUA DAS FLORES 123 SALA 4 BLOCO B EDIFICIO CENTRAL ANDAR 12 FUNDOS PORTAO AZUL";
    const std::string rest = SetFittedCaption(label, text, 5);
    EXPECT_EQ(label.Font().size, 5);
    EXPECT_LE(label.TextWidth(), label.Width());
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(label.Caption() + " " + rest, text);
    EXPECT_NE(label.Caption().back(), ' ');

    label.SetFontSize(10);  // one word longer than the box is cut inside it
    const std::string word(60, 'W');
    const std::string tail = SetFittedCaption(label, word, 8);
    EXPECT_EQ(label.Caption() + tail, word);
    EXPECT_LE(label.TextWidth(), label.Width());
}

// A memo of fixed height: a text that fits keeps its size; one too long
// lowers its font to the floor, then is cut at a blank or line break inside
// the memo's lines, the rest handed back whole.
TEST(TextFit, AMemoTooShortForItsTextIsCutAtABlankAndTheRestReturned)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "b", 60);
    auto& memo = band.Add<Memo>("m");
    memo.SetBounds(0, 0, 120, 30);
    memo.SetFont({"Times New Roman", 8, true, false});
    EXPECT_EQ(SetFittedText(memo, "ACME LTDA", 5), "");
    EXPECT_EQ(memo.Text(), "ACME LTDA");
    EXPECT_EQ(memo.Font().size, 8);

    std::string text;
    for (int i = 0; i < 40; ++i)
        text += (i ? " " : "") + std::string("PALAVRA") + std::to_string(100 + i);
    const std::string rest = SetFittedText(memo, text, 5);
    EXPECT_EQ(memo.Font().size, 5);
    EXPECT_LE(memo.ContentHeight(), memo.Height());
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(memo.Text() + " " + rest, text);

    memo.SetFontSize(8);  // a line break is a place to cut, and is not handed back
    const std::string rest2 = SetFittedText(memo, "PRIMEIRA LINHA\r\n" + text, 5);
    EXPECT_EQ(memo.Text().substr(0, 16), "PRIMEIRA LINHA\r\n");
    EXPECT_EQ(rest2.find('\n'), std::string::npos);
    EXPECT_TRUE(text.ends_with(rest2));
}

// A text of hundreds of thousands of characters, with and without blanks:
// the memo keeps what its lines hold, at the floor, and the rest comes back
// whole; a caption likewise.
TEST(TextFit, AVeryLongTextIsCutWhereItsBoxEndsAndTheRestReturned)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "b", 60);
    auto& memo = band.Add<Memo>("m");
    auto& label = band.Add<Label>("l");
    std::string word;
    while (word.size() < 300000)
        word += "ABCDEFGHIJ";
    std::string words;
    for (int i = 0; words.size() < 300000; ++i)
        words += (i ? " " : "") + std::string("PALAVRA") + std::to_string(i);
    for (const std::string* text : {&word, &words}) {
        const std::string blank = text == &words ? " " : "";
        memo.SetBounds(0, 0, 120, 30);
        memo.SetFont({"Times New Roman", 8, true, false});
        const std::string rest = SetFittedText(memo, *text, 5);
        EXPECT_EQ(memo.Font().size, 5);
        EXPECT_LE(memo.ContentHeight(), memo.Height() + 0.5);
        EXPECT_GT(memo.Text().size(), 40u);
        EXPECT_EQ(memo.Text() + blank + rest, *text);
        // One more word, or character, would not fit.
        const std::string next = rest.substr(0, blank.empty() ? 1 : rest.find(' '));
        memo.SetText(memo.Text() + blank + next);
        EXPECT_GT(memo.ContentHeight(), memo.Height() + 0.5);

        label.SetBounds(0, 40, 100, 12);
        label.SetFont({"Times New Roman", 10, false, false});
        const std::string tail = SetFittedCaption(label, *text, 5);
        EXPECT_LE(label.TextWidth(), label.Width());
        EXPECT_EQ(label.Caption() + blank + tail, *text);
    }
}

TEST(Code128, EverySymbolIsElevenModulesAndTheStopThirteen)
{
    for (int value = 0; value < 106; ++value) {
        const std::string pattern = Code128Pattern(value);
        ASSERT_EQ(pattern.size(), 6u) << value;
        int sum = 0;
        for (char c : pattern)
            sum += c - '0';
        EXPECT_EQ(sum, 11) << value;
    }
    EXPECT_EQ(std::string(Code128Pattern(106)), "2331112");
}

TEST(Code128, SubsetCValuesAndCheckDigit)
{
    // Start C (105) + 12, 34, 56: (105 + 1*12 + 2*34 + 3*56) mod 103 = 44.
    EXPECT_EQ(Code128Values("123456"), (std::vector<int>{105, 12, 34, 56, 44, 106}));
    // An odd count ends in subset B: code B (100), then '7' (value 23).
    const auto odd = Code128Values("1234567");
    EXPECT_EQ(std::vector<int>(odd.begin(), odd.begin() + 6), (std::vector<int>{105, 12, 34, 56, 100, 23}));
    EXPECT_TRUE(EncodeCode128("").empty());
}

TEST(Code128, LettersUseSubsetBAndLongDigitRunsSubsetC)
{
    // Start B (104), 'A' (33), code C (99), 12, 34, code B (100), 'Z' (58).
    const auto mixed = Code128Values("A1234Z");
    EXPECT_EQ(std::vector<int>(mixed.begin(), mixed.end() - 2), (std::vector<int>{104, 33, 99, 12, 34, 100, 58}));
    long sum = 104;
    for (std::size_t k = 1; k + 2 < mixed.size(); ++k)
        sum += static_cast<long>(k) * mixed[k];
    EXPECT_EQ(mixed[mixed.size() - 2], sum % 103);
    // A leading run of digits starts in subset C; a short run stays in B.
    const auto key = Code128Values("1234AB12");
    EXPECT_EQ(std::vector<int>(key.begin(), key.end() - 2),
              (std::vector<int>{105, 12, 34, 100, 33, 34, 17, 18}));
}

TEST(Code128, BarcodeRefusesWhatCode128CannotCarry)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 50);
    Barcode& barcode = band.Add<Barcode>("rlbCodigoBarras");
    barcode.SetText("3520");
    barcode.SetText("35A0");
    EXPECT_EQ(barcode.Text(), "35A0");
    for (const char* bad : {"35\x01", "12\t34", "A\xC7O"})
        EXPECT_THROW(barcode.SetText(bad), EReportError) << bad;
    EXPECT_EQ(barcode.Text(), "35A0");  // a refused text leaves the barcode as it was
    // A character that is not a digit never pairs into a subset C symbol:
    // "1A" and "0:" would otherwise read as the valid pairs 27 and 10.
    for (const char* text : {"1A", "0:"}) EXPECT_EQ(Code128Values(text).front(), 104) << text;  // start B
}

TEST(Label, AutoSizeKeepsTheAlignedEdgeAndShrinksWithAFloor)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 50);
    Label& key = band.Add<Label>("rllChave");
    key.SetBounds(100, 0, 50, 12);
    key.SetAlignment(Alignment::Right);
    key.SetFont(Font{"Arial", 12, true, false});
    key.SetAutoSize(true);
    key.SetCaption("3520 0114 2001 6600 0187 5500 1000 0001 2310 0000 1234");
    EXPECT_NEAR(key.Right(), 150, 1e-9);
    EXPECT_NEAR(key.Width(), key.TextWidth(), 1e-9);
    // Shrink until the right edge is inside 300 units.
    key.SetAlignment(Alignment::Left);
    key.SetLeft(0);
    key.ShrinkFontToFit(300, 6);
    EXPECT_LE(key.Right(), 300);
    EXPECT_GT(key.Font().size, 6);
    const double fitted = key.Font().size;
    key.SetFontSize(12);
    key.ShrinkFontToFit(10, 6);  // cannot fit: stops at the floor
    EXPECT_EQ(key.Font().size, 6);
    EXPECT_LT(fitted, 12);
}

TEST(Memo, TextLinesAndHeight)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 50);
    Memo& memo = band.Add<Memo>("rlmEndereco");
    memo.SetBounds(0, 0, 2000, 10);
    memo.SetText("RUA A, 1\r\nTEL: 1\rSITE\nEMAIL");
    EXPECT_EQ(memo.LineCount(), 4);
    EXPECT_EQ(memo.Text(), "RUA A, 1\r\nTEL: 1\r\nSITE\r\nEMAIL");
    memo.FitHeight();
    EXPECT_NEAR(memo.Height(), 4 * memo.LineHeight(), 1e-9);
    memo.ClearLines();
    memo.AddLine("A;B");
    EXPECT_EQ(memo.PrintedLines(), QStringList{"A;B"});
    memo.SetText("");
    EXPECT_EQ(memo.LineCount(), 0);
}

// The printed lines follow every change of what they depend on: the text,
// the lines, the font, the width and the wrapping. Counted up to a limit,
// they are the lines printed, to the limit.
TEST(Memo, PrintedLinesFollowEachChange)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 50);
    Memo& memo = band.Add<Memo>("m");
    memo.SetBounds(0, 0, 100, 10);
    memo.SetFont({"Courier New", 8, false, false});
    const std::string text = "UMA DUAS TRES QUATRO CINCO SEIS SETE OITO NOVE DEZ ONZE DOZE TREZE";
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"text", [&] { memo.SetText(text + " " + text); }},
        {"a line", [&] { memo.AddLine(text); }},
        {"lines", [&] { memo.SetLines({text, "A", text}); }},
        {"font size", [&] { memo.SetFontSize(6); }},
        {"font", [&] { memo.SetFont({"Arial", 9, true, false}); }},
        {"width", [&] { memo.SetWidth(60); }},
        {"bounds", [&] { memo.SetBounds(0, 0, 180, 10); }},
        {"no wrapping", [&] { memo.SetWordWrap(false); }},
        {"wrapping", [&] { memo.SetWordWrap(true); }},
        {"no lines", [&] { memo.ClearLines(); }},
    };
    memo.SetText(text);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const QStringList before = memo.PrintedLines();
        c.apply();
        QStringList expected;
        for (const std::string& line : memo.Lines())
            expected += memo.WordWrap() ? WrapLine(memo.Font(), ToQString(line), memo.Width())
                                        : QStringList{ToQString(line)};
        for (const qsizetype limit : {qsizetype{1}, qsizetype{3}, qsizetype{1000}})
            EXPECT_EQ(memo.PrintedLineCount(limit), std::min(limit, expected.size()));
        EXPECT_NE(memo.PrintedLines(), before);
        EXPECT_EQ(memo.PrintedLines(), expected);
        EXPECT_DOUBLE_EQ(memo.ContentHeight(), memo.LineHeight() * static_cast<double>(expected.size()));
        EXPECT_EQ(memo.PrintedLineCount(3), std::min(qsizetype{3}, expected.size()));
    }
}

// A memo of thousands of lines records only what its page can show: the
// lines whose baselines lie in the part of its band asked for, and none
// whose top lies below the visible part of a band cut at the page's end.
TEST(Memo, RecordsOnlyTheLinesOfThePartItsPageShows)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 50);
    Memo& memo = band.Add<Memo>("m");
    memo.SetBounds(4, 3, 300, 10);
    memo.SetAutoStretch(true);
    memo.SetFont({"Courier New", 6.5, false, false});
    std::vector<std::string> lines;
    for (int i = 1; i <= 6000; ++i)
        lines.push_back("LINHA " + std::to_string(i));
    memo.SetLines(lines);
    const QPointF origin(20, 40);
    const double height = memo.LineHeight();
    const double top = origin.y() + memo.Top();  // of the first line
    const double baseline = top + MeasureFont(memo.Font()).ascent;
    const auto named = [](int first, int last) {
        std::vector<std::string> names;
        for (int i = first; i <= last; ++i)
            names.push_back("LINHA " + std::to_string(i));
        return names;
    };
    const struct {
        const char* what;
        double from, to;  // the baselines asked for, (from, to]
        double visibleLines;  // how many lines' height the band shows; 0 for all
        std::vector<std::string> expected;
    } cases[] = {
        {"a part in the middle", baseline + height * 2999.5, baseline + height * 3099.5, 0, named(3001, 3100)},
        {"a part reaching the end", baseline + height * 5899.5, std::numeric_limits<double>::infinity(), 0,
         named(5901, 6000)},
        {"a band cut at the page's end", -std::numeric_limits<double>::infinity(),
         std::numeric_limits<double>::infinity(), 40.5, named(1, 41)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PageItem> items;
        RecordContext context;
        context.items = &items;
        context.textFrom = c.from;
        context.textTo = c.to;
        if (c.visibleLines > 0)
            context.clip = QRectF(0, origin.y() - 1, 800, top - origin.y() + 1 + height * c.visibleLines);
        memo.Record(context, origin);
        std::vector<std::string> recorded;
        for (const PageItem& item : items)
            if (const auto* text = std::get_if<TextItem>(&item.body))
                recorded.push_back(FromQString(text->text));
        EXPECT_EQ(recorded, c.expected);
    }
}

QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(Image, PicturesFromBytesAreSniffedAndBadBytesRejected)
{
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 50);
    Image& logo = band.Add<Image>("rliLogo");
    for (const char* format : {"JPEG", "PNG", "BMP"}) {
        const QByteArray bytes = Encode(picture, format);
        ASSERT_FALSE(bytes.isEmpty()) << format;
        logo.ClearPicture();
        logo.LoadFromBytes(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        EXPECT_EQ(logo.Picture().size(), QSize(8, 4)) << format;
    }
    EXPECT_THROW(logo.LoadFromBytes("C:\\logo.png"), EInvalidGraphic);
    EXPECT_THROW(logo.LoadFromBytes(std::string("\x89PNG\r\n\x1A\n garbage", 17)), EInvalidGraphic);
    EXPECT_THROW(logo.LoadFromBytes(""), EInvalidGraphic);
    EXPECT_THROW(logo.LoadFromFile("/nonexistent/logo.png"), rtl::EFOpenError);
}

TEST(Image, LoadsFromAFileAndPlacesThePicture)
{
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral(u"logotipo.png"));
    ASSERT_TRUE(picture.save(path));
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 200);
    struct Case {
        bool stretch, scaled, center;
        QRectF expected;  // relative to the element's box at (10, 10), 100 x 100
    };
    const Case cases[] = {
        {true, false, false, {0, 0, 100, 100}},
        {false, true, true, {0, 25, 100, 50}},
        {false, false, true, {30, 40, 40, 20}},
        {false, false, false, {0, 0, 40, 20}},
    };
    for (const Case& c : cases) {
        Image& image = band.Add<Image>("img");
        image.SetBounds(10, 10, 100, 100);
        image.LoadFromFile(FromQString(path));
        image.SetStretch(c.stretch);
        image.SetScaled(c.scaled);
        image.SetCenter(c.center);
        std::vector<PageItem> items;
        RecordContext context;
        context.items = &items;
        image.Record(context, QPointF(0, 0));
        ASSERT_EQ(items.size(), 1u);
        const auto& item = std::get<ImageItem>(items[0].body);
        EXPECT_EQ(item.target, c.expected.translated(10, 10));
    }
}

TEST(Image, ModuleBitmapIsEnlargedWithoutSmoothing)
{
    // A 3 x 3 checker drawn 300 units wide on a 96-dpi image keeps hard edges.
    QImage modules(3, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            modules.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 300);
    Image& qr = band.Add<Image>("imgQRCode");
    qr.SetBounds(0, 0, 300, 300);
    qr.SetPicture(modules);
    qr.SetScaled(true);
    qr.SetSmooth(false);
    Page page{QSizeF(UnitsToMm(300), UnitsToMm(300)), {}};
    RecordContext context;
    context.items = &page.items;
    qr.Record(context, QPointF(0, 0));
    QImage canvas(300, 300, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        RenderPage(page, painter, 1.0);
    }
    for (int x : {0, 50, 98, 101, 150, 198, 201, 299}) {
        const QRgb pixel = canvas.pixel(x, 50);
        EXPECT_TRUE(qGray(pixel) < 10 || qGray(pixel) > 245) << x << " gray " << qGray(pixel);
    }
}

}  // namespace
