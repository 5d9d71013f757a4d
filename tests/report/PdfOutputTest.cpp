// Reports written as PDF and checked with the PDF tools: text and position,
// page count and size, document information, rotated labels, barcodes and
// replaying one page set twice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PdfTools.h"
#include "report/QtText.h"
#include "report/Report.h"
#include "report/SaveFilters.h"
#include "report/Table.h"
#include "tests/support/FolderRights.h"

namespace {

using namespace report;
using reporttest::PdfInfo;
using reporttest::PdfText;

// Adds a 16-unit-high Arial 10 label to the band, 300 units wide unless told otherwise. It returns
// the label so callers can go on to set a data field or an alignment.
Label& AddLabel(Band& band, const std::string& name, const std::string& caption, double left, double top,
                double width = 300)
{
    Label& label = band.Add<Label>(name);
    label.SetBounds(left, top, width, 16);
    label.SetCaption(caption);
    label.SetFont(Font{"Arial", 10});
    return label;
}

// Each test gets its own temporary folder, and every PDF it writes goes there through Path. A test
// is skipped when pdftotext or pdfinfo cannot be found.
class PdfOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body too, so no test runs without the tools its
        // checks depend on.
        if (!reporttest::ToolAvailable(QStringLiteral("pdftotext")) ||
            !reporttest::ToolAvailable(QStringLiteral("pdfinfo")))
            GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_TRUE(dir_.isValid());
    }
    // Only joins the name to the temporary folder; no file is created.
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// Items of an invoice-like list: page header with "FL. n/N", column header,
// one detail row per record of a table.
struct ItemList {
    Report report;
    Table table;
    // Counts the detail band's before-print calls, so a test can tell whether the report ran its
    // data again.
    int detailRuns = 0;

    explicit ItemList(int rows)
    {
        table.AddField("CODIGO", 10);
        table.AddField("DESCRICAO", 60);
        // Rows are numbered from 1, so the codes run P1001 to P(1000 + rows): 60 rows end at
        // P1060.
        for (int i = 1; i <= rows; ++i) {
            table.Append();
            table.SetValue("CODIGO", "P" + std::to_string(1000 + i));
            // The non-ASCII characters are single-byte escapes; the tests look for their accented
            // form in the text pdftotext extracts.
            table.SetValue("DESCRICAO", "Produto n\xBA " + std::to_string(i) + " - descri\xE7\xE3o");
        }
        report.SetTitle("Itens");
        report.Page().SetPaper(PaperSize::A4);
        report.Page().margins = {7, 7, 7, 7};
        report.SetDataSource(&table);
        // The page header carries the title and the "FL. n/N" page counter; the test expects it on
        // every page.
        Band& header = report.AddBand(BandKind::PageHeader, "rlbCabecalho", 30);
        AddLabel(header, "lblTitulo", "RELAT\xD3RIO DE ITENS", 0, 4);
        PageInfo& folha = header.Add<PageInfo>("lblFolha");
        folha.SetBounds(500, 4, 150, 16);
        folha.SetAlignment(Alignment::Right);
        folha.SetFont(Font{"Arial", 10});
        // The formatter is given the current page and the total page count, which gives the "FL.
        // 2/3" form.
        folha.SetFormatter([](int page, int count) {
            return "FL. " + std::to_string(page) + "/" + std::to_string(count);
        });
        Band& columns = report.AddBand(BandKind::ColumnHeader, "rlbCabecalhoItens", 20);
        // The literal is split in two so that the hex escape ends at \xD3; written as one,
        // "\xD3DIGO" would read the following D as another hex digit.
        AddLabel(columns, "lblCodigo", "C\xD3" "DIGO", 0, 2, 100);
        AddLabel(columns, "lblDescricao", "DESCRI\xC7\xC3O DO PRODUTO", 120, 2);
        Band& detail = report.AddBand(BandKind::Detail, "rlbItens", 40);
        // An empty caption plus a data field: each detail row prints the current record's CODIGO
        // value.
        AddLabel(detail, "txtCodigo", "", 0, 2, 100).SetDataField("CODIGO");
        AddLabel(detail, "txtDescricao", "", 120, 2, 500).SetDataField("DESCRICAO");
        // The lambda captures this, so an ItemList must stay where it was built for as long as its
        // report can run.
        detail.BeforePrint = [this](Band&, bool&) { ++detailRuns; };
    }
};

// With 25 rows a page, 60 rows split 25, 25 and 10. Page 1 ends at P1025, page 2 starts at P1026,
// and page 3 ends at P1060.
TEST_F(PdfOutput, DetailOverThreePagesWithRepeatedColumnHeadersAndPageNumbers)
{
    // 1123 - 2 * 26.5 = 1070 units; 30 + 20 of headers leave 1020: 25 rows a page.
    ItemList list(60);
    const QString pdf = reporttest::WritePdf(list.report.Prepare(), Path("itens.pdf"));
    // One before-print call per record: the detail band ran exactly 60 times over the three pages.
    EXPECT_EQ(list.detailRuns, 60);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "3");
    EXPECT_PAGE_SIZE(pdf, 210, 297);
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral(u"RELATÓRIO DE ITENS"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral(u"DESCRIÇÃO DO PRODUTO"))) << page;
        // On failure this streams the whole page text, so the message shows what the counter
        // actually printed.
        EXPECT_TRUE(text.contains(QStringLiteral("FL. %1/3").arg(page))) << text.toStdString();
    }
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral(u"Produto nº 25 - descrição")));
    EXPECT_TRUE(PdfText(pdf, 2).contains(QStringLiteral(u"P1026")));
    EXPECT_FALSE(PdfText(pdf, 2).contains(QStringLiteral(u"P1025")));
    EXPECT_TRUE(PdfText(pdf, 3).contains(QStringLiteral(u"P1060")));
}

// Prepare lays the pages out once. The second PDF is written from Pages() and must not run the
// bands again, which the counter checks.
TEST_F(PdfOutput, ReplayingOnePageSetTwiceGivesTheSameText)
{
    ItemList list(30);
    const PageSet& pages = list.report.Prepare();
    const QString first = reporttest::WritePdf(pages, Path("first.pdf"));
    const QString second = reporttest::WritePdf(list.report.Pages(), Path("second.pdf"));
    EXPECT_EQ(list.detailRuns, 30);  // the report did not run again
    // Without this check, two empty extractions would pass the comparison below.
    EXPECT_FALSE(PdfText(first).isEmpty());
    EXPECT_EQ(PdfText(first), PdfText(second));
}

// Each case gets its own Report. A landscape paper swaps its sides: A5 landscape is 210 x 148 mm.
TEST_F(PdfOutput, PageSizes)
{
    struct Case {
        const char* name;
        std::function<void(PageSetup&)> setUp;
        double widthMm, heightMm;
    };
    const Case cases[] = {
        {"a4", [](PageSetup& p) { p.SetPaper(PaperSize::A4); }, 210, 297},
        {"a4l", [](PageSetup& p) { p.SetPaper(PaperSize::A4, Orientation::Landscape); }, 297, 210},
        {"a5", [](PageSetup& p) { p.SetPaper(PaperSize::A5, Orientation::Landscape); }, 210, 148},
        {"simplified", [](PageSetup& p) { p.SetCustomSize(90, 180); }, 90, 180},
    };
    for (const Case& c : cases) {
        Report report;
        c.setUp(report.Page());
        report.Page().margins = {5, 5, 5, 5};
        AddLabel(report.AddBand(BandKind::Title, "t", 20), "l", c.name, 0, 0);
        const QString pdf = reporttest::WritePdf(report.Prepare(), Path(QString::fromLatin1(c.name) + ".pdf"));
        // The trace is opened after writing, so it labels only the size and text checks that
        // follow.
        SCOPED_TRACE(c.name);
        EXPECT_PAGE_SIZE(pdf, c.widthMm, c.heightMm);
        EXPECT_TRUE(PdfText(pdf).contains(QString::fromLatin1(c.name)));
    }
}

// The receipt roll: 74 mm wide, its height computed in the report's
// before-print handler from the number of items.
struct Receipt {
    Report report;
    int items;

    // The 74 x 400 mm size is only a starting point; the report's before-print handler replaces
    // the height before layout.
    explicit Receipt(int itemCount) : items(itemCount)
    {
        report.Page().SetCustomSize(74, 400);
        // Worked through with 5 items: trunc(5 x 29.4) = 147, plus 537 gives 684, 684 / 3.75 =
        // 182.4 truncates to 182, and 182 + 20 = 202. That is raised to the 300 mm floor. The
        // lambda captures this, so the Receipt must not move.
        report.BeforePrint = [this](Report& r) {
            const double h = 24, bands = 537;
            const double mm = std::max(std::trunc((std::trunc(items * (h + 5.4)) + bands) / 3.75) + 20, 300.0);
            r.Page().SetHeightMm(mm);
            r.Page().margins = {2, 2, 2, 2};
        };
        Band& header = report.AddBand(BandKind::Title, "rlbDadosCliche", 30);
        AddLabel(header, "lNomeFantasia", "LOJA EXEMPLO", 0, 0, 260).SetAlignment(Alignment::Center);
        SubDetail& sub = report.AddSubDetail("rlsbDetItem");
        // The sub-detail prints its detail band once per record: one item line for each of the
        // receipt's items.
        sub.SetRecordCount(items);
        Band& line = sub.AddBand(BandKind::Detail, "rlbDetItem", 24);
        Memo& memo = line.Add<Memo>("mLinhaItem");
        memo.SetBounds(0, 0, 270, 24);
        memo.SetFont(Font{"Courier New", 7, true, false});
        // Before each item line, the memo's text is rebuilt from the sub-detail's current record
        // number.
        line.BeforePrint = [&sub, &memo](Band&, bool&) {
            // Eight bytes hold up to seven digits and the terminator; snprintf truncates anything
            // longer. For record 30 the text starts "030".
            char number[8];
            std::snprintf(number, sizeof number, "%03d", sub.RecordNumber());
            // The CR LF splits the memo into an item line and a quantity line.
            memo.SetText(std::string(number) + " 789 ITEM\r\n   1,000 UN X 2,50");
        };
        Band& footer = report.AddBand(BandKind::Summary, "rlbRodape", 30);
        AddLabel(footer, "lSistema", "Projeto Orqa", 0, 0, 270).SetAlignment(Alignment::Right);
    }
};

TEST_F(PdfOutput, RollPageHeightSetInTheBeforePrintHandler)
{
    Receipt small(5);
    const QString pdf = reporttest::WritePdf(small.report.Prepare(), Path("roll.pdf"));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_PAGE_SIZE(pdf, 74, 300);

    Receipt longer(30);  // trunc((trunc(30 x 29.4) + 537) / 3.75) + 20 = 398 mm
    const QString pdf30 = reporttest::WritePdf(longer.report.Prepare(), Path("roll30.pdf"));
    EXPECT_PAGE_SIZE(pdf30, 74, 398);
    const QString text = PdfText(pdf30);
    EXPECT_TRUE(text.contains("030 789 ITEM"));
    EXPECT_TRUE(text.contains("Projeto Orqa"));
}

// 990 items: trunc(990 x 29.4) = 29106, plus 537 gives 29643, 29643 / 3.75 = 7904.8 truncates to
// 7904, and 7904 + 20 = 7924 mm.
TEST_F(PdfOutput, VeryLongRollStillMakesAValidPdf)
{
    Receipt huge(990);  // more than 7.9 m of paper
    const PageSet& pages = huge.report.Prepare();
    const QString pdf = reporttest::WritePdf(pages, Path("huge.pdf"));
    const auto result = reporttest::RunTool(QStringLiteral("pdfinfo"), {pdf});
    // The file is checked both by pdfinfo's exit code and by the absence of any "Error" in its
    // merged output.
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("Error"), Qt::CaseInsensitive)) << result.out.toStdString();
    EXPECT_PAGE_SIZE(pdf, 74, 7924);  // trunc((trunc(990 x 29.4) + 537) / 3.75) + 20
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("990 789 ITEM"));
    EXPECT_TRUE(text.contains("Projeto Orqa"));
}

// The filter's title, not the report's, is the one that must reach the document information. In
// the XMP, the characters &, < and > must appear escaped.
TEST_F(PdfOutput, DocumentInformation)
{
    Report report;
    report.SetTitle("35200114200166000187550010000001231000001234");
    AddLabel(report.AddBand(BandKind::Title, "t", 20), "l", "x", 0, 0);
    PdfFilter filter;
    filter.SetFileName(Path("info.pdf").toStdString());
    filter.SetTitle("DANFE - Nota fiscal n\xBA 000.000.123");
    filter.SetAuthor("Autor & Cia");
    filter.SetCreator("Projeto Orqa (Componente NF-e)");
    filter.SetKeywords("N\xFAmero:000.000.123; Destinat\xE1rio: Jos\xE9 <Teste>");
    // Prepare is called for PDF output here, and the filter is driven directly rather than through
    // WritePdf.
    filter.FilterPages(report.Prepare(OutputKind::Pdf));
    const QString pdf = Path("info.pdf");
    EXPECT_EQ(PdfInfo(pdf, "Title"), QStringLiteral(u"DANFE - Nota fiscal nº 000.000.123"));
    EXPECT_EQ(PdfInfo(pdf, "Creator"), QStringLiteral("Projeto Orqa (Componente NF-e)"));
    const QString xmp = reporttest::PdfXmp(pdf);
    EXPECT_TRUE(xmp.contains(QStringLiteral(u"<pdf:Keywords>Número:000.000.123; Destinatário: José &lt;Teste&gt;</pdf:Keywords>")))
        << xmp.toStdString();
    EXPECT_TRUE(xmp.contains(QStringLiteral("<rdf:li>Autor &amp; Cia</rdf:li>")));
    EXPECT_TRUE(xmp.contains(QStringLiteral("<xmp:CreatorTool>Projeto Orqa (Componente NF-e)</xmp:CreatorTool>")));
}

// Three ways the filter refuses: no file name, a folder that does not exist (leaving no file
// behind), and an empty page set.
TEST_F(PdfOutput, FilterErrors)
{
    Report report;
    report.AddBand(BandKind::Title, "t", 20);
    const PageSet& pages = report.Prepare();
    PdfFilter noName;
    EXPECT_THROW(noName.FilterPages(pages), EReportError);
    PdfFilter badFolder;
    badFolder.SetFilePath(Path("missing-folder/x.pdf"));
    EXPECT_THROW(badFolder.FilterPages(pages), rtl::EFCreateError);
    EXPECT_FALSE(QFile::exists(Path("missing-folder/x.pdf")));
    PdfFilter empty;
    empty.SetFilePath(Path("empty.pdf"));
    EXPECT_THROW(empty.FilterPages(PageSet()), EReportError);
}

// A PDF that cannot be created says why, in the system's words.
TEST_F(PdfOutput, AFileThatCannotBeCreatedSaysWhy)
{
    Report report;
    report.AddBand(BandKind::Title, "t", 20);
    const PageSet& pages = report.Prepare();
    // "sumiu" is deliberately not created, so saving into it fails because the path does not
    // exist.
    for (const char* folder : {"fechada", "pendrive"})
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QString::fromLatin1(folder)));
    const vxtest::ReadOnlyDrive drive(FromQString(Path("pendrive")));
    const vxtest::UnwritableFolders unwritable({FromQString(Path("fechada"))});
    const struct {
        const char* folder;
        const char* why;
    } cases[] = {
        {"sumiu", "Arquivo ou diretório inexistente"},
        {"fechada", "Permissão negada"},
        {"pendrive", "Sistema de arquivos somente para leitura"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // The read-only case is skipped when the drive could not be mounted.
        if (std::string(c.folder) == "pendrive" && !drive.Mounted())
            continue;  // the system lets no test mount a drive
        PdfFilter filter;
        const QString path = Path(QString::fromLatin1(c.folder) + QStringLiteral("/nota.pdf"));
        filter.SetFilePath(path);
        try {
            filter.FilterPages(pages);
            // Reaching here means the PDF was saved, which none of these folders may allow.
            ADD_FAILURE() << "saved";
        } catch (const rtl::EFCreateError& e) {
            // The message names the full path in quotes, followed by the system's reason.
            EXPECT_EQ(e.Message(), "Não foi possível criar o arquivo \"" + FromQString(path) + "\". " + c.why);
        }
    }
}

// At 96 dpi, one report unit is one pixel, so each expected position is the page margin plus the
// label's coordinate.
TEST_F(PdfOutput, TextIsWhereTheLayoutPutIt)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    Report report;
    report.Page().SetPaper(PaperSize::A4);
    report.Page().margins = {10, 10, 10, 10};
    Band& band = report.AddBand(BandKind::Title, "t", 200);
    // A 96-dpi rendering maps report units to pixels one to one.
    Label& left = AddLabel(band, "left", "ESQUERDA", 100, 50);
    left.SetFont(Font{"Arial", 12, true, false});
    Label& right = AddLabel(band, "right", "DIREITA", 400, 120, 200);
    right.SetAlignment(Alignment::Right);
    right.SetFont(Font{"Times New Roman", 12});
    const QString pdf = reporttest::WritePdf(report.Prepare(), Path("pos.pdf"));
    const QImage image = reporttest::PdfPageImage(pdf, 1, 96, dir_.path());
    ASSERT_FALSE(image.isNull());
    const double margin = MmToUnits(10);
    // The two search regions do not overlap, so each box holds only one label's ink.
    const QRect leftBox = reporttest::DarkBox(image, QRect(0, 0, 380, 150));
    EXPECT_NEAR(leftBox.left(), margin + 100, 2);
    EXPECT_NEAR(leftBox.width(), left.TextWidth(), 4);
    const QRect rightBox = reporttest::DarkBox(image, QRect(390, 150, 400, 120));
    // The right label spans 400 to 600 and is right-aligned, so its ink must end near 600 plus the
    // margin.
    EXPECT_NEAR(rightBox.right(), margin + 600, 2);
    // The first dark row is expected about 3 pixels below the label's top, give or take 3.
    EXPECT_NEAR(rightBox.top(), margin + 120 + 3, 3);
    // And the text reads in the order of the layout.
    const QString text = PdfText(pdf);
    EXPECT_LT(text.indexOf("ESQUERDA"), text.indexOf("DIREITA"));
}

// Turns the engine-wide rotated-label switch on for one scope and puts it
// back as it was on every way out, an early ASSERT's included.
class HighResolutionRotatedLabels
{
public:
    HighResolutionRotatedLabels() { SetRotatedLabelsHighResolution(true); }
    ~HighResolutionRotatedLabels() { SetRotatedLabelsHighResolution(was_); }
    HighResolutionRotatedLabels(const HighResolutionRotatedLabels&) = delete;
    HighResolutionRotatedLabels& operator=(const HighResolutionRotatedLabels&) = delete;

private:
    // A default member initializer runs before the constructor body, so this records the switch's
    // old value before the constructor turns it on.
    const bool was_ = RotatedLabelsHighResolution();
};

// The switch stays on only while highResolution is alive; the layout and rendering in this test
// happen inside that scope.
TEST_F(PdfOutput, RotatedLabelReadsUpwards)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    const HighResolutionRotatedLabels highResolution;
    Report report;
    report.Page().SetPaper(PaperSize::A4, Orientation::Landscape);
    report.Page().margins = {10, 10, 10, 10};
    Band& band = report.AddBand(BandKind::Title, "rlbDestinatario", 300);
    Label& title = band.Add<Label>("rllDestinatario");
    title.SetFont(Font{"Arial", 8, true, false});
    title.SetAngle(90);
    title.SetAutoSize(true);
    title.SetCaption("DESTINAT\xC1RIO");
    title.SetLeft(50);
    title.SetTop(20);
    // Auto-size of a rotated label: the text runs along the height.
    EXPECT_NEAR(title.Height(), title.TextWidth(), 1e-9);
    EXPECT_LT(title.Width(), 20);
    const QString pdf = reporttest::WritePdf(report.Prepare(), Path("rot.pdf"));
    const QImage image = reporttest::PdfPageImage(pdf, 1, 96, dir_.path());
    const QRect box = reporttest::DarkBox(image);
    ASSERT_FALSE(box.isNull());
    // Tall and narrow, at the label's place, at the font's size (the
    // engine-wide switch does not enlarge it).
    EXPECT_GT(box.height(), 3 * box.width());
    EXPECT_NEAR(box.height(), title.TextWidth(), 4);
    EXPECT_NEAR(box.left(), MmToUnits(10) + 50, 4);
    // The text is still text in the PDF.
    const auto raw = reporttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(raw.out.contains(QStringLiteral(u"DESTINATÁRIO"))) << raw.out.toStdString();
}

TEST_F(PdfOutput, Code128BarcodeDecodesToTheDigits)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    SKIP_WITHOUT_TOOL("zbarimg");
    // Every subset-C value 00..99 once, in four symbols, plus an odd count.
    std::vector<std::string> codes;
    // Starts at 0, 25, 50 and 75, with 25 two-digit values each: four 50-digit symbols that
    // together cover 00 to 99.
    for (int start = 0; start < 100; start += 25) {
        std::string digits;
        for (int v = start; v < start + 25; ++v) {
            digits += static_cast<char>('0' + v / 10);
            digits += static_cast<char>('0' + v % 10);
        }
        codes.push_back(digits);
    }
    codes.push_back("35200114200166000187550010000001231000001234");  // an access key
    codes.push_back("1234567");
    Report report;
    report.Page().SetPaper(PaperSize::A4);
    report.Page().margins = {10, 10, 10, 10};
    Band& band = report.AddBand(BandKind::Title, "t", 1000);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        Barcode& barcode = band.Add<Barcode>("rlbCodigoBarras" + std::to_string(i));
        // Symbols are spaced 150 units apart; the sixth starts at 770, inside the 1000-unit band.
        barcode.SetBounds(60, 20 + 150.0 * i, 600, 60);
        barcode.SetText(codes[i]);
    }
    const QString pdf = reporttest::WritePdf(report.Prepare(), Path("bars.pdf"));
    // The returned image is ignored. The call is made for its side effect: page.png in the
    // temporary folder, which zbarimg reads next.
    reporttest::PdfPageImage(pdf, 1, 300, dir_.path());
    QStringList decoded = reporttest::DecodeBarcodes(dir_.filePath("page.png"));
    for (const std::string& code : codes)
        EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:") + QString::fromStdString(code)))
            << code << " not in " << decoded.join(' ').toStdString();
}

}  // namespace
