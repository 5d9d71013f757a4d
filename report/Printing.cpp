#include "report/Printing.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "report/PaperChoice.h"
#include "report/PrintService.h"
#include "report/Progress.h"
#include "report/QtText.h"
#include "report/ReportError.h"
#include "report/Units.h"

namespace report {

namespace {

constexpr double kPointsPerMm = kPointsPerInch / kMillimetresPerInch;

// What the printer's driver offers, read through Qt: its papers, each with
// its hardware margins, and the driver's own name of each. Printing to a PDF
// file, or on a driver that lists no paper, takes any page.
struct DriverPapers {
    PrinterPapers papers;
    QList<QPageSize> sizes;
};

// The margins the printer's driver cannot print in on the paper it is set to.
QMarginsF HardwareMarginsMm(const QPrinter& printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF points = layout.minimumMargins();
    return points / kPointsPerMm;
}

// The printer as a message names it: a file's path when it prints to one.
std::string PrinterLabel(const QPrinter& printer)
{
    return FromQString(printer.outputFormat() == QPrinter::NativeFormat || printer.outputFileName().isEmpty()
                           ? printer.printerName()
                           : QDir::toNativeSeparators(printer.outputFileName()));
}

[[noreturn]] void NotSent(const QPrinter& printer, const std::string& reason)
{
    throw EReportError("O documento não foi enviado à impressora \"" + PrinterLabel(printer) + "\": " + reason);
}

DriverPapers PapersOf(QPrinter& printer)
{
    DriverPapers driver;
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        driver.papers.customSizes = true;
        return driver;
    }
    const QPrinterInfo info(printer);
    // The printer was there when the user chose it: the service has gone
    // since, or the printer with it.
    if (info.isNull())
        NotSent(printer, Printers().Answers() ? "a impressora não foi encontrada no serviço de impressão"
                                              : "o serviço de impressão não está respondendo");
    if (info.supportedPageSizes().isEmpty()) {
        driver.papers.customSizes = true;
        return driver;
    }
    const QPageSize loaded = printer.pageLayout().pageSize();
    driver.sizes = info.supportedPageSizes();
    for (const QPageSize& size : std::as_const(driver.sizes)) {
        if (driver.papers.loaded < 0 && size.isEquivalentTo(loaded))
            driver.papers.loaded = static_cast<int>(driver.papers.listed.size());
        printer.setPageSize(size);
        driver.papers.listed.push_back({size.size(QPageSize::Millimeter), HardwareMarginsMm(printer)});
    }
    if (info.supportsCustomPageSizes()) {
        driver.papers.customSizes = true;
        printer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        driver.papers.customHardwareMm = HardwareMarginsMm(printer);
    }
    printer.setPageSize(loaded);
    return driver;
}

PaperChoice ChooseFor(const Page& page, const DriverPapers& driver, const QPrinter& printer)
{
    const PaperChoice choice = ChoosePaper(page.sizeMm, driver.papers);
    if (!choice.Available())
        throw EReportError("O papel do documento (" + PaperSizeText(page.sizeMm) +
                           ") não está disponível na impressora \"" + PrinterLabel(printer) +
                           "\". Escolha outra impressora ou, para guardar o documento em PDF, use \"Salvar\"");
    return choice;
}

// Margins a driver compares with its own, in points: rounded up, so that a
// margin read from the driver and converted is never found a hair short.
QMarginsF PointsUp(const QMarginsF& mm)
{
    const auto up = [](double value) { return std::ceil(value * kPointsPerMm * 100.0 - 1e-6) / 100.0; };
    return {up(mm.left()), up(mm.top()), up(mm.right()), up(mm.bottom())};
}

void SetPage(QPrinter& printer, const PaperChoice& choice, const DriverPapers& driver)
{
    const QPageSize size = choice.paper >= 0 ? driver.sizes.value(choice.paper)
                                             : QPageSize(choice.sheetMm, QPageSize::Millimeter, QString(),
                                                         QPageSize::ExactMatch);
    QPageLayout layout(size, choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       PointsUp(choice.marginsMm), QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    if (!printer.setPageLayout(layout))
        throw EReportError("A impressora \"" + PrinterLabel(printer) + "\" não aceitou o papel do documento (" +
                           PaperSizeText(choice.sheetMm) + ")");
}

class SystemPrinters : public PrinterCatalog {
public:
    QStringList Names() const override { return QPrinterInfo::availablePrinterNames(); }
    QString DefaultName() const override { return QPrinterInfo::defaultPrinterName(); }
    bool Answers() const override { return PrintServiceAnswers(); }
    // Qt hands a job to the print service when the painter ends, and keeps
    // the service's answer to itself: the service's last answer on this
    // thread is that one.
    std::string Refusal(const QPrinter& printer) const override
    {
        return printer.outputFormat() == QPrinter::NativeFormat ? PrintServiceRefusal() : std::string();
    }
};

const PrinterCatalog*& CatalogSlot()
{
    static const PrinterCatalog* catalog = nullptr;
    return catalog;
}

}  // namespace

PrinterCatalog::~PrinterCatalog() = default;

std::string PrinterCatalog::Refusal(const QPrinter&) const { return {}; }

const PrinterCatalog& Printers()
{
    static const SystemPrinters system;
    const PrinterCatalog* chosen = CatalogSlot();
    return chosen ? *chosen : system;
}

void SetPrinters(const PrinterCatalog* catalog) { CatalogSlot() = catalog; }

void PrintPageSet(const PageSet& pages, QPrinter& printer, int copies, bool showProgress)
{
    if (pages.Empty())
        throw EReportError("O relatório não tem páginas para imprimir");
    copies = copies < 1 ? 1 : copies;
    printer.setFullPage(true);
    if (printer.docName().isEmpty())
        printer.setDocName(ToQString(pages.title));
    printer.setCopyCount(copies);
    // A printer that cannot make copies itself gets every page that many times.
    const int passes = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    // A range chosen in the print dialog (1-based, 0 for all pages).
    const int from = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages.PageCount()) : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages.PageCount()) : pages.PageCount();
    // Every page's paper is known before anything goes out.
    const DriverPapers driver = PapersOf(printer);
    std::vector<PaperChoice> papers;
    for (int i = from - 1; i < to; ++i)
        papers.push_back(ChooseFor(pages.pages[static_cast<std::size_t>(i)], driver, printer));
    SetPage(printer, papers.front(), driver);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError("Não foi possível iniciar a impressão em \"" + PrinterLabel(printer) + "\"");
    ProgressWindow progress(showProgress, QStringLiteral(u"Imprimindo"), (to - from + 1) * passes);
    int step = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int i = from - 1; i < to; ++i) {
            const Page& page = pages.pages[static_cast<std::size_t>(i)];
            const PaperChoice& paper = papers[static_cast<std::size_t>(i - (from - 1))];
            if (step > 0) {
                SetPage(printer, paper, driver);
                if (!printer.newPage())
                    throw EReportError("Falha ao iniciar uma nova página na impressora");
            }
            progress.Step(step++);
            const double scale = printer.resolution() / kUnitsPerInch;
            // The device's origin is the paper's corner (full-page mode).
            const double pixelsPerMm = printer.resolution() / kMillimetresPerInch;
            RenderPage(page, painter, scale, paper.pageOffsetMm * pixelsPerMm);
        }
    if (!painter.end())
        throw EReportError("Falha ao concluir a impressão");
    const std::string refusal = Printers().Refusal(printer);
    if (!refusal.empty())
        NotSent(printer, refusal);
}

bool PrintPageSet(const PageSet& pages, const PrintOptions& options, QWidget* parent)
{
    const PrinterCatalog& printers = Printers();
    const QStringList names = printers.Names();
    bool showDialog = options.showDialog;
    // A service that is not running lists no printer: it is not that none
    // is installed.
    if (names.isEmpty() && !printers.Answers())
        throw EReportError("O serviço de impressão deste computador não está respondendo. "
                           "Para guardar o documento em PDF, use \"Salvar\"");
    QPrinter printer(QPrinter::HighResolution);
    if (!options.printerName.empty()) {
        const QString name = ToQString(options.printerName);
        if (!names.contains(name))
            throw EReportError("Impressora não encontrada: " + options.printerName);
        printer.setPrinterName(name);
    } else if (names.isEmpty()) {
        throw EReportError("Nenhuma impressora está instalada neste computador. "
                           "Para guardar o documento em PDF, use \"Salvar\"");
    } else if (printers.DefaultName().isEmpty()) {
        // No printer is the default: the user picks one.
        showDialog = true;
    }
    printer.setDocName(ToQString(pages.title));
    printer.setCopyCount(options.copies < 1 ? 1 : options.copies);
    if (showDialog) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw EReportError("O diálogo de impressão exige a interface gráfica");
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, pages.PageCount());
        // The dialog would offer the title as a file name, cut at its last
        // dot and with whatever characters it holds.
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (file && !options.fileOffered.isEmpty())
            file->setText(options.fileOffered);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    PrintPageSet(pages, printer, printer.copyCount(), options.showProgress);
    return true;
}

}  // namespace report
