// The preview window, driven offscreen through its test hooks, and printing
// on a printer that writes a file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include "PdfTools.h"
#include "report/Printing.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "report/Report.h"
#include "report/SaveFilters.h"

namespace {

using namespace report;

// Two pages: "PRIMEIRA" on page 1, then a forced page and "SEGUNDA".
void BuildTwoPages(Report& report)
{
    report.SetTitle("35200114200166000187550010000001231000001234");
    report.SetPreviewCaption("DANFe");
    report.SetRecordCount(2);
    Band& detail = report.AddBand(BandKind::Detail, "detail", 40);
    Label& label = detail.Add<Label>("lbl");
    label.SetBounds(0, 0, 400, 20);
    detail.BeforePrint = [&report, &label](Band&, bool&) {
        label.SetCaption(report.RecordNumber() == 1 ? "PRIMEIRA" : "SEGUNDA P\xC1GINA");
    };
    detail.AfterPrint = [&report](Band&) {
        if (report.RecordNumber() == 1)
            report.NewPage();
    };
}

struct HookReset {
    ~HookReset()
    {
        PreviewDialog::SetShownHook(nullptr);
        PreviewDialog::SetFileNameProvider(nullptr);
    }
};

TEST(Preview, ModalPreviewMovesToPageTwoAndSavesAPdf)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral(u"salvo do preview.pdf"));
    Report report;
    BuildTwoPages(report);
    HookReset reset;
    QString caption, pageText, suggested;
    int pageAfterNext = 0;
    bool nextEnabledAtEnd = true;
    PreviewDialog::SetFileNameProvider([&](PreviewDialog&, const QString& proposal) {
        suggested = proposal;
        return target;
    });
    PreviewDialog::SetShownHook([&](PreviewDialog& dialog) {
        caption = dialog.windowTitle();
        dialog.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
        pageAfterNext = dialog.CurrentPage();
        pageText = dialog.findChild<QLabel*>(QStringLiteral("lblPage"))->text();
        nextEnabledAtEnd = dialog.findChild<QPushButton*>(QStringLiteral("btnNext"))->isEnabled();
        dialog.findChild<QPushButton*>(QStringLiteral("btnZoomIn"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    report.Preview();  // returns when the hook closes the window

    EXPECT_EQ(caption, QStringLiteral("DANFe"));
    EXPECT_EQ(pageAfterNext, 2);
    EXPECT_EQ(pageText, QStringLiteral(u"Página 2 de 2"));
    EXPECT_FALSE(nextEnabledAtEnd);
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("35200114200166000187550010000001231000001234.pdf")));
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(reporttest::PdfInfo(target, "Pages"), "2");
    EXPECT_TRUE(reporttest::PdfText(target, 2).contains(QStringLiteral(u"SEGUNDA PÁGINA")));
}

TEST(Preview, SavesThroughTheFiltersTheReportOffers)
{
    QTemporaryDir dir;
    Report report;
    BuildTwoPages(report);
    HtmlFilter html;
    PdfFilter pdf;
    report.AddSaveFilter(pdf);
    report.AddSaveFilter(html);
    report.Prepare();
    PreviewDialog dialog(report);
    dialog.SaveTo(dir.filePath(QStringLiteral("receipt.htm")));
    QFile file(dir.filePath(QStringLiteral("receipt.htm")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(u"SEGUNDA PÁGINA")));
    EXPECT_EQ(text.count(QStringLiteral("class=\"page\"")), 2);
}

TEST(Html, TextIsEscaped)
{
    Report report;
    report.SetTitle("A & B");
    Band& band = report.AddBand(BandKind::Title, "t", 20);
    band.Add<Label>("l").SetCaption("<script>alert('x')</script> & \"a\"");
    const QString html = HtmlFilter::ToHtml(report.Prepare());
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert('x')&lt;/script&gt; &amp; &quot;a&quot;")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<title>A &amp; B</title>")));
}

TEST(Printing, CopiesOnAPrinterThatCannotMakeThemItself)
{
    SKIP_WITHOUT_TOOL("pdfinfo");
    QTemporaryDir dir;
    Report report;
    BuildTwoPages(report);
    const PageSet& pages = report.Prepare();
    const struct {
        int copies;
        const char* pageCount;
    } cases[] = {{2, "4"}, {0, "2"}, {-3, "2"}};
    for (const auto& c : cases) {
        const QString out = dir.filePath(QStringLiteral("printed%1.pdf").arg(c.copies));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        PrintPageSet(pages, printer, c.copies, false);
        EXPECT_EQ(reporttest::PdfInfo(out, "Pages"), QString::fromLatin1(c.pageCount)) << c.copies;
    }
    EXPECT_TRUE(reporttest::PdfText(dir.filePath(QStringLiteral("printed2.pdf")), 3).contains("PRIMEIRA"));
}

TEST(Printing, UnknownPrinterIsAnError)
{
    Report report;
    BuildTwoPages(report);
    report.SetPrinterName("Impressora que n\xE3o existe");
    try {
        report.Print();
        FAIL() << "no error";
    } catch (const EReportError& error) {
        EXPECT_EQ(error.Message(), "Impressora n\xE3o encontrada: Impressora que n\xE3o existe");
    }
}

}  // namespace
