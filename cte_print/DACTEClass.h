#pragma once
// TOrqaCTeDACTEClass: the base of the CT-e print component. It holds every
// print setting with its default, the PDF folder and the print operations,
// whose base versions raise the operation's name.
//
// TOrqaCTeDACTeRL: the report component. It chooses the layout by paper
// size (A5: the compact layout on an A5 sheet; anything else: the A4
// portrait layout) and prints, previews or writes the PDF of one CT-e or of
// every CT-e of the linked document component.
#include <string>
#include <vector>

#include "cte/CTeModel.h"
#include "cte/CTePrinter.h"
#include "cte_print/DACTeReportForm.h"
#include "cte_print/DACTeSettings.h"
#include "framework/codes/Conversions.h"
#include "framework/component/PdfFolder.h"
#include "framework/component/PrintSettings.h"

namespace cte_print {

using framework::TzorTamanhoPapel;
using framework::TzorTipoImpressao;

// The shared settings (framework::TPrintSettings) are published as its own.
class TOrqaCTeDACTEClass : public cte::ICTePrinter, public framework::TPrintSettings {
public:
    TOrqaCTeDACTEClass();
    ~TOrqaCTeDACTEClass() override;
    TOrqaCTeDACTEClass(const TOrqaCTeDACTEClass&) = delete;
    TOrqaCTeDACTEClass& operator=(const TOrqaCTeDACTEClass&) = delete;

    // ---- link with the document component (two-way, see cte/CTePrinter.h)
    cte::TOrqaCTe* OrqaCTe() const override { return orqaCTe_; }
    void SetOrqaCTe(cte::TOrqaCTe* component) override;

    // ---- print operations; with no document, every document of the linked
    // component. The base versions raise rtl::Exception with the
    // operation's name ("Imprimir" or "ImprimirPDF").
    void Imprimir(const cte::TCTe* cte = nullptr) override;
    virtual void ImprimirPDF(const cte::TCTe* cte = nullptr);
    virtual void PrintEvent();
    virtual void PrintEventPdf();
    virtual void PrintVoiding();
    virtual void PrintVoidingPdf();

    // ---- PDF folder: "" while unset; otherwise the folder with a trailing
    // "/". A text that is blank after trimming is ignored.
    std::string PathPDF() const { return pathPDF_.Get(); }
    void SetPathPDF(const std::string& folder) { pathPDF_.Set(folder); }

    TzorTipoImpressao TipoDACTE() const override { return tipoDACTE_; }
    void SetTipoDACTE(TzorTipoImpressao kind) { tipoDACTE_ = kind; }

    // ---- the DACTE's own settings, with their defaults (ImprimirDescPorc,
    // of the shared ones, is kept for stored settings; no DACTE reads it)
    bool ImprimirHoraSaida = false;
    std::string ImprimirHoraSaida_Hora;
    TzorTamanhoPapel TamanhoPapel = TzorTamanhoPapel::tpA4;
    std::string ProtocoloCTE;  // printed instead of the document's protocol
    bool CTeCancelada = false;
    bool EPECEnviado = false;

protected:
    [[noreturn]] static void RaiseNotImplemented(const std::string& operation);
    // The settings a layout reads, copied.
    TDACTeSettings CopySettings() const;

private:
    cte::TOrqaCTe* orqaCTe_ = nullptr;
    framework::TPdfFolder pathPDF_;
    TzorTipoImpressao tipoDACTE_ = TzorTipoImpressao::tiSemGeracao;
};

class TOrqaCTeDACTeRL : public TOrqaCTeDACTEClass {
public:
    // Whether printing shows the print dialog.
    bool PrintDialog = true;

    void Imprimir(const cte::TCTe* cte = nullptr) override;
    void ImprimirPDF(const cte::TCTe* cte = nullptr) override;
    // Event printouts are not part of this program: nothing prints.
    void PrintEvent() override {}
    void PrintEventPdf() override {}

    // The layout and page the paper size chooses.
    TDACTePage Page() const;
    TfrmDACTeRL::Factory Layout() const;
    // The PDF a document is written to: the PDF folder + the digits of its
    // Id + "-cte.pdf"; ImprimirPDF gives a second document of one key its
    // place in the run too (framework::DistinctPdfFileNames).
    std::string PdfFileName(const cte::TCTe& cte) const;

protected:
    // The document given, or every document of the linked component in
    // order; none without a document and without a link; EOrqaCTeException
    // when the linked component holds no document.
    virtual std::vector<const cte::TCTe*> DocumentsToPrint(const cte::TCTe* cte) const;

private:
    // The copied settings with the document's contingency data.
    TDACTeSettings SettingsFor(const cte::TCTe& cte) const;
};

}  // namespace cte_print
