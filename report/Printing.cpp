#include "report/Printing.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "report/Progress.h"
#include "report/QtText.h"
#include "report/ReportError.h"

namespace report {

namespace {

QPageSize PageSizeOf(const Page& page)
{
    return QPageSize(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

void SetPage(QPrinter& printer, const Page& page)
{
    QPageLayout layout(PageSizeOf(page), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
}

class SystemPrinters : public PrinterCatalog {
public:
    QStringList Names() const override { return QPrinterInfo::availablePrinterNames(); }
    QString DefaultName() const override { return QPrinterInfo::defaultPrinterName(); }
};

const PrinterCatalog*& CatalogSlot()
{
    static const PrinterCatalog* catalog = nullptr;
    return catalog;
}

}  // namespace

PrinterCatalog::~PrinterCatalog() = default;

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
    SetPage(printer, pages.pages[static_cast<std::size_t>(
                         printer.fromPage() > 0 ? std::min(printer.fromPage(), pages.PageCount()) - 1 : 0)]);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError("Não foi possível iniciar a impressão em \"" + FromQString(printer.printerName()) + "\"");
    // A range chosen in the print dialog (1-based, 0 for all pages).
    const int from = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages.PageCount()) : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages.PageCount()) : pages.PageCount();
    ProgressWindow progress(showProgress, QStringLiteral(u"Imprimindo"), (to - from + 1) * passes);
    int step = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int i = from - 1; i < to; ++i) {
            const Page& page = pages.pages[static_cast<std::size_t>(i)];
            if (step > 0) {
                SetPage(printer, page);
                if (!printer.newPage())
                    throw EReportError("Falha ao iniciar uma nova página na impressora");
            }
            progress.Step(step++);
            const double scale = printer.resolution() / kUnitsPerInch;
            // The device's origin is the paper's corner (full-page mode).
            RenderPage(page, painter, scale);
        }
    if (!painter.end())
        throw EReportError("Falha ao concluir a impressão");
}

bool PrintPageSet(const PageSet& pages, const PrintOptions& options, QWidget* parent)
{
    const PrinterCatalog& printers = Printers();
    const QStringList names = printers.Names();
    bool showDialog = options.showDialog;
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
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    PrintPageSet(pages, printer, printer.copyCount(), options.showProgress);
    return true;
}

}  // namespace report
