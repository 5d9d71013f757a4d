/*
 * Implements the print components for a CT-e. The base class keeps a mutual link with the CT-e
 * component and copies its settings, and each of its print operations throws. The report subclass
 * chooses an A4 or A5 layout, collects the documents to print and prints each one, or saves each
 * as a PDF, with per-document settings that include the contingency key from the linked component.
 */
#include "cte_print/DACTEClass.h"

#include "cte/OrqaCTe.h"
#include "cte_print/DACTeRLRetrato.h"
#include "cte_print/DACTeValues.h"
#include "framework/Util.h"
#include "framework/component/ComponentLink.h"
#include "framework/component/PdfFolder.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace cte_print {

TOrqaCTeDACTEClass::TOrqaCTeDACTEClass() = default;

// Unlinking here clears the component's pointer to this object before it is destroyed.
TOrqaCTeDACTEClass::~TOrqaCTeDACTEClass() { SetOrqaCTe(nullptr); }

void TOrqaCTeDACTEClass::SetOrqaCTe(cte::TOrqaCTe* component)
{
    framework::RelinkPartner<cte::ICTePrinter>(orqaCTe_, component, this, &cte::TOrqaCTe::DACTE, &cte::TOrqaCTe::SetDACTE);
}

// The operation's name is the exception's message.
void TOrqaCTeDACTEClass::RaiseNotImplemented(const std::string& operation) { throw rtl::Exception(operation); }

void TOrqaCTeDACTEClass::Imprimir(const cte::TCTe*) { RaiseNotImplemented("Imprimir"); }
void TOrqaCTeDACTEClass::ImprimirPDF(const cte::TCTe*) { RaiseNotImplemented("ImprimirPDF"); }
// Event and voiding printouts reuse the "Imprimir" and "ImprimirPDF" names in their messages.
void TOrqaCTeDACTEClass::PrintEvent() { RaiseNotImplemented("Imprimir"); }
void TOrqaCTeDACTEClass::PrintEventPdf() { RaiseNotImplemented("ImprimirPDF"); }
void TOrqaCTeDACTEClass::PrintVoiding() { RaiseNotImplemented("Imprimir"); }
void TOrqaCTeDACTEClass::PrintVoidingPdf() { RaiseNotImplemented("ImprimirPDF"); }

TDACTeSettings TOrqaCTeDACTEClass::CopySettings() const
{
    TDACTeSettings s;
    // The shared print settings are copied first, then the CT-e specific flags.
    s.AssignPrintSettings(*this);
    s.ImprimirHoraSaida = ImprimirHoraSaida;
    s.ImprimirHoraSaida_Hora = ImprimirHoraSaida_Hora;
    s.ProtocoloCTE = ProtocoloCTE;
    s.CTeCancelada = CTeCancelada;
    s.EPECEnviado = EPECEnviado;
    return s;
}

TDACTePage TOrqaCTeDACTeRL::Page() const
{
    // Every paper size other than A5 prints on the A4 layout.
    return TamanhoPapel == TzorTamanhoPapel::tpA5 ? TDACTePage::A5 : TDACTePage::A4;
}

TfrmDACTeRL::Factory TOrqaCTeDACTeRL::Layout() const
{
    return Page() == TDACTePage::A5 ? TfrmDACTeRL::Factory(&TfrmDACTeRLRetratoA5::Create)
                                    : TfrmDACTeRL::Factory(&TfrmDACTeRLRetrato::Create);
}

std::string TOrqaCTeDACTeRL::PdfFileName(const cte::TCTe& cte) const
{
    // The PDF goes in PathPDF under a name derived from the CT-e's Id.
    return framework::EnsureTrailingBackslash(PathPDF()) + DactePdfFileName(cte.infCTe.Id);
}

TDACTeSettings TOrqaCTeDACTeRL::SettingsFor(const cte::TCTe& cte) const
{
    TDACTeSettings s = CopySettings();
    s.PrintDialog = PrintDialog;
    // Without a linked component ContingencyKey stays at its default.
    if (OrqaCTe())
        s.ContingencyKey = OrqaCTe()->ContingencyKey(cte);
    return s;
}

std::vector<const cte::TCTe*> TOrqaCTeDACTeRL::DocumentsToPrint(const cte::TCTe* cte) const
{
    // A given CT-e prints alone, whatever the collection holds.
    if (cte)
        return {cte};
    // Without a CT-e and without a linked component there is nothing to
    // print. The window's road always comes through the link.
    if (!OrqaCTe())
        return {};
    const cte::TConhecimentos& documents = OrqaCTe()->Documents();
    // An empty collection is an error, not a silent no-op.
    if (documents.Count() == 0)  // nothing prints blank
        throw cte::EOrqaCTeException("Nenhum CT-e carregado para imprimir.");
    std::vector<const cte::TCTe*> all;
    for (int i = 0; i < documents.Count(); ++i)
        all.push_back(&documents.ItemAt(i).Document());
    return all;
}

void TOrqaCTeDACTeRL::Imprimir(const cte::TCTe* cte)
{
    // Layout and settings are worked out again for each document, so each gets its own contingency
    // key.
    for (const cte::TCTe* document : DocumentsToPrint(cte))
        TfrmDACTeRL::PrintReport(Layout(), *document, SettingsFor(*document), Page());
}

void TOrqaCTeDACTeRL::ImprimirPDF(const cte::TCTe* cte)
{
    const std::vector<const cte::TCTe*> documents = DocumentsToPrint(cte);
    std::vector<std::string> files;
    for (const cte::TCTe* document : documents)
        files.push_back(PdfFileName(*document));
    // Two documents may resolve to the same file name; the names are made distinct before any file
    // is written.
    files = framework::DistinctPdfFileNames(std::move(files));
    // files[i] is paired with documents[i] by position.
    for (std::size_t i = 0; i < documents.size(); ++i)
        TfrmDACTeRL::SaveReportPdf(Layout(), files[i], SettingsFor(*documents[i]), *documents[i], Page());
}

}  // namespace cte_print
