#include "nfe_print/DANFeRL.h"

#include "nfe/NFeModel.h"
#include "nfe_print/DANFeReportForm.h"
#include "nfe_print/DANFeRetrato.h"
#include "nfe_print/DANFeText.h"

namespace nfe_print {

namespace {

using framework::TzorTipoImpressao;

// The report form of each layout. Only the portrait form is built: every
// kind prints on it until the landscape and simplified forms join this
// table.
TfrlDANFeRL::Factory FormFor(TzorTipoImpressao)
{
    return &CreateRetratoForm;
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
    const TfrlDANFeRL::Factory factory = FormFor(TipoDANFE());
    for (const nfe::TNFe* document : DocumentsToPrint(nfe))
        TfrlDANFeRL::PrintReport(factory, *this, *document);
}

void TOrqaNFeDANFeRL::ImprimirDANFEPDF(const nfe::TNFe* nfe)
{
    const TfrlDANFeRL::Factory factory = FormFor(TipoDANFE());
    for (const nfe::TNFe* document : DocumentsToPrint(nfe))
        TfrlDANFeRL::SaveReportPdf(factory, *this, *document,
                                   PathPDF() + DanfePdfFileName(document->infNFe.ID));
}

void TOrqaNFeDANFeRL::SetExibirEAN(bool show)
{
    exibirEAN_ = TipoDANFE() == TzorTipoImpressao::tiRetrato ? false : show;
}

void TOrqaNFeDANFeRL::ApplyTipoDANFE(TzorTipoImpressao kind)
{
    SetTipoDANFE(kind);
    if (kind == TzorTipoImpressao::tiRetrato)
        exibirEAN_ = false;
}

}  // namespace nfe_print
