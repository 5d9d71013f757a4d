// What the printed layouts ask of band placement beyond plain flow: a data
// set walked by hand from page headers, column footers without records,
// collapsed bands, page elements (watermark, side stub), band indents and
// footers that know where they will stand.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/Report.h"
#include "PdfTools.h"
#include "report/SaveFilters.h"
#include "report/Table.h"

namespace {

using namespace report;

using reporttest::Contains;
using reporttest::Texts;

// The text item of a page that shows `text`; nullptr when none does.
const TextItem* FindText(const PageSet& pages, int page, const std::string& text)
{
    for (const PageItem& item : pages.pages[static_cast<std::size_t>(page - 1)].items)
        if (const auto* t = std::get_if<TextItem>(&item.body); t && t->text.toStdString() == text)
            return t;
    return nullptr;
}

Label& AddLabel(Container& parent, const std::string& name, const std::string& caption, double left = 0,
                double top = 0)
{
    Label& label = parent.Add<Label>(name);
    label.SetBounds(left, top, 200, 16);
    label.SetCaption(caption);
    return label;
}

TEST(PageLayout, TableCursorStaysOnTheLastRecordAtTheEnd)
{
    Table table;
    table.AddField("TIPO_1", 14);
    EXPECT_EQ(table.RecNo(), 0);  // empty
    EXPECT_TRUE(table.Eof());
    for (int i = 0; i < 3; ++i)
        table.Append();
    table.First();
    EXPECT_EQ(table.RecNo(), 1);
    table.Next();
    table.Next();
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_FALSE(table.Eof());
    table.Next();
    table.Next();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 3);
}

// A report made only of page headers: one band walks the rows of a table
// (four on page 1), a later band starts a new page when the current record
// number is above 4, and the walking band prints on later pages only while
// rows remain.
TEST(PageLayout, RowsWalkedFromAPageHeaderContinueOnANewPageOnlyWhenRowsRemain)
{
    struct Case {
        int rows;
        int pages;
        std::string lastOnPage1;
    };
    for (const Case& c : {Case{3, 1, "ROW 3"}, Case{4, 1, "ROW 4"}, Case{5, 2, "ROW 4"}, Case{9, 2, "ROW 4"}}) {
        SCOPED_TRACE(c.rows);
        Table table;
        table.AddField("DOC", 10);
        for (int i = 1; i <= c.rows; ++i) {
            table.Append();
            table.SetValue("DOC", "ROW " + std::to_string(i));
        }
        Report report;
        report.AddBand(BandKind::PageHeader, "rlb_02_Cabecalho", 20);
        Band& rows = report.AddBand(BandKind::PageHeader, "rlb_07_HeaderItens", 12);
        Memo& column = rows.Add<Memo>("rlmDocs");
        column.SetBounds(0, 0, 300, 12);
        column.SetAutoStretch(true);
        Band& lot = report.AddBand(BandKind::PageHeader, "rlb_11_ModRodLot104", 20);
        rows.BeforePrint = [&](Band&, bool& printIt) {
            column.ClearLines();
            if (report.PageNumber() == 1)
                table.First();
            else if (table.Eof())
                printIt = false;
            while (!table.Eof()) {
                column.AddLine(table.Value("DOC"));
                table.Next();
                if (report.PageNumber() == 1 && table.RecNo() > 4)
                    break;
            }
        };
        lot.AfterPrint = [&](Band&) {
            if (report.PageNumber() == 1 && table.RecNo() > 4)
                report.NewPage();
        };
        const PageSet& pages = report.Prepare();
        ASSERT_EQ(pages.PageCount(), c.pages);
        EXPECT_TRUE(Contains(Texts(pages, 1), c.lastOnPage1));
        EXPECT_FALSE(Contains(Texts(pages, 1), "ROW 5"));
        if (c.pages == 2) {
            EXPECT_TRUE(Contains(Texts(pages, 2), "ROW 5"));
            EXPECT_TRUE(Contains(Texts(pages, 2), "ROW " + std::to_string(c.rows)));
        }
    }
}

TEST(PageLayout, ColumnFootersPrintAfterTheDetailsEvenWithoutRecords)
{
    Table empty;
    empty.AddField("TIPO_1", 14);
    Report report;
    report.SetDataSource(&empty);
    AddLabel(report.AddBand(BandKind::ColumnHeader, "rlb_07_HeaderItens", 16), "h", "TP DOC.");
    AddLabel(report.AddBand(BandKind::Detail, "rlb_08_Itens", 16), "d", "LINHA");
    AddLabel(report.AddBand(BandKind::ColumnFooter, "rlb_12_ModAereo", 16), "f", "MODAL AEREO");
    AddLabel(report.AddBand(BandKind::Summary, "rlb_17_Sistema", 16), "s", "SISTEMA");
    const PageSet& pages = report.Prepare();
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(Texts(pages, 1), (std::vector<std::string>{"TP DOC.", "MODAL AEREO", "SISTEMA"}));
}

TEST(PageLayout, ElementsShowOnlyInsideTheirBand)
{
    Report report;
    Band& collapsed = report.AddBand(BandKind::PageHeader, "rlb_13_ModAquaviario", 60);
    AddLabel(collapsed, "lblPorto", "PORTO DE EMBARQUE", 0, 10);
    Band& next = report.AddBand(BandKind::PageHeader, "rlb_18_Recibo", 30);
    AddLabel(next, "lblRecibo", "RECIBO");
    AddLabel(next, "lblBelow", "ABAIXO DA BANDA", 0, 40);  // below the band's bottom
    collapsed.BeforePrint = [](Band& band, bool&) { band.SetHeight(0); };
    const PageSet& pages = report.Prepare();
    // The collapsed band's label is gone; the label below its band is
    // clipped at the band's bottom.
    EXPECT_FALSE(Contains(Texts(pages, 1), "PORTO DE EMBARQUE"));
    const auto& items = pages.pages[0].items;
    const auto below = std::find_if(items.begin(), items.end(), [](const PageItem& item) {
        const auto* t = std::get_if<TextItem>(&item.body);
        return t && t->text == QStringLiteral("ABAIXO DA BANDA");
    });
    ASSERT_NE(below, items.end());
    EXPECT_FALSE(below->clip.isEmpty());
    EXPECT_FALSE(below->clip.intersects(std::get<TextItem>(below->body).box));
}

// The watermark and the side stub of the layouts: page elements drawn
// beneath the bands on every page, as the page headers left them.
TEST(PageLayout, PageElementsPrintOnEveryPageAsThePageHeadersLeftThem)
{
    Report report;
    report.Page().SetPaper(PaperSize::A4);
    report.Page().margins = {10, 10, 10, 10};
    Label& mark = AddLabel(report.PageElements(), "rliMarcaDagua1", "MARCA", 100, 200);
    Panel& stub = report.PageElements().Add<Panel>("pnlCanhoto");
    stub.SetBounds(0, 0, 57, 700);
    AddLabel(stub, "rllRecebemosDe", "RECEBEMOS").SetAngle(90);
    Band& header = report.AddBand(BandKind::PageHeader, "rlbEmitente", 30);
    AddLabel(header, "lblTopo", "EMITENTE");
    report.AddBand(BandKind::Detail, "rlbItens", 300);
    Band& footer = report.AddBand(BandKind::PageFooter, "rlbDadosAdicionais", 30);
    report.SetRecordCount(4);  // two rows a page
    header.BeforePrint = [&](Band&, bool&) {
        if (report.PageNumber() > 1)
            mark.SetTop(300);
    };
    // Hidden at the foot of page 1: gone from the following pages only.
    footer.BeforePrint = [&](Band&, bool&) { stub.SetVisible(false); };

    const PageSet& pages = report.Prepare();
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(&report.Get<Label>("rliMarcaDagua1"), &mark);
    EXPECT_EQ(&report.Get<Label>("rllRecebemosDe"), stub.Elements().front().get());
    const double left = MmToUnits(10), top = MmToUnits(10);
    const TextItem* first = FindText(pages, 1, "MARCA");
    const TextItem* second = FindText(pages, 2, "MARCA");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->box.left(), left + 100, 1e-6);
    EXPECT_NEAR(first->box.top(), top + 200, 1e-6);
    EXPECT_NEAR(second->box.top(), top + 300, 1e-6);
    EXPECT_TRUE(FindText(pages, 1, "RECEBEMOS"));
    EXPECT_FALSE(FindText(pages, 2, "RECEBEMOS"));
    // Beneath the bands: recorded before the page header's texts.
    const auto& items = pages.pages[0].items;
    const auto index = [&](const std::string& text) {
        return std::find_if(items.begin(), items.end(), [&](const PageItem& item) {
            const auto* t = std::get_if<TextItem>(&item.body);
            return t && t->text.toStdString() == text;
        }) - items.begin();
    };
    EXPECT_LT(index("MARCA"), index("EMITENTE"));
}

// A stub standing beside the bands on page 1 only: the bands start after it
// and are narrower, and take the whole width once it is gone.
TEST(PageLayout, BandIndentMovesAndNarrowsTheBandsPlacedAfterIt)
{
    Report report;
    report.Page().SetPaper(PaperSize::A4, Orientation::Landscape);
    report.Page().margins = {7, 7, 7, 7};
    Band& header = report.AddBand(BandKind::PageHeader, "rlbEmitente", 30);
    AddLabel(header, "lblTopo", "EMITENTE");
    Band& footer = report.AddBand(BandKind::PageFooter, "rlbDadosAdicionais", 30);
    report.SetRecordCount(2);
    Band& detail = report.AddBand(BandKind::Detail, "rlbItens", 500);
    std::vector<double> widths;
    detail.AfterPrint = [&](Band& band) { widths.push_back(band.Width()); };
    report.BeforePrint = [](Report& r) { r.SetBandIndent(73, 0); };
    footer.BeforePrint = [&](Band&, bool&) { report.SetBandIndent(0, 0); };
    const PageSet& pages = report.Prepare();
    ASSERT_EQ(pages.PageCount(), 2);
    const double left = MmToUnits(7);
    const double full = MmToUnits(297 - 14);
    EXPECT_NEAR(FindText(pages, 1, "EMITENTE")->box.left(), left + 73, 1e-6);
    EXPECT_NEAR(FindText(pages, 2, "EMITENTE")->box.left(), left, 1e-6);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], full - 73, 1e-6);
    EXPECT_NEAR(widths[1], full, 1e-6);
}

TEST(PageLayout, PageFooterHandlersKnowWhereTheirBandWillStand)
{
    Report report;
    report.Page().SetPaper(PaperSize::A4);
    report.Page().margins = {10, 10, 10, 10};
    Band& header = report.AddBand(BandKind::ColumnHeader, "rlbCabecalhoItens", 40);
    Band& footer = report.AddBand(BandKind::PageFooter, "rlbDadosAdicionais", 100);
    report.AddBand(BandKind::PageFooter, "rlbReciboHeader", 50);
    double seenTop = -1, headerTop = -1;
    footer.BeforePrint = [&](Band& band, bool&) {
        seenTop = band.PrintedTop();
        headerTop = header.PrintedTop();
    };
    report.Prepare();
    EXPECT_NEAR(seenTop, footer.PrintedTop(), 1e-6);
    EXPECT_NEAR(seenTop, MmToUnits(297 - 10) - 150, 1e-6);
    EXPECT_NEAR(headerTop, MmToUnits(10), 1e-6);
}

TEST(PageLayout, PdfFilterStartsWithTheEngineBannerAsAuthorAndCreator)
{
    PdfFilter filter;
    EXPECT_EQ(filter.DisplayName(), "Documento PDF");
    EXPECT_EQ(filter.Author(), kEngineBanner);
    EXPECT_EQ(filter.Creator(), kEngineBanner);
    filter.SetCreator("Projeto Orqa (Componente NF-e)");
    EXPECT_EQ(filter.Creator(), "Projeto Orqa (Componente NF-e)");
}

}  // namespace
