// Band placement: handlers, page breaks, growth and band order, checked on
// the prepared page set.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <map>
#include <utility>

#include "report/Report.h"
#include "PdfTools.h"
#include "report/Table.h"

namespace {

using namespace report;

using reporttest::Contains;
using reporttest::Texts;

Label& AddLabel(Band& band, const std::string& name, const std::string& caption, double left = 0, double top = 0)
{
    Label& label = band.Add<Label>(name);
    label.SetBounds(left, top, 300, 16);
    label.SetCaption(caption);
    return label;
}

// An A4 report with 10 mm margins: 718 units of height for bands.
struct ListReport {
    Report report;
    Band* header;
    Band* detail;
    Band* footer;
    int row = 0;

    explicit ListReport(int rows, double detailHeight = 100)
    {
        report.Page().SetPaper(PaperSize::A4);
        report.Page().margins = {10, 10, 10, 10};
        header = &report.AddBand(BandKind::PageHeader, "header", 40);
        AddLabel(*header, "lblHeader", "CABECALHO");
        detail = &report.AddBand(BandKind::Detail, "detail", detailHeight);
        Label& value = AddLabel(*detail, "lblRow", "");
        footer = &report.AddBand(BandKind::PageFooter, "footer", 30);
        AddLabel(*footer, "lblFooter", "RODAPE");
        report.SetRecordCount(rows);
        detail->BeforePrint = [this, &value](Band&, bool&) { value.SetCaption("ROW " + std::to_string(++row)); };
    }
};

TEST(Layout, ContentHeightOfA4WithMargins)
{
    Report report;
    report.Page().SetPaper(PaperSize::A4);
    report.Page().margins = {10, 10, 10, 10};
    Band& band = report.AddBand(BandKind::Title, "t", 10);
    EXPECT_NEAR(band.Width(), MmToUnits(190), 1e-9);
    EXPECT_NEAR(MmToUnits(297), 1122.52, 0.01);  // the A4 page is 1123 units high
}

TEST(Layout, DetailBandsFlowOverPagesBetweenHeaderAndFooter)
{
    // 1123 - 2 * 37.8 = 1047.7 units; header 40 and footer 30 leave 977.7: 9 rows of 100.
    ListReport list(20);
    const PageSet& pages = list.report.Prepare();
    ASSERT_EQ(pages.PageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        const auto texts = Texts(pages, page);
        EXPECT_EQ(texts.front(), "CABECALHO") << page;
        EXPECT_EQ(texts.back(), "RODAPE") << page;
    }
    EXPECT_TRUE(Contains(Texts(pages, 1), "ROW 9"));
    EXPECT_TRUE(Contains(Texts(pages, 2), "ROW 10"));
    EXPECT_TRUE(Contains(Texts(pages, 3), "ROW 20"));
    EXPECT_EQ(list.row, 20);  // one handler run per row
    // The footer stands at the bottom of the printable area.
    EXPECT_NEAR(list.footer->PrintedTop() + list.footer->PrintedHeight(), MmToUnits(287), 1e-6);
}

// Column headers open the details: under titles that leave no room for
// them and a first row, they start the next page with the rows; with room,
// they stay under the titles.
TEST(Layout, ColumnHeadersWithoutRoomForARowStartTheNextPage)
{
    for (const double titleHeight : {800.0, 880.0}) {
        SCOPED_TRACE(titleHeight);
        ListReport list(3);  // 977.7 units between header and footer
        Band& title = list.report.AddBand(BandKind::Title, "title", titleHeight);
        AddLabel(title, "lblTitle", "TITULO");
        Band& columns = list.report.AddBand(BandKind::ColumnHeader, "columns", 40);
        AddLabel(columns, "lblColumns", "COLUNAS");
        const PageSet& pages = list.report.Prepare();
        const bool room = titleHeight + 40 + 100 <= 977.7;
        EXPECT_TRUE(Contains(Texts(pages, 1), "TITULO"));
        EXPECT_EQ(Contains(Texts(pages, 1), "COLUNAS"), room);
        EXPECT_EQ(Contains(Texts(pages, 1), "ROW 1"), room);
        EXPECT_TRUE(Contains(Texts(pages, 2), "COLUNAS"));
        EXPECT_TRUE(Contains(Texts(pages, 2), "ROW 3"));
    }
}

TEST(Layout, HandlersRunOncePerPlacedBandEvenWhenTheBandMovesToTheNextPage)
{
    Report report;
    report.Page().SetPaper(PaperSize::A4);
    report.Page().margins = {10, 10, 10, 10};
    Band& detail = report.AddBand(BandKind::Detail, "detail", 400);
    report.SetRecordCount(5);
    std::map<int, int> beforeRuns, afterRuns;  // record -> runs
    std::map<int, int> pageOfRecord;
    detail.BeforePrint = [&](Band&, bool&) { ++beforeRuns[report.RecordNumber()]; };
    detail.AfterPrint = [&](Band&) {
        ++afterRuns[report.RecordNumber()];
        pageOfRecord[report.RecordNumber()] = report.PageNumber();
    };
    const PageSet& pages = report.Prepare();
    EXPECT_EQ(pages.PageCount(), 3);  // two bands of 400 a page
    for (int record = 1; record <= 5; ++record) {
        EXPECT_EQ(beforeRuns[record], 1) << record;
        EXPECT_EQ(afterRuns[record], 1) << record;
    }
    // Record 3 did not fit on page 1: placed on page 2 without a second run.
    EXPECT_EQ(pageOfRecord[3], 2);
    EXPECT_EQ(pageOfRecord[5], 3);
}

TEST(Layout, BandMovedToTheNextPageIsMeasuredThere)
{
    // The page header of page 2 resizes the rows (as the DANFE's item
    // columns change from page 2): the row moved there takes its new height,
    // so no gap opens under it.
    Report report;
    report.Page().SetPaper(PaperSize::A4);
    report.Page().margins = {10, 10, 10, 10};
    Band& header = report.AddBand(BandKind::PageHeader, "header", 40);
    Band& row = report.AddBand(BandKind::Detail, "row", 600);
    report.SetRecordCount(3);
    header.BeforePrint = [&](Band&, bool&) {
        if (report.PageNumber() == 2) row.SetHeight(100);
    };
    std::map<int, std::pair<int, double>> placed;  // record -> page, height
    row.AfterPrint = [&](Band& band) { placed[report.RecordNumber()] = {report.PageNumber(), band.PrintedHeight()}; };
    report.Prepare();
    EXPECT_EQ(placed[1], std::make_pair(1, 600.0));
    EXPECT_EQ(placed[2], std::make_pair(2, 100.0));  // did not fit under record 1
    EXPECT_EQ(placed[3], std::make_pair(2, 100.0));
}

TEST(Layout, BandRefusedByItsHandlerIsNotPlaced)
{
    Report report;
    Band& title = report.AddBand(BandKind::Title, "title", 20);
    AddLabel(title, "a", "HIDDEN");
    Band& other = report.AddBand(BandKind::Title, "other", 20);
    AddLabel(other, "b", "SHOWN");
    int runs = 0;
    title.BeforePrint = [&](Band&, bool& printIt) {
        ++runs;
        printIt = false;
    };
    const PageSet& pages = report.Prepare();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Texts(pages, 1), std::vector<std::string>{"SHOWN"});
    EXPECT_NEAR(other.PrintedTop(), MmToUnits(10), 1e-9);  // took the refused band's place
}

TEST(Layout, HiddenBandRunsNoHandler)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "title", 20);
    band.SetVisible(false);
    int runs = 0;
    band.BeforePrint = [&](Band&, bool&) { ++runs; };
    report.Prepare();
    EXPECT_EQ(runs, 0);
}

TEST(Layout, ForcedPageBreakFromAfterPrintAndFromBeforePrint)
{
    ListReport list(6, 50);
    // After row 2 a new page; row 5 asks for a page of its own in its handler.
    list.detail->AfterPrint = [&](Band&) {
        if (list.row == 2)
            list.report.NewPage();
    };
    auto fill = list.detail->BeforePrint;
    list.detail->BeforePrint = [&, fill](Band& band, bool& printIt) {
        fill(band, printIt);
        if (list.row == 5)
            list.report.NewPage();
    };
    const PageSet& pages = list.report.Prepare();
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_TRUE(Contains(Texts(pages, 1), "ROW 2"));
    EXPECT_FALSE(Contains(Texts(pages, 1), "ROW 3"));
    EXPECT_TRUE(Contains(Texts(pages, 2), "ROW 4"));
    EXPECT_FALSE(Contains(Texts(pages, 2), "ROW 5"));
    EXPECT_TRUE(Contains(Texts(pages, 3), "ROW 5"));
    EXPECT_EQ(list.row, 6);
}

TEST(Layout, PageAskedForByAPageHeaderComesAfterTheHeaders)
{
    // A report made only of page headers continues on a new page when a
    // header asks for one, and stops when no header asks again.
    Report report;
    Band& first = report.AddBand(BandKind::PageHeader, "first", 20);
    AddLabel(first, "lblFirst", "TOPO");
    Band& second = report.AddBand(BandKind::PageHeader, "second", 20);
    Label& info = AddLabel(second, "lblInfo", "");
    Band& third = report.AddBand(BandKind::PageHeader, "third", 20);
    AddLabel(third, "lblThird", "FIM");
    second.BeforePrint = [&](Band&, bool&) { info.SetCaption("PAGE " + std::to_string(report.PageNumber())); };
    second.AfterPrint = [&](Band&) {
        if (report.PageNumber() < 3)
            report.NewPage();
    };
    const PageSet& pages = report.Prepare();
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(Texts(pages, 1), (std::vector<std::string>{"TOPO", "PAGE 1", "FIM"}));
    EXPECT_EQ(Texts(pages, 3), (std::vector<std::string>{"TOPO", "PAGE 3", "FIM"}));
}

TEST(Layout, DetailTooTallForThePageUnderTheTitlesMovesToTheNextPageWhole)
{
    Report report;
    report.Page().SetCustomSize(100, 100);
    report.Page().margins = {0, 0, 0, 0};
    const double page = MmToUnits(100);
    Band& title = report.AddBand(BandKind::Title, "title", page - 100);
    AddLabel(title, "a", "TITULO");
    report.AddBand(BandKind::ColumnHeader, "header", 20);
    Band& detail = report.AddBand(BandKind::Detail, "detail", 150);
    AddLabel(detail, "b", "DETALHE", 0, 140);
    const PageSet& pages = report.Prepare();
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(Texts(pages, 1), std::vector<std::string>{"TITULO"});
    EXPECT_EQ(Texts(pages, 2), std::vector<std::string>{"DETALHE"});
}

TEST(Layout, ColumnHeaderWithoutRoomUnderTheTitlesOpensTheNextPage)
{
    Report report;
    report.Page().SetCustomSize(100, 100);
    report.Page().margins = {0, 0, 0, 0};
    const double page = MmToUnits(100);
    Band& title = report.AddBand(BandKind::Title, "title", page - 10);
    AddLabel(title, "a", "TITULO");
    Band& header = report.AddBand(BandKind::ColumnHeader, "header", 20);
    AddLabel(header, "b", "COLUNAS");
    Band& detail = report.AddBand(BandKind::Detail, "detail", 20);
    AddLabel(detail, "c", "DETALHE");
    report.SetRecordCount(1);
    const PageSet& pages = report.Prepare();
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(Texts(pages, 1), std::vector<std::string>{"TITULO"});  // not a cut header at the page's foot
    EXPECT_EQ(Texts(pages, 2), (std::vector<std::string>{"COLUNAS", "DETALHE"}));
}

// A row whose memo grows past the room left prints its first lines (and its
// one-line values) on this page and goes on at the top of the next pages,
// under their column headers, every line once and in order, each whole
// inside the page's content area: the row is cut on a line's top. With less
// room than its designed height it moves whole.
TEST(Layout, SplittableRowGoesOnAtTheTopOfTheNextPages)
{
    for (const double titleRoom : {60.0, 20.0}) {
        SCOPED_TRACE(titleRoom);
        Report report;
        report.Page().SetCustomSize(100, 100);
        report.Page().margins = {5, 5, 5, 5};
        const QRectF content(MmToUnits(5), MmToUnits(5), MmToUnits(90), MmToUnits(90));
        Band& title = report.AddBand(BandKind::Title, "title", content.height() - titleRoom);
        AddLabel(title, "a", "TITULO");
        Band& header = report.AddBand(BandKind::ColumnHeader, "header", 10);
        AddLabel(header, "h", "COLUNAS");
        Band& row = report.AddBand(BandKind::Detail, "row", 30);
        row.SetSplittable(true);
        AddLabel(row, "code", "CODIGO", 250, 2);
        Memo& memo = row.Add<Memo>("description");
        memo.SetBounds(0, 2, 200, 26);
        memo.SetAutoStretch(true);
        std::vector<std::string> lines;
        std::string text;
        for (int i = 1; i <= 60; ++i) {
            lines.push_back("LINHA " + std::to_string(i));
            text += lines.back() + "\r\n";
        }
        memo.SetText(text);
        report.SetRecordCount(1);
        const PageSet& pages = report.Prepare();
        ASSERT_GE(pages.PageCount(), 3);  // 60 lines need more than two pages
        std::vector<std::string> printed;
        for (int p = 1; p <= pages.PageCount(); ++p) {
            const std::vector<std::string> texts = Texts(pages, p);
            bool rows = false;
            for (const std::string& t : texts)
                if (t.starts_with("LINHA")) {
                    printed.push_back(t);
                    rows = true;
                }
            if (rows) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), "COLUNAS"), texts.end()) << "page " << p;
            }
        }
        EXPECT_EQ(printed, lines);
        const std::vector<std::string> first = Texts(pages, 1);
        const bool begunOnPage1 = std::find(first.begin(), first.end(), "CODIGO") != first.end();
        EXPECT_EQ(begunOnPage1, titleRoom == 60.0);
        if (begunOnPage1) {
            EXPECT_EQ(std::count(first.begin(), first.end(), "LINHA 1"), 1);
        }
        // Every text stands whole inside the content area and inside the part
        // of the row its page shows; the row's parts meet on a line's top.
        const double lineHeight = memo.LineHeight();
        const FontMetrics metrics = MeasureFont(memo.Font());
        for (int p = 0; p < pages.PageCount(); ++p) {
            SCOPED_TRACE(p + 1);
            bool partSeen = false;
            for (const PageItem& item : pages.pages[p].items) {
                const auto* t = std::get_if<TextItem>(&item.body);
                if (!t)
                    continue;
                const double top = t->box.top() + t->origin.y() - MeasureFont(t->font).ascent;
                const QRectF run(t->box.left() + t->origin.x(), top, MeasureText(t->font, t->text),
                                 MeasureFont(t->font).lineHeight);
                EXPECT_TRUE(content.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(run)) << t->text.toStdString();
                if (!t->text.startsWith(QStringLiteral("LINHA")))
                    continue;
                // The part: the clip less the unit of slack kept for pens.
                const QRectF part = item.clip.adjusted(0, 1, 0, -1);
                EXPECT_GE(top, part.top() - 1e-6) << t->text.toStdString();
                EXPECT_LE(top + metrics.lineHeight, part.bottom() + 1e-6) << t->text.toStdString();
                const double firstLine = t->box.top();  // the memo's top: its lines stand from there
                const double linesToTop = (part.top() - firstLine) / lineHeight;
                const double linesToBottom = (part.bottom() - firstLine) / lineHeight;
                if (std::exchange(partSeen, true))
                    continue;
                if (linesToTop > 0) {  // the row goes on at this page's top
                    EXPECT_NEAR(linesToTop, std::round(linesToTop), 1e-6) << "cut above a line's top";
                }
                if (linesToBottom * lineHeight < memo.ContentHeight() - 1e-6) {  // and is cut at its foot
                    EXPECT_NEAR(linesToBottom, std::round(linesToBottom), 1e-6) << "cut below a line's top";
                }
            }
        }
    }
}

// A memo of thousands of lines, blank ones among them, in a band that goes
// on over many pages, and in one that cannot and is cut at the page's end:
// each page records the lines it shows and no other, each whole inside the
// part of the band that page shows; every line prints once, in order, or,
// in the cut band, every line down to the page's end and none below it.
TEST(Layout, AMemoOfThousandsOfLinesPrintsEachLineOnceOverThePages)
{
    for (const bool splittable : {true, false}) {
        SCOPED_TRACE(splittable ? "split over the pages" : "cut at the page's end");
        Report report;
        report.Page().SetPaper(PaperSize::A5);
        Band& title = report.AddBand(BandKind::Title, "title", 100);
        AddLabel(title, "a", "TITULO");
        Band& more = report.AddBand(BandKind::Summary, "more", 20);
        more.SetSplittable(splittable);
        more.SetSplitLead(3);
        Memo& memo = more.Add<Memo>("lines");
        memo.SetBounds(4, 3, 300, 10);
        memo.SetAutoStretch(true);
        memo.SetFont({"Courier New", 6.5, false, false});
        std::vector<std::string> lines;
        std::vector<std::string> expected;
        for (int i = 1; i <= 6000; ++i) {
            lines.push_back(i % 10 == 0 ? "" : "LINHA " + std::to_string(i));
            if (!lines.back().empty())
                expected.push_back(lines.back());
        }
        memo.SetLines(lines);
        const PageSet& pages = report.Prepare();
        if (splittable) {
            ASSERT_GT(pages.PageCount(), 50);
        } else {
            ASSERT_EQ(pages.PageCount(), 2);  // moved once, to a page of its own
        }
        const FontMetrics metrics = MeasureFont(memo.Font());
        std::vector<std::string> printed;
        double firstTop = 0, partBottom = 0;  // of the first line recorded, of the last part
        for (int p = 0; p < pages.PageCount(); ++p) {
            SCOPED_TRACE(p + 1);
            for (const PageItem& item : pages.pages[p].items) {
                const auto* t = std::get_if<TextItem>(&item.body);
                if (!t || !t->text.startsWith(QStringLiteral("LINHA")))
                    continue;
                printed.push_back(t->text.toStdString());
                // The part of the band this page shows: the clip less the
                // unit of slack kept for pens (none at the foot of a cut band).
                const QRectF part = item.clip.adjusted(0, 1, 0, splittable ? -1 : 0);
                ASSERT_FALSE(item.clip.isEmpty());
                const double top = t->box.top() + t->origin.y() - metrics.ascent;
                EXPECT_GE(top, part.top() - 1e-6) << printed.back();
                if (splittable) {
                    EXPECT_LE(top + metrics.lineHeight, part.bottom() + 1e-6) << printed.back();
                } else {
                    EXPECT_LT(top, part.bottom()) << printed.back() << " recorded below the visible part";
                }
                if (printed.size() == 1)
                    firstTop = top;
                partBottom = part.bottom();
            }
        }
        if (splittable) {
            EXPECT_EQ(printed, expected);
        } else {
            // Every line whose top the page shows, down to its end.
            std::vector<std::string> shown;
            for (std::size_t i = 0;
                 i < lines.size() && firstTop + metrics.lineHeight * static_cast<double>(i) < partBottom; ++i)
                if (!lines[i].empty())
                    shown.push_back(lines[i]);
            ASSERT_GT(shown.size(), 50u);
            EXPECT_EQ(printed, shown);
        }
    }
}

TEST(Layout, BandTallerThanAPageIsClippedNotLoopedOn)
{
    Report report;
    report.Page().SetCustomSize(100, 100);
    report.Page().margins = {0, 0, 0, 0};
    Band& before = report.AddBand(BandKind::Title, "before", 30);
    AddLabel(before, "a", "ANTES");
    Band& huge = report.AddBand(BandKind::Title, "huge", 5000);
    AddLabel(huge, "b", "GIGANTE");
    Label& hidden = AddLabel(huge, "c", "ALEM", 0, 4000);
    (void)hidden;
    int runs = 0;
    huge.BeforePrint = [&](Band&, bool&) { ++runs; };
    const PageSet& pages = report.Prepare();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(pages.PageCount(), 2);  // moved once, to a page of its own
    EXPECT_EQ(Texts(pages, 1), std::vector<std::string>{"ANTES"});
    bool clipped = false;
    for (const PageItem& item : pages.pages[1].items)
        clipped = clipped || (!item.clip.isEmpty() && item.clip.bottom() <= MmToUnits(100) + 1e-6);
    EXPECT_TRUE(clipped);
}

TEST(Layout, RunawayPageRequestsStopWithAnError)
{
    Report report;
    Band& header = report.AddBand(BandKind::PageHeader, "header", 10);
    header.AfterPrint = [&](Band&) { report.NewPage(); };
    EXPECT_THROW(report.Prepare(), EReportError);
    EXPECT_FALSE(report.Prepared());
}

TEST(Layout, ColumnHeadersRepeatOnEveryPageAndTitleOnlyOnTheFirst)
{
    ListReport list(20);
    Band& title = list.report.AddBand(BandKind::Title, "title", 30);
    AddLabel(title, "lblTitle", "TITULO");
    Band& columns = list.report.AddBand(BandKind::ColumnHeader, "columns", 20);
    AddLabel(columns, "lblColumns", "COLUNAS");
    const PageSet& pages = list.report.Prepare();
    ASSERT_GE(pages.PageCount(), 3);
    EXPECT_EQ(Texts(pages, 1)[1], "TITULO");
    EXPECT_EQ(Texts(pages, 1)[2], "COLUNAS");
    for (int page = 2; page <= pages.PageCount(); ++page) {
        EXPECT_EQ(Texts(pages, page)[1], "COLUNAS") << page;
        EXPECT_FALSE(Contains(Texts(pages, page), "TITULO"));
    }
}

TEST(Layout, SubDetailWithItsOwnRecordsHeaderAndSummary)
{
    Report report;
    report.SetRecordCount(1);
    Band& master = report.AddBand(BandKind::Detail, "master", 20);
    AddLabel(master, "lblMaster", "MESTRE");
    SubDetail& items = report.AddSubDetail("subItens");
    Band& itemsHeader = items.AddBand(BandKind::Title, "itemsHeader", 20);
    AddLabel(itemsHeader, "lblItemsHeader", "ITENS");
    Band& item = items.AddBand(BandKind::Detail, "item", 20);
    Label& itemText = AddLabel(item, "lblItem", "");
    Band& itemsTotal = items.AddBand(BandKind::Summary, "itemsTotal", 20);
    AddLabel(itemsTotal, "lblTotal", "TOTAL");
    Band& summary = report.AddBand(BandKind::Summary, "summary", 20);
    AddLabel(summary, "lblSummary", "FIM");
    // The data ends when the record number passes the item count.
    items.OnDataRecord = [](int record) { return record <= 3; };
    item.BeforePrint = [&](Band&, bool&) { itemText.SetCaption("ITEM " + std::to_string(items.RecordNumber())); };
    const PageSet& pages = report.Prepare();
    EXPECT_EQ(Texts(pages, 1), (std::vector<std::string>{"MESTRE", "ITENS", "ITEM 1", "ITEM 2", "ITEM 3", "TOTAL",
                                                         "FIM"}));
}

TEST(Layout, SubDetailWithoutRecordsPrintsNothing)
{
    Report report;
    SubDetail& items = report.AddSubDetail("sub");
    items.SetRecordCount(0);
    Band& header = items.AddBand(BandKind::Title, "h", 20);
    AddLabel(header, "a", "ITENS");
    EXPECT_TRUE(report.Prepare().TextsOf(0).empty());
}

TEST(Layout, TableDrivesTheDetailAndFeedsDataBoundLabels)
{
    Table table;
    table.AddField("TIPO_1", 14);
    table.AddField("DOCUMENTO_1", 5);
    for (const char* kind : {"NF", "NF-E", "CT-E"}) {
        table.Append();
        table.SetValue("TIPO_1", kind);
        table.SetValue("DOCUMENTO_1", "1-234567");  // cut to 5 characters
    }
    Report report;
    report.SetDataSource(&table);
    Band& detail = report.AddBand(BandKind::Detail, "rlb_08_Itens", 20);
    AddLabel(detail, "lblTipo", "").SetDataField("TIPO_1");
    AddLabel(detail, "lblDoc", "", 300).SetDataField("DOCUMENTO_1");
    std::vector<int> recNos;
    detail.BeforePrint = [&](Band&, bool&) { recNos.push_back(table.RecNo()); };
    const PageSet& pages = report.Prepare();
    EXPECT_EQ(Texts(pages, 1),
              (std::vector<std::string>{"NF", "1-234", "NF-E", "1-234", "CT-E", "1-234"}));
    EXPECT_EQ(recNos, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(table.Eof());
}

TEST(Layout, TableErrors)
{
    Table table;
    table.AddField("A", 3);
    EXPECT_THROW(table.Value("A"), EReportError);  // no current record
    table.Append();
    EXPECT_THROW(table.SetValue("B", "x"), EReportError);
    EXPECT_THROW(table.AddField("a", 2), EReportError);  // names ignore case
}

TEST(Layout, MemoGrowsItsBandAndStretchingElementsFollow)
{
    Report report;
    report.SetRecordCount(2);
    Band& row = report.AddBand(BandKind::Detail, "row", 20);
    Memo& memo = row.Add<Memo>("rlmDescricao");
    memo.SetBounds(0, 2, 200, 16);
    memo.SetAutoStretch(true);
    Line& divider = row.Add<Line>("divider");
    divider.SetOrientation(Line::Orientation::Vertical);
    divider.SetBounds(210, 0, 1, 20);
    divider.SetStretchWithBand(true);
    row.BeforePrint = [&](Band&, bool&) {
        memo.SetText(report.RecordNumber() == 1 ? "A\r\nB\rC\nD" : "one line");
    };
    std::vector<double> heights;
    row.AfterPrint = [&](Band& band) { heights.push_back(band.PrintedHeight()); };
    const PageSet& pages = report.Prepare();
    const double lineHeight = memo.LineHeight();
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], 20 + 4 * lineHeight - 16, 1e-6);
    EXPECT_NEAR(heights[1], std::max(20.0, 20 + lineHeight - 16), 1e-6);
    EXPECT_EQ(Texts(pages, 1), (std::vector<std::string>{"A", "B", "C", "D", "one line"}));
    // The divider of the first row reaches the grown band's bottom.
    const auto& items = pages.pages[0].items;
    auto line = std::find_if(items.begin(), items.end(),
                             [](const PageItem& i) { return std::holds_alternative<LineItem>(i.body); });
    ASSERT_NE(line, items.end());
    const auto& l = std::get<LineItem>(line->body);
    EXPECT_NEAR(l.to.y() - l.from.y(), heights[0], 1e-6);
}

TEST(Layout, BandMovedFromPageHeaderToPageFooterBeforeTheRun)
{
    Report report;
    Band& stub = report.AddBand(BandKind::PageHeader, "rlbReciboHeader", 40);
    AddLabel(stub, "lblStub", "CANHOTO");
    Band& body = report.AddBand(BandKind::Title, "body", 40);
    AddLabel(body, "lblBody", "CORPO");
    Band& data = report.AddBand(BandKind::PageFooter, "rlbDadosAdicionais", 40);
    AddLabel(data, "lblData", "DADOS");
    stub.SetKind(BandKind::PageFooter);
    report.MoveBandAfter(stub, data);
    const PageSet& pages = report.Prepare();
    EXPECT_EQ(Texts(pages, 1), (std::vector<std::string>{"CORPO", "DADOS", "CANHOTO"}));
    EXPECT_NEAR(stub.PrintedTop() + stub.PrintedHeight(), MmToUnits(297 - 10), 1e-6);
}

TEST(Layout, ElementsAreFoundByNameAndClonedWithTheirProperties)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "rlbTransp", 60);
    Panel& panel = band.Add<Panel>("pnl");
    panel.SetBounds(10, 10, 300, 40);
    Label& qty = panel.Add<Label>("rllTransQTDE");
    qty.SetBounds(5, 0, 50, 12);
    qty.SetTag(703);
    qty.SetAlignment(Alignment::Right);
    qty.SetFont(Font{"Arial", 7, true, false});
    Label& copy = CloneElement(qty, "rllTransQTDE1");
    copy.SetTop(qty.Top() + qty.Height());
    EXPECT_EQ(&report.Get<Label>("rllTransQTDE1"), &copy);
    EXPECT_EQ(copy.Parent(), qty.Parent());
    EXPECT_EQ(copy.Tag(), 703);
    EXPECT_EQ(copy.GetAlignment(), Alignment::Right);
    EXPECT_EQ(copy.Font(), qty.Font());
    EXPECT_EQ(copy.Left(), 5);
    EXPECT_THROW(report.Get<Label>("missing"), EReportError);
    EXPECT_THROW(report.Get<Memo>("rllTransQTDE"), EReportError);  // wrong kind

    // A pass over tags, as layouts apply fonts.
    int tagged = 0;
    report.ForEachElement([&](Element& element) {
        if (element.Tag() == 703)
            if (auto* label = dynamic_cast<Label*>(&element)) {
                label->SetFontName("Courier New");
                ++tagged;
            }
    });
    EXPECT_EQ(tagged, 2);
    EXPECT_EQ(copy.Font().name, "Courier New");
}

TEST(Layout, PageNumbersAndCountsAreFilledInAfterTheLastPage)
{
    ListReport list(20);
    PageInfo& pageOf = list.footer->Add<PageInfo>("lblFolha");
    pageOf.SetBounds(400, 0, 100, 16);
    pageOf.SetAlignment(Alignment::Right);
    PageInfo& padded = list.footer->Add<PageInfo>("lblFolhaA5");
    padded.SetBounds(550, 0, 100, 16);
    list.footer->BeforePrint = [&](Band&, bool&) {
        padded.SetFormatter([](int page, int count) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d/%02d", page, count);
            return std::string(text);
        });
    };
    const PageSet& pages = list.report.Prepare();
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_TRUE(Contains(Texts(pages, 1), "1/3"));
    EXPECT_TRUE(Contains(Texts(pages, 3), "3/3"));
    EXPECT_TRUE(Contains(Texts(pages, 2), "02/03"));
    // Right-aligned after the count was known: the text ends at the box's edge.
    for (const PageItem& item : pages.pages[0].items) {
        if (const auto* text = std::get_if<TextItem>(&item.body); text && text->text == QStringLiteral("1/3")) {
            EXPECT_NEAR(text->box.left() + text->origin.x() + MeasureText(text->font, text->text),
                        text->box.right(), 1e-6);
        }
    }
}

// A page text longer than its box at the count the report reached (a sheet
// number past 99 in a narrow box) prints whole inside the box, smaller; one
// that fits keeps its font.
TEST(Layout, APageTextPrintsWholeInsideItsBoxAtAnyCount)
{
    ListReport list(20);
    const Font font{"Arial", 7.5, true, false};
    PageInfo& sheet = list.footer->Add<PageInfo>("lblFolha");
    sheet.SetBounds(400, 0, 36, 12);
    sheet.SetFont(font);
    sheet.SetAlignment(Alignment::Center);
    sheet.SetFormatter([](int page, int count) { return std::to_string(page * 1000) + "/" + std::to_string(count * 1000); });
    PageInfo& plain = list.footer->Add<PageInfo>("lblPagina");
    plain.SetBounds(500, 0, 36, 12);
    plain.SetFont(font);
    const PageSet& pages = list.report.Prepare();
    ASSERT_EQ(pages.PageCount(), 3);
    int seen = 0;
    for (int p = 0; p < pages.PageCount(); ++p)
        for (const PageItem& item : pages.pages[p].items) {
            const auto* text = std::get_if<TextItem>(&item.body);
            if (!text || !text->text.contains(u'/'))
                continue;
            ++seen;
            const bool wide = text->text.contains(QStringLiteral("000/"));
            EXPECT_EQ(text->font.size < font.size, wide) << text->text.toStdString();
            EXPECT_GE(text->origin.x(), -1e-6) << text->text.toStdString();
            EXPECT_LE(text->origin.x() + MeasureText(text->font, text->text), text->box.width() + 1e-6)
                << text->text.toStdString();
        }
    EXPECT_EQ(seen, 6);
}

TEST(Layout, BeforePrintOfTheReportSetsTheRollHeightAndSeesNoPageYet)
{
    Report report;
    report.Page().SetCustomSize(74, 400);
    int pageSeen = -1;
    report.BeforePrint = [&](Report& r) {
        pageSeen = r.PageNumber();
        r.Page().SetHeightMm(304);
        r.Page().margins = {2, 2, 2, 2};
    };
    report.AddBand(BandKind::Title, "t", 10);
    const PageSet& pages = report.Prepare();
    EXPECT_EQ(pageSeen, 0);
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(pages.pages[0].sizeMm, QSizeF(74, 304));
}

TEST(Layout, OutputKindIsKnownToHandlers)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "t", 10);
    std::vector<OutputKind> seen;
    band.BeforePrint = [&](Band&, bool&) { seen.push_back(report.Output()); };
    report.Prepare(OutputKind::Pdf);
    report.Prepare(OutputKind::Print);
    EXPECT_EQ(seen, (std::vector<OutputKind>{OutputKind::Pdf, OutputKind::Print}));
}

TEST(Layout, MarginsThatLeaveNoRoomAreAnError)
{
    Report report;
    report.Page().SetCustomSize(50, 50);
    report.Page().margins = {30, 30, 0, 0};
    EXPECT_THROW(report.Prepare(), EReportError);
    EXPECT_THROW(report.Pages(), EReportError);
}

TEST(Layout, PaperSizes)
{
    PageSetup page;
    page.SetPaper(PaperSize::A4, Orientation::Landscape);
    EXPECT_EQ(QSizeF(page.WidthMm(), page.HeightMm()), QSizeF(297, 210));
    page.SetPaper(PaperSize::A5, Orientation::Landscape);
    EXPECT_EQ(QSizeF(page.WidthMm(), page.HeightMm()), QSizeF(210, 148));
    page.SetCustomSize(90, 180);
    EXPECT_EQ(page.Paper(), PaperSize::Custom);
    EXPECT_EQ(QSizeF(page.WidthMm(), page.HeightMm()), QSizeF(90, 180));
}

}  // namespace

namespace {

// A report on a 100 mm square page without margins, a column header over
// rows of a memo each (`lines[i]` lines for record i + 1, "Ri-Lj"), kept
// together; a frame grows with each row.
struct MemoRows {
    Report report;
    Memo* memo = nullptr;
    std::vector<int> lines;

    explicit MemoRows(std::vector<int> rowLines) : lines(std::move(rowLines))
    {
        report.Page().SetCustomSize(100, 100);
        report.Page().margins = {0, 0, 0, 0};
        Band& header = report.AddBand(BandKind::ColumnHeader, "header", 20);
        AddLabel(header, "h", "COLUNAS");
        Band& row = report.AddBand(BandKind::Detail, "row", 14);
        row.SetSplittable(true);
        row.SetKeepTogether(true);
        row.SetSplitLead(2);
        Frame& frame = row.Add<Frame>("frame");
        frame.SetBounds(0, 0, 300, 14);
        frame.SetStretchWithBand(true);
        memo = &row.Add<Memo>("memo");
        memo->SetBounds(2, 2, 250, 10);
        memo->SetAutoStretch(true);
        report.SetRecordCount(static_cast<int>(lines.size()));
        row.BeforePrint = [this](Band& band, bool&) {
            const int record = band.Owner().RecordNumber();
            std::string text;
            for (int j = 1; j <= lines[static_cast<std::size_t>(record - 1)]; ++j)
                text += "R" + std::to_string(record) + "-L" + std::to_string(j) + "\r\n";
            memo->SetText(text);
        };
    }
    // The pages each row's lines print on, in order.
    std::map<int, std::vector<int>> PagesOfRows(const PageSet& pages) const
    {
        std::map<int, std::vector<int>> rows;
        for (int p = 1; p <= pages.PageCount(); ++p)
            for (const std::string& t : Texts(pages, p))
                if (t.starts_with("R"))
                    rows[std::stoi(t.substr(1))].push_back(p);
        return rows;
    }
};

}  // namespace

// Rows kept together: a row that does not fit the room left moves whole to
// the next page; a row taller than a page's room for rows starts at the top
// of a page, under its column headers, and is cut between its lines. Each
// part of the grown frame closes inside its page.
TEST(Layout, KeptTogetherRowsMoveWholeAndOnlyARowTallerThanAPageSplits)
{
    MemoRows list({20, 20, 20, 80});
    const PageSet& pages = list.report.Prepare();
    const auto rows = list.PagesOfRows(pages);
    ASSERT_EQ(rows.size(), 4u);
    for (int row : {1, 2, 3}) {
        const std::vector<int>& onPages = rows.at(row);
        ASSERT_EQ(onPages.size(), 20u) << row;
        EXPECT_EQ(std::count(onPages.begin(), onPages.end(), onPages.front()), 20) << "row " << row << " cut";
    }
    EXPECT_GT(rows.at(2).front(), rows.at(1).front());  // 40 lines do not fit one page
    const std::vector<int>& tall = rows.at(4);
    ASSERT_EQ(tall.size(), 80u);
    EXPECT_GT(tall.front(), rows.at(3).front());  // begins on a page of its own
    EXPECT_GT(tall.back(), tall.front());
    const std::vector<std::string> first = Texts(pages, tall.front());
    EXPECT_EQ(first[0], "COLUNAS");
    EXPECT_EQ(first[1], "R4-L1");
    // On the next page the row goes on 2 units (its lead) under its frame's
    // top edge.
    double frameTop = -1, lineTop = -1;
    for (const PageItem& item : pages.pages[static_cast<std::size_t>(tall.front())].items) {
        if (const auto* rect = std::get_if<RectItem>(&item.body); rect && frameTop < 0)
            frameTop = rect->rect.top();
        if (const auto* t = std::get_if<TextItem>(&item.body); t && t->text.startsWith(QStringLiteral("R4")) && lineTop < 0)
            lineTop = t->box.top() + t->origin.y() - MeasureFont(t->font).ascent;
    }
    EXPECT_NEAR(lineTop - frameTop, 2, 1e-6);
    const double pageBottom = MmToUnits(100);
    for (int p = 1; p <= pages.PageCount(); ++p)
        for (const PageItem& item : pages.pages[static_cast<std::size_t>(p - 1)].items)
            if (const auto* rect = std::get_if<RectItem>(&item.body)) {
                EXPECT_LE(rect->rect.bottom(), pageBottom + 1e-6) << "page " << p;
            }
}

// A summary that goes on to a new page after the last row: the page has no
// column headers, which head rows only.
TEST(Layout, APageBegunByASummaryHasNoColumnHeaders)
{
    MemoRows list({10});
    Band& summary = list.report.AddBand(BandKind::Summary, "summary", MmToUnits(60));
    AddLabel(summary, "s", "RESUMO");
    const PageSet& pages = list.report.Prepare();
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(Texts(pages, 1)[0], "COLUNAS");
    EXPECT_EQ(Texts(pages, 2), std::vector<std::string>{"RESUMO"});
}

// The split point of a band with two memos of different line heights (and
// tops): the lowest place at or above the limit that cuts no line of
// either, however many times the cut must move up from one memo's grid to
// the other's; a place past a memo's last line cuts none of it. Checked
// against every line top and end of both memos.
TEST(Layout, TheSplitPointCutsNoLineOfAnyMemo)
{
    Report report;
    Band& band = report.AddBand(BandKind::Detail, "band", 10);
    Memo& large = band.Add<Memo>("large");
    large.SetFont({"Arial", 10, false, false});
    large.SetBounds(0, 3, 100, 10);
    large.SetAutoStretch(true);
    large.SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    Memo& small = band.Add<Memo>("small");
    small.SetFont({"Arial", 7, false, false});
    small.SetBounds(120, 0, 100, 10);
    small.SetAutoStretch(true);
    small.SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14");
    ASSERT_NE(large.LineHeight(), small.LineHeight());
    ASSERT_LT(large.Top() + large.ContentHeight(), small.Top() + small.ContentHeight());
    const auto cutsNoLine = [](const Memo& memo, double at) {
        const double end = memo.Top() + memo.ContentHeight();
        if (at <= memo.Top() + 1e-6 || at >= end - 1e-6)
            return true;
        const double lines = (at - memo.Top()) / memo.LineHeight();
        return std::abs(lines - std::round(lines)) < 1e-6;
    };
    std::vector<double> places;
    for (const Memo* memo : {&large, &small})
        for (int i = 0; i <= memo->LineCount(); ++i)
            places.push_back(memo->Top() + i * memo->LineHeight());
    const double bottom = small.Top() + small.ContentHeight() + 20;
    for (double limit = 0; limit <= bottom; limit += 0.25) {
        double expected = 0;
        for (double place : places)
            if (place <= limit + 1e-9 && cutsNoLine(large, place) && cutsNoLine(small, place))
                expected = std::max(expected, place);
        if (cutsNoLine(large, limit) && cutsNoLine(small, limit))
            expected = limit;
        EXPECT_NEAR(band.SplitPoint(limit), expected, 1e-6) << "limit " << limit;
    }
}

// A before-print handler knows the room left on its page under the bands
// placed, above the page footers; the last prepared page can be cut short
// (a roll cut after its last line), the others keep their length.
TEST(Layout, HandlersSeeTheRoomLeftAndTheLastPageIsCutShort)
{
    ListReport list(12);
    std::vector<double> rooms;
    list.detail->BeforePrint = [&list, &rooms](Band&, bool&) { rooms.push_back(list.report.RoomLeft()); };
    EXPECT_THROW(list.report.CutLastPage(100), EReportError);
    const PageSet& pages = list.report.Prepare();
    ASSERT_EQ(pages.PageCount(), 2);
    const double room = MmToUnits(277) - 40 - 30;  // under the header, above the footer
    ASSERT_EQ(rooms.size(), 12u);
    EXPECT_NEAR(rooms[0], room, 1e-6);
    EXPECT_NEAR(rooms[8], room - 8 * 100, 1e-6);
    EXPECT_NEAR(rooms[9], room - 9 * 100, 1e-6);  // the tenth row moves to page 2
    EXPECT_NEAR(rooms[10], room - 100, 1e-6);
    list.report.CutLastPage(100);
    EXPECT_DOUBLE_EQ(list.report.Pages().pages[0].sizeMm.height(), 297);
    EXPECT_DOUBLE_EQ(list.report.Pages().pages[1].sizeMm.height(), 100);
}
