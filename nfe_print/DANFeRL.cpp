/*
 * Implements the report DANFE component: it sets its defaults, picks a form factory from the
 * layout kind and runs it once per document, either to the printer or to PDF files named from each
 * document's ID under PathPDF.
 */
#include "nfe_print/DANFeRL.h"

#include "framework/component/PdfFolder.h"
#include "nfe/NFeModel.h"
#include "nfe_print/DANFeReportForm.h"
#include "nfe_print/DANFePaisagem.h"
#include "nfe_print/DANFeRetrato.h"
#include "nfe_print/DANFeSimplificado.h"
#include "nfe_print/DANFeText.h"

namespace nfe_print {

namespace {

using framework::TzorTipoImpressao;

// The report form of each layout; the portrait one for every other kind.
TfrlDANFeRL::Factory FormFor(TzorTipoImpressao kind)
{
    // Only landscape and simplified have forms of their own; any other kind, including
    // tiSemGeracao, falls back to portrait.
    switch (kind) {
    case TzorTipoImpressao::tiPaisagem: return &CreatePaisagemForm;
    case TzorTipoImpressao::tiSimplificado: return &CreateSimplificadoForm;
    default: return &CreateRetratoForm;
    }
}

}  // namespace

TOrqaNFeDANFeRL::TOrqaNFeDANFeRL()
{
    MargemInferior = MargemSuperior = MargemEsquerda = MargemDireita = 0.7;
    CasasDecimais().Set_qCom(4);
    CasasDecimais().Set_vUnCom(4);
    SetTipoDANFE(TzorTipoImpressao::tiRetrato);
    ProdutosPorPagina = 0;
}

void TOrqaNFeDANFeRL::Imprimir(const nfe::TNFe* nfe)
{
    // The factory is chosen once, so every document of one call prints in the same layout.
    const TfrlDANFeRL::Factory factory = FormFor(TipoDANFE());
    for (const nfe::TNFe* document : DocumentsToPrint(nfe))
        TfrlDANFeRL::PrintReport(factory, *this, *document);
}

void TOrqaNFeDANFeRL::ImprimirDANFEPDF(const nfe::TNFe* nfe)
{
    const TfrlDANFeRL::Factory factory = FormFor(TipoDANFE());
    const std::vector<const nfe::TNFe*> documents = DocumentsToPrint(nfe);
    std::vector<std::string> files;
    for (const nfe::TNFe* document : documents)
        files.push_back(PathPDF() + DanfePdfFileName(document->infNFe.ID));
    // All the names are built before any save, so the distinct-name pass sees the whole list;
    // files[i] then goes with documents[i].
    files = framework::DistinctPdfFileNames(std::move(files));
    for (std::size_t i = 0; i < documents.size(); ++i)
        TfrlDANFeRL::SaveReportPdf(factory, *this, *documents[i], files[i]);
}

void TOrqaNFeDANFeRL::SetExibirEAN(bool show)
{
    exibirEAN_ = TipoDANFE() == TzorTipoImpressao::tiRetrato ? false : show;
}

// Switching to portrait clears EAN display, but switching away does not turn it back on, so
// SetExibirEAN must be called afterwards.
void TOrqaNFeDANFeRL::ApplyTipoDANFE(TzorTipoImpressao kind)
{
    SetTipoDANFE(kind);
    if (kind == TzorTipoImpressao::tiRetrato)
        exibirEAN_ = false;
}

}  // namespace nfe_print
