// The preview window, driven offscreen through its test hooks, and printing
// on a printer that writes a file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>
#include <vector>

#include "PdfTools.h"
#include "report/Printing.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "report/Report.h"
#include "report/SaveFilters.h"
#include "tests/support/ShownText.h"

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

// `count` pages, page n reading "PAGINA n".
void BuildPages(Report& report, int count)
{
    report.SetTitle("paginas");
    report.SetRecordCount(count);
    Band& detail = report.AddBand(BandKind::Detail, "detail", 40);
    Label& label = detail.Add<Label>("lbl");
    label.SetBounds(0, 0, 400, 20);
    detail.BeforePrint = [&report, &label](Band&, bool&) {
        label.SetCaption("PAGINA " + std::to_string(report.RecordNumber()));
    };
    detail.AfterPrint = [&report, count](Band&) {
        if (report.RecordNumber() < count)
            report.NewPage();
    };
}

// A report of `count` pages ("PAGINA n") in its preview, on the screen.
struct ShownPreview {
    explicit ShownPreview(int count)
    {
        BuildPages(report, count);
        report.Prepare();
        dialog = std::make_unique<PreviewDialog>(report);
        dialog->show();
        exposed = QTest::qWaitForWindowExposed(dialog.get());
        page = dialog->findChild<QScrollArea*>(QStringLiteral("scrPage"));
    }
    bool Ready() const { return exposed && page != nullptr; }
    Report report;
    std::unique_ptr<PreviewDialog> dialog;
    bool exposed = false;
    QScrollArea* page = nullptr;  // the area the page scrolls in
};

// Answers the modal windows that an action opens: a message box with the
// given button, any other dialog (the print dialog) with "cancel".
class ModalAnswer {
public:
    explicit ModalAnswer(QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, button] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                shown << vxtest::ShownText(box);
                box->button(button)->click();
            } else if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
                ++printDialogs;
                if (const auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename")))
                    filesOffered << file->text();
                if (printTo.isEmpty()) {
                    print->reject();
                } else {
                    // "Imprimir" on a printer that writes this file, the
                    // dialog's own choices left aside.
                    print->printer()->setOutputFileName(printTo);
                    print->done(QDialog::Accepted);
                }
            }
        });
        timer_.start();
    }
    QStringList boxes;
    QStringList shown;  // what each box showed of its text
    int printDialogs = 0;
    QString printTo;  // set: the print dialog prints to this file
    QStringList filesOffered;  // what each print dialog offered to print to

private:
    QTimer timer_;
};

// The system's printers and print service as a test says they are.
class FakePrinters : public PrinterCatalog {
public:
    FakePrinters(QStringList names, QString defaultName) : names_(std::move(names)), default_(std::move(defaultName))
    {
        SetPrinters(this);
    }
    ~FakePrinters() override { SetPrinters(nullptr); }
    QStringList Names() const override { return names_; }
    QString DefaultName() const override { return default_; }
    bool Answers() const override { return answers; }
    std::string Refusal(const QPrinter&) const override { return refusal; }
    bool answers = true;
    std::string refusal;  // Windows-1252; empty: every job is taken

private:
    QStringList names_;
    QString default_;
};

// The process's current folder for a test's time.
struct CurrentFolder {
    explicit CurrentFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(saved); }
    QString saved = QDir::currentPath();
};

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

// A printer that takes any size (a PDF file) gets every page on its own
// paper, across where the page lies across, and a roll on its own width.
TEST(Printing, APrinterTakingAnySizeGetsEachPageOnItsOwnPaper)
{
    SKIP_WITHOUT_TOOL("pdfinfo");
    QTemporaryDir dir;
    for (const QSizeF& pageMm : {QSizeF(210, 297), QSizeF(297, 210), QSizeF(74, 151)}) {
        Report report;
        BuildTwoPages(report);
        report.Page().SetCustomSize(pageMm.width(), pageMm.height());
        const QString out = dir.filePath(QStringLiteral("%1.pdf").arg(pageMm.width()));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        PrintPageSet(report.Prepare(), printer, 1, false);
        // The file's sizes are whole points.
        const QSizeF printed = reporttest::PdfPageSizeMm(out);
        EXPECT_NEAR(printed.width(), pageMm.width(), 0.4) << pageMm.width();
        EXPECT_NEAR(printed.height(), pageMm.height(), 0.4) << pageMm.width();
    }
}

TEST(Printing, UnknownPrinterIsAnError)
{
    const FakePrinters printers({QStringLiteral(u"Escritório")}, QStringLiteral(u"Escritório"));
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

// The keyboard and the page: the page holds the focus first, PgUp/PgDn,
// Home/End and Ctrl+Home/Ctrl+End turn pages, every page shows from its top
// left corner, and the buttons stay where they are as "Página n de N" grows.
TEST(Preview, PageKeysShowEachPageFromItsTopAndTheButtonsStay)
{
    ShownPreview preview(12);
    ASSERT_TRUE(preview.Ready());
    PreviewDialog& dialog = *preview.dialog;
    QScrollArea* page = preview.page;
    EXPECT_EQ(dialog.focusWidget(), page);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } keys[] = {{Qt::Key_PageDown, {}, 2},
                {Qt::Key_End, {}, 12},
                {Qt::Key_PageUp, {}, 11},
                {Qt::Key_Home, {}, 1},
                {Qt::Key_End, Qt::ControlModifier, 12},
                {Qt::Key_Home, Qt::ControlModifier, 1}};
    dialog.SetZoom(3);  // a page taller and wider than the window
    QScrollBar* vertical = page->verticalScrollBar();
    QScrollBar* horizontal = page->horizontalScrollBar();
    for (const auto& k : keys) {
        vertical->setValue(vertical->maximum());
        horizontal->setValue(horizontal->maximum());
        ASSERT_GT(vertical->value(), 0);
        ASSERT_GT(horizontal->value(), 0);
        QTest::keyClick(page, k.key, k.modifiers);
        EXPECT_EQ(dialog.CurrentPage(), k.page) << k.key << " " << k.modifiers;
        EXPECT_EQ(vertical->value(), 0) << k.key << " " << k.modifiers;
        EXPECT_EQ(horizontal->value(), 0) << k.key << " " << k.modifiers;
    }
    vertical->setValue(vertical->maximum());
    dialog.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    EXPECT_EQ(vertical->value(), 0);

    auto* next = dialog.findChild<QPushButton*>(QStringLiteral("btnNext"));
    dialog.GoToPage(9);
    QApplication::processEvents();
    const int x = next->x();
    dialog.GoToPage(10);
    QApplication::processEvents();
    EXPECT_EQ(next->x(), x);
}

// A report's preview is as wide with one page as with hundreds (the page
// counter keeps its room).
// The bar of buttons lets the preview narrow to a screen 1024 pixels wide.
TEST(Preview, FitsAScreen1024PixelsWide)
{
    const ShownPreview preview(131);
    ASSERT_TRUE(preview.Ready());
    EXPECT_LE(preview.dialog->minimumSizeHint().width(), 1000);
}

TEST(Preview, TheWindowKeepsItsWidthWhateverThePageCount)
{
    std::vector<int> widths;
    for (const int count : {1, 12, 131}) {
        const ShownPreview preview(count);
        ASSERT_TRUE(preview.Ready());
        widths.push_back(preview.dialog->width());
    }
    EXPECT_EQ(widths, std::vector<int>(widths.size(), widths.front()));
}

// The wheel as desktop viewers turn it: it scrolls a page, goes on to the
// next at the page's end and back to the previous one (shown from its end)
// at its top; Ctrl with the wheel, Ctrl++ and Ctrl+- zoom, a step a notch.
TEST(Preview, TheWheelTurnsPagesAtTheirEndsAndZoomsWithCtrl)
{
    ShownPreview preview(3);
    ASSERT_TRUE(preview.Ready());
    PreviewDialog& dialog = *preview.dialog;
    QScrollArea* page = preview.page;
    QWidget* viewport = page->viewport();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = {}) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };

    const double zoom = dialog.Zoom();
    wheel(120, Qt::ControlModifier);
    EXPECT_GT(dialog.Zoom(), zoom);
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(dialog.Zoom(), zoom);
    QTest::keyClick(page, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(dialog.Zoom(), zoom);
    QTest::keyClick(page, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(dialog.Zoom(), zoom);
    QTest::keyClick(page, Qt::Key_Equal, Qt::ControlModifier);  // "+" without Shift
    EXPECT_GT(dialog.Zoom(), zoom);
    // + and - alone zoom too, typed with Shift or on the keypad, and so does
    // "=", the key under "+" typed without Shift.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double factor;
    } plain[] = {{Qt::Key_Plus, {}, 1.25},
                 {Qt::Key_Minus, {}, 1 / 1.25},
                 {Qt::Key_Plus, Qt::ShiftModifier, 1.25},
                 {Qt::Key_Plus, Qt::KeypadModifier, 1.25},
                 {Qt::Key_Minus, Qt::KeypadModifier, 1 / 1.25},
                 {Qt::Key_Equal, {}, 1.25}};
    for (const auto& k : plain) {
        const double before = dialog.Zoom();
        QTest::keyClick(page, k.key, k.modifiers);
        EXPECT_DOUBLE_EQ(dialog.Zoom(), before * k.factor) << k.key << " " << k.modifiers;
    }
    // A touchpad's small steps zoom once a notch is full.
    dialog.SetZoom(3);
    for (int i = 0; i < 3; ++i) wheel(-40, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(dialog.Zoom(), 3 / 1.25);
    dialog.SetZoom(3);  // a page taller than the window

    QScrollBar* vertical = page->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    wheel(-120);
    EXPECT_EQ(dialog.CurrentPage(), 1) << "the page scrolls first";
    EXPECT_GT(vertical->value(), 0);
    vertical->setValue(vertical->maximum());
    wheel(-120);
    EXPECT_EQ(dialog.CurrentPage(), 2);
    EXPECT_EQ(vertical->value(), 0);
    wheel(120);
    EXPECT_EQ(dialog.CurrentPage(), 1);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    // No page before the first or after the last.
    vertical->setValue(0);
    wheel(120);
    EXPECT_EQ(dialog.CurrentPage(), 1);
    dialog.GoToPage(3);
    vertical->setValue(vertical->maximum());
    wheel(-120);
    EXPECT_EQ(dialog.CurrentPage(), 3);
}

// "Página inteira" shows the whole page in the window, "Largura da página"
// the page as wide as the window, whatever the zoom was and however large
// the window is, and keep it so as the window changes its size.
TEST(Preview, FitsThePageOrItsWidthToTheWindow)
{
    ShownPreview preview(2);
    ASSERT_TRUE(preview.Ready());
    PreviewDialog& dialog = *preview.dialog;
    QScrollArea* page = preview.page;
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("lblPageView"));
    auto* fitPage = dialog.findChild<QPushButton*>(QStringLiteral("btnFitPage"));
    auto* fitWidth = dialog.findChild<QPushButton*>(QStringLiteral("btnFitWidth"));
    ASSERT_NE(fitPage, nullptr);
    ASSERT_NE(fitWidth, nullptr);
    EXPECT_EQ(fitPage->toolTip(), QStringLiteral(u"Página inteira"));
    EXPECT_EQ(fitWidth->toolTip(), QStringLiteral(u"Largura da página"));
    for (const QSize size : {QSize(900, 700), QSize(700, 1000)}) {
        for (const double zoom : {0.3, 3.0}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " from " << zoom);
            dialog.resize(size);
            dialog.SetZoom(zoom);
            QApplication::processEvents();
            fitPage->click();
            QApplication::processEvents();
            // Nothing to scroll, and the page touches two sides of the view.
            EXPECT_EQ(page->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
            const QSize view = page->viewport()->size();
            EXPECT_TRUE(picture->width() >= view.width() - 2 || picture->height() >= view.height() - 2)
                << picture->width() << "x" << picture->height() << " in " << view.width() << "x" << view.height();

            dialog.SetZoom(zoom);
            QApplication::processEvents();
            fitWidth->click();
            QApplication::processEvents();
            // As wide as the view, beside the page's scroll bar when the page
            // is taller than the view (an A4 page in a landscape window).
            EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
            EXPECT_GE(picture->width(), page->viewport()->width() - 2);
            if (size.width() > size.height()) {
                EXPECT_GT(page->verticalScrollBar()->maximum(), 0);
            }
        }
    }
    // A fitted page stays fitted as the window grows, until the zoom changes.
    dialog.resize(700, 600);
    fitPage->click();
    dialog.resize(1000, 900);
    QApplication::processEvents();
    const QSize view = page->viewport()->size();
    EXPECT_TRUE(picture->width() >= view.width() - 2 || picture->height() >= view.height() - 2)
        << picture->width() << "x" << picture->height() << " in " << view.width() << "x" << view.height();
    EXPECT_EQ(page->verticalScrollBar()->maximum(), 0);
    QTest::keyClick(page, Qt::Key_Plus);
    const double zoomed = dialog.Zoom();
    dialog.resize(700, 600);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(dialog.Zoom(), zoomed);
}

// The boxes of "Salvar" show a file's name as it stands: a name that looks
// like HTML is no markup.
TEST(Preview, SalvarsBoxesShowAFilesNameAsItStands)
{
    QTemporaryDir dir;
    Report report;
    BuildTwoPages(report);
    report.Prepare();
    PreviewDialog dialog(report);
    HookReset reset;
    QString typed;
    PreviewDialog::SetFileNameProvider([&](PreviewDialog&, const QString&) { return typed; });
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("btnSave"));
    typed = dir.filePath(QStringLiteral("<img src=x><h1>nota.pdf"));
    {
        QFile old(typed);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    {
        const ModalAnswer answer(QMessageBox::Yes);
        save->click();
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_TRUE(answer.shown.first().contains(QStringLiteral("\"") + typed + u'"')) << answer.shown.first().toStdString();
    }
    typed = dir.filePath(QStringLiteral("<img src=x><h1>falta/nota.pdf"));
    {
        const ModalAnswer answer;
        save->click();
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_TRUE(answer.shown.first().contains(QStringLiteral("<img src=x><h1>falta"))) << answer.shown.first().toStdString();
    }
}

// "Salvar" offers the document's own name in the folder the user works in,
// adds ".pdf" to a name typed without it and replaces a file only when the
// user says so.
TEST(Preview, SalvarOffersTheDocumentsNameAddsPdfAndAsksBeforeReplacing)
{
    QTemporaryDir dir;
    const CurrentFolder here(dir.path());
    Report report;
    BuildTwoPages(report);
    report.SetSaveFileName("35200114200166000187550010000001231000001234-nfe.pdf");
    report.Prepare();
    PreviewDialog dialog(report);
    EXPECT_EQ(dialog.SuggestedFilePath(),
              QDir(dir.path()).filePath(QStringLiteral("35200114200166000187550010000001231000001234-nfe.pdf")));
    {
        // The folder a window shows, where the process's working folder is not.
        QTemporaryDir shown;
        PreviewDialog::SetSaveFolder(shown.path());
        const QString offered = dialog.SuggestedFilePath();
        PreviewDialog::SetSaveFolder(QString());
        EXPECT_EQ(offered,
                  QDir(shown.path()).filePath(QStringLiteral("35200114200166000187550010000001231000001234-nfe.pdf")));
        // A folder that is gone (its drive taken out): its nearest parent
        // that is there, not wherever the file dialog went last.
        PreviewDialog::SetSaveFolder(shown.filePath(QStringLiteral("pendrive/notas")));
        const QString parentOffered = dialog.SuggestedFilePath();
        PreviewDialog::SetSaveFolder(QString());
        EXPECT_EQ(parentOffered,
                  QDir(shown.path()).filePath(QStringLiteral("35200114200166000187550010000001231000001234-nfe.pdf")));
    }

    HookReset reset;
    QString typed;
    PreviewDialog::SetFileNameProvider([&](PreviewDialog&, const QString&) { return typed; });
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("btnSave"));
    const QString pdf = dir.filePath(QStringLiteral("nota.pdf"));
    typed = dir.filePath(QStringLiteral("nota"));
    {
        const ModalAnswer answer;
        save->click();
        EXPECT_TRUE(answer.boxes.isEmpty()) << answer.boxes.join(u'\n').toStdString();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(typed));

    const auto contents = [&] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto writeOld = [&] {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("antigo");
    };
    typed = pdf;
    {
        writeOld();
        const ModalAnswer answer(QMessageBox::Yes);
        save->click();
        ASSERT_EQ(answer.boxes.size(), 1);
        EXPECT_TRUE(answer.boxes.first().contains(QStringLiteral(u"já existe"))) << answer.boxes.first().toStdString();
        EXPECT_TRUE(contents().startsWith("%PDF"));
    }

    // "Não" goes back to the file dialog, which offers the name given: there
    // the user picks another name, or cancels.
    QStringList offered;
    QStringList answers;
    PreviewDialog::SetFileNameProvider([&](PreviewDialog&, const QString& suggested) {
        offered << suggested;
        return answers.takeFirst();
    });
    const QString other = dir.filePath(QStringLiteral("outra.pdf"));
    for (const QString& second : {other, QString()}) {
        writeOld();
        QFile::remove(other);
        offered.clear();
        answers = {pdf, second};
        const ModalAnswer answer(QMessageBox::No);
        save->click();
        EXPECT_EQ(answer.boxes.size(), 1);
        EXPECT_EQ(offered, QStringList({dialog.SuggestedFilePath(), pdf}));
        EXPECT_EQ(contents(), QByteArray("antigo"));
        EXPECT_EQ(QFile::exists(other), !second.isEmpty());
    }
}

// "Imprimir" pressed in the preview of a two-page report (with the title
// and file name of a CT-e, when asked).
void PressImprimirInThePreview(bool asACte = false)
{
    Report report;
    BuildTwoPages(report);
    if (asACte) {
        report.SetTitle("CT-e: 000.000.781");
        report.SetSaveFileName("24210231626841000132570010000007811746401259-cte.pdf");
    }
    HookReset reset;
    PreviewDialog::SetShownHook([](PreviewDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        dialog.accept();
    });
    report.Preview();
}

// A printer and none the default: "Imprimir" in the preview, and printing
// without a preview, let the user pick it in the print dialog.
TEST(Printing, WithoutADefaultPrinterThePrintDialogLetsTheUserPick)
{
    const FakePrinters printers({QStringLiteral(u"Escritório")}, QString());
    {
        Report report;
        BuildTwoPages(report);
        report.SetShowPrintDialog(false);
        const ModalAnswer answer;
        EXPECT_FALSE(report.Print());  // cancelled in the dialog
        EXPECT_EQ(answer.printDialogs, 1);
        EXPECT_TRUE(answer.boxes.isEmpty());
    }
    const ModalAnswer answer;
    PressImprimirInThePreview();
    EXPECT_EQ(answer.printDialogs, 1);
    EXPECT_TRUE(answer.boxes.isEmpty()) << answer.boxes.join(u'\n').toStdString();
}

// "Imprimir para arquivo (PDF)" in the print dialog offers the file "Salvar"
// offers, not the title cut at its last dot with a colon in it.
TEST(Printing, PrintToFileOffersTheFileSalvarOffers)
{
    const FakePrinters printers({QStringLiteral(u"Escritório")}, QStringLiteral(u"Escritório"));
    QTemporaryDir dir;
    const QString saved = PreviewDialog::SaveFolder();
    PreviewDialog::SetSaveFolder(dir.path());
    const ModalAnswer answer;
    PressImprimirInThePreview(true);
    PreviewDialog::SetSaveFolder(saved);
    ASSERT_EQ(answer.printDialogs, 1);
    const QString offered =
        QDir(dir.path()).filePath(QStringLiteral("24210231626841000132570010000007811746401259-cte.pdf"));
    EXPECT_EQ(answer.filesOffered.join(u'|').toStdString(), offered.toStdString());
}

// No printer at all, or a print service that does not answer: the message
// says which and points to "Salvar".
TEST(Printing, WithoutAnyPrinterTheMessagePointsToSalvar)
{
    const struct {
        bool answers;
        const char16_t* message;
    } cases[] = {
        {true, u"Nenhuma impressora está instalada neste computador. Para guardar o documento em PDF, use \"Salvar\""},
        {false, u"O serviço de impressão deste computador não está respondendo. "
                u"Para guardar o documento em PDF, use \"Salvar\""},
    };
    for (const auto& c : cases) {
        FakePrinters printers({}, QString());
        printers.answers = c.answers;
        const ModalAnswer answer;
        PressImprimirInThePreview();
        EXPECT_EQ(answer.printDialogs, 0);
        ASSERT_EQ(answer.boxes.size(), 1);
        EXPECT_EQ(answer.boxes.first(), QString::fromUtf16(c.message));
    }
}

// A job the print service does not take is told, naming the printer and the
// reason, and the preview stays open.
TEST(Printing, AJobThePrintServiceRefusesIsToldAndThePreviewStaysOpen)
{
    FakePrinters printers({QStringLiteral(u"Escritório")}, QStringLiteral(u"Escritório"));
    printers.refusal = "a impressora n\xE3o est\xE1 aceitando trabalhos";
    QTemporaryDir dir;
    ModalAnswer answer;
    answer.printTo = dir.filePath(QStringLiteral("impresso.pdf"));
    Report report;
    BuildTwoPages(report);
    HookReset reset;
    bool openAfterwards = false;
    PreviewDialog::SetShownHook([&openAfterwards](PreviewDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        openAfterwards = dialog.isVisible();
        dialog.accept();
    });
    report.Preview();
    EXPECT_EQ(answer.printDialogs, 1);
    ASSERT_EQ(answer.boxes.size(), 1);
    EXPECT_EQ(answer.boxes.first(), QStringLiteral(u"O documento não foi enviado à impressora \"%1\": "
                                                  u"a impressora não está aceitando trabalhos")
                                        .arg(QDir::toNativeSeparators(answer.printTo)));
    EXPECT_TRUE(openAfterwards);
}

}  // namespace
