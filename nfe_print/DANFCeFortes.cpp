/*
 * Implements the component's four print entry points, which differ only in two flags passed to
 * RunReceiptReport: summarised or full, and PDF or printer/preview. RunReceiptReport picks the
 * document and builds a fresh form for this single call. It copies the component's copies,
 * printer, progress and dialog settings onto the sale report and prepares the pages. It then
 * previews them, prints them or runs the form's PDF filter over them.
 */
#include "nfe_print/DANFCeFortes.h"

#include "framework/Util.h"
#include "framework/codes/PrintedTexts.h"
#include "nfe/NFeModel.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortesFr.h"
#include "nfe_print/DANFeText.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace nfe_print {

void TOrqaNFeDANFCeFortes::Imprimir(const nfe::TNFe* nfe) { RunReceiptReport(nfe, false, false); }

void TOrqaNFeDANFCeFortes::ImprimirResumido(const nfe::TNFe* nfe) { RunReceiptReport(nfe, true, false); }

void TOrqaNFeDANFCeFortes::ImprimirDANFEPDF(const nfe::TNFe* nfe) { RunReceiptReport(nfe, false, true); }

void TOrqaNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const nfe::TNFe* nfe) { RunReceiptReport(nfe, true, true); }

std::string TOrqaNFeDANFCeFortes::PdfFileName(const nfe::TNFe& nfe) const
{
    // A program's own folder is read-only on Linux: without a PDF folder the
    // file goes to the user's home, as the DANFE's does.
    return (PathPDF().empty() ? rtl::HomeFolder() : PathPDF()) + DanfePdfFileName(nfe.infNFe.ID);
}

const nfe::TNFe& TOrqaNFeDANFCeFortes::DocumentToPrint(const nfe::TNFe* nfe) const
{
    if (nfe)
        return *nfe;
    // Without a document given, the linked OrqaNFe component must exist to supply one.
    if (!OrqaNFe())
        throw rtl::Exception("Componente OrqaNFe não atribuído");
    // The first document; none says so, as the DANFE does.
    return *DocumentsToPrint(nullptr).front();
}

void TOrqaNFeDANFCeFortes::RunReceiptReport(const nfe::TNFe* nfe, bool resumido, bool pdf)
{
    const nfe::TNFe& document = DocumentToPrint(nfe);
    TOrqaNFeDANFCeFortesFr form(*this);
    form.SetResumido(resumido);
    report::Report& report = form.rlVenda();
    report.SetCopies(NumCopias);
    if (!Impressora.empty())
        report.SetPrinterName(Impressora);
    report.SetShowProgress(MostrarStatus);
    // The print dialog appears only when there is neither a preview nor a fixed printer, so a
    // named printer prints straight away.
    report.SetShowPrintDialog(!MostrarPreview && Impressora.empty());
    report.SetTitle(framework::ExtractDigits(document.infNFe.ID));
    report.SetPreviewCaption(framework::PreviewCaption("DANFE NFC-e", "NFC-e", document.Ide.nNF));
    // Only the bare file name is set here; the PDF branch adds the folder through PdfFileName.
    report.SetSaveFileName(DanfePdfFileName(document.infNFe.ID));

    // Pages must be prepared before Preview, Print or the filter runs. Both branches below use
    // this one preparation.
    const report::PageSet& pages =
        form.PrepareVenda(document, pdf ? report::OutputKind::Pdf : report::OutputKind::Print);
    if (!pdf) {
        if (MostrarPreview)
            report.Preview();
        else
            report.Print();
        return;
    }
    // The PDF branch never calls Print or Preview; the filter writes the pages already prepared
    // above.
    report::PdfFilter& filter = form.RLPDFFilter1();
    filter.SetShowProgress(MostrarStatus);
    filter.SetFileName(PdfFileName(document));
    filter.FilterPages(pages);
}

}  // namespace nfe_print
