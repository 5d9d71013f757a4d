#pragma once
// TfrlDANFeRL: the base of the DANFE report forms. One form prints one
// document: the print component creates it, copies its settings into it
// (TDANFeFormSettings), and previews, prints or saves its report; the form
// is freed on every way out. The layouts derive from it, build their bands
// in their constructor and fill them in the report's before-print handler.
#include <QColor>
#include <memory>
#include <string>

#include "nfe_print/DANFeRL.h"
#include "report/Report.h"
#include "report/SaveFilters.h"

namespace nfe {
class TNFe;
}

namespace nfe_print {

// The print component's settings as a form sees them, copied before the
// report runs.
struct TDANFeFormSettings : framework::TPrintSettings {
    // A form's margins start at 0.7 cm each, until the component's are copied.
    TDANFeFormSettings() { MargemSuperior = MargemInferior = MargemEsquerda = MargemDireita = 0.7; }

    std::string MarcadAgua;
    int LarguraCodProd = 54;
    bool FormularioContinuo = false;
    TFonte Fonte;
    bool ExibirEAN = false;
    std::string ProtocoloNFe;
    std::string ExibirResumoCanhoto_Texto;
    bool NFeCancelada = false;
    bool ImprimirDetalhamentoEspecifico = true;
    bool ImprimirTotalLiquido = true;
    TDetVeiculos DetVeiculos;
    TDetMedicamentos DetMedicamentos;
    TDetArmamentos DetArmamentos;
    TDetCombustiveis DetCombustiveis;
    bool QuebraLinhaEmDetalhamentoEspecifico = true;
    bool ExibeCampoFatura = false;
    bool MostraDadosISSQN = true;
    int AltLinhaComun = 30;
    bool AlternaCoresProdutos = false;
    QColor CorDestaqueProdutos = Qt::white;

    static TDANFeFormSettings From(const TOrqaNFeDANFeRL& component);
};

class TfrlDANFeRL {
public:
    explicit TfrlDANFeRL(const TOrqaNFeDANFeRL& owner);
    virtual ~TfrlDANFeRL();
    TfrlDANFeRL(const TfrlDANFeRL&) = delete;
    TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

    // The report: an A4 page, modal preview captioned "DANFe".
    report::Report RLNFe;
    // Display name "Documento PDF", creator "Projeto Orqa (Componente NF-e)".
    report::PdfFilter RLPDFFilter1;

    // The document (owned by its collection) and the settings copied from
    // the print component.
    void Setup(const nfe::TNFe& document);
    const nfe::TNFe& Document() const { return *document_; }
    const TOrqaNFeDANFeRL& Owner() const { return owner_; }
    TDANFeFormSettings& Settings() { return settings_; }
    const TDANFeFormSettings& Settings() const { return settings_; }

    // Limits of the additional-data block: kind 1 (portrait) 10 lines of 81
    // characters and a continuation of 129; kind 2 (landscape) 12, 142 and
    // 204; other kinds change nothing.
    void SetLayoutLimits(int kind);
    int MaxAdditionalDataLines = 10;
    int AdditionalDataLineWidth = 81;
    int ContinuationLineWidth = 129;
    // 0 when printing, 10 when writing a PDF: left-aligned value labels are
    // that much narrower in a PDF.
    int PdfWidthReduction = 0;

    // The routines of DANFeText.h with this form's settings.
    std::string QuebraLinha() const;
    double ManterDesPro(double discount, double productValue) const;

    using Factory = std::unique_ptr<TfrlDANFeRL> (*)(const TOrqaNFeDANFeRL& owner);
    // One form of the factory's layout for the document: preview (or print
    // directly) with the component's printer and copies.
    static void PrintReport(Factory factory, const TOrqaNFeDANFeRL& owner, const nfe::TNFe& document);
    // One form of the factory's layout written as a PDF file. A blank name
    // raises "Erro ao gerar PDF. Arquivo não informado"; a name without a
    // folder goes to the user's home folder; a missing folder is created
    // ("Erro ao gerar PDF. Diretório: ... não pode ser criado" when it
    // cannot be).
    static void SaveReportPdf(Factory factory, const TOrqaNFeDANFeRL& owner, const nfe::TNFe& document,
                              const std::string& fileName);

private:
    const TOrqaNFeDANFeRL& owner_;
    const nfe::TNFe* document_ = nullptr;
    TDANFeFormSettings settings_;
};

}  // namespace nfe_print
