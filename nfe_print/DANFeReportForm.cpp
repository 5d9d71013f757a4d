/*
 * Holds the shared DANFE report form and the two ways of running it. A layout's factory creates
 * the form; Setup points it at the document and copies the component's settings into settings_ by
 * value, so the running report reads that copy and not the component. PrintReport then previews or
 * prints the report, while SaveReportPdf works out a file path, fills the PDF filter's title and
 * keywords and prepares the report straight into that filter. In both, a unique_ptr holds the
 * form, so it is freed when the call returns or throws.
 */
#include "nfe_print/DANFeReportForm.h"

#include <QString>

#include "framework/codes/PrintedTexts.h"
#include "nfe/NFeException.h"
#include "nfe/NFeModel.h"
#include "nfe_print/DANFeText.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace nfe_print {

// The base print settings come through AssignPrintSettings; the DANFE settings are copied one by
// one below, so a new component field reaches the forms only when a line for it is added here.
TDANFeFormSettings TDANFeFormSettings::From(const TOrqaNFeDANFeRL& c)
{
    TDANFeFormSettings s;
    s.AssignPrintSettings(c);
    s.MarcadAgua = c.MarcadAgua;
    s.LarguraCodProd = c.LarguraCodProd;
    s.FormularioContinuo = c.FormularioContinuo;
    s.Fonte = c.Fonte;
    // Read through the accessor, which already gives False while the layout is portrait.
    s.ExibirEAN = c.ExibirEAN();
    s.ProtocoloNFe = c.ProtocoloNFe;
    s.ExibirResumoCanhoto_Texto = c.ExibirResumoCanhoto_Texto;
    s.NFeCancelada = c.NFeCancelada;
    s.ImprimirDetalhamentoEspecifico = c.ImprimirDetalhamentoEspecifico;
    s.ImprimirTotalLiquido = c.ImprimirTotalLiquido;
    s.DetVeiculos = c.DetVeiculos;
    s.DetMedicamentos = c.DetMedicamentos;
    s.DetArmamentos = c.DetArmamentos;
    s.DetCombustiveis = c.DetCombustiveis;
    s.QuebraLinhaEmDetalhamentoEspecifico = c.QuebraLinhaEmDetalhamentoEspecifico;
    s.ExibeCampoFatura = c.ExibeCampoFatura;
    s.MostraDadosISSQN = c.MostraDadosISSQN;
    s.AltLinhaComun = c.AltLinhaComun;
    s.AlternaCoresProdutos = c.AlternaCoresProdutos;
    s.CorDestaqueProdutos = c.CorDestaqueProdutos;
    return s;
}

// Registers the PDF filter as a save option of the report; progress stays hidden until PrintReport
// or SaveReportPdf sets it from MostrarStatus.
TfrlDANFeRL::TfrlDANFeRL(const TOrqaNFeDANFeRL& owner) : owner_(owner)
{
    RLNFe.Page().SetPaper(report::PaperSize::A4);
    RLNFe.SetShowProgress(false);
    RLPDFFilter1.SetDisplayName("Documento PDF");
    RLPDFFilter1.SetCreator("Projeto Orqa (Componente NF-e)");
    RLNFe.AddSaveFilter(RLPDFFilter1);
}

TfrlDANFeRL::~TfrlDANFeRL() = default;

// Must run before the report does: Document() dereferences document_, which is null until this
// call, and the settings are copied at this moment, when the factory has just created the form.
void TfrlDANFeRL::Setup(const nfe::TNFe& document)
{
    document_ = &document;
    settings_ = TDANFeFormSettings::From(owner_);
    RLNFe.SetPreviewCaption(framework::PreviewCaption("DANFE", "NF-e", document.Ide.nNF));
}

void TfrlDANFeRL::SetLayoutLimits(int kind)
{
    if (kind == 1) {
        MaxAdditionalDataLines = 10;
        AdditionalDataLineWidth = 81;
        ContinuationLineWidth = 129;
    } else if (kind == 2) {
        MaxAdditionalDataLines = 12;
        AdditionalDataLineWidth = 142;
        ContinuationLineWidth = 204;
    }
}

std::string TfrlDANFeRL::QuebraLinha() const
{
    return nfe_print::QuebraLinha(settings_.QuebraLinhaEmDetalhamentoEspecifico);
}

double TfrlDANFeRL::ManterDesPro(double discount, double productValue) const
{
    return nfe_print::ManterDesPro(settings_.ImprimirDescPorc, discount, productValue);
}

namespace {

// An empty printer name keeps the report's default printer; a copy count of zero or less prints
// once, so NumCopias 0 gives 1 copy.
void ApplyPrinter(report::Report& report, const TDANFeFormSettings& settings)
{
    if (!settings.Impressora.empty())
        report.SetPrinterName(settings.Impressora);
    report.SetCopies(settings.NumCopias > 0 ? settings.NumCopias : 1);
}

}  // namespace

void TfrlDANFeRL::PrintReport(Factory factory, const TOrqaNFeDANFeRL& owner, const nfe::TNFe& document)
{
    std::unique_ptr<TfrlDANFeRL> form = factory(owner);
    form->Setup(document);
    TDANFeFormSettings& s = form->settings_;
    ApplyPrinter(form->RLNFe, s);
    // Set before Preview or Print, which run the layout's before-print handler; a printed report
    // keeps left-aligned value labels at their full width.
    form->PdfWidthReduction = 0;
    form->RLNFe.SetShowProgress(s.MostrarStatus);
    // The print dialog appears only when neither a preview nor a named printer already decides
    // where the pages go.
    form->RLNFe.SetShowPrintDialog(!s.MostrarPreview && s.Impressora.empty());
    // Gives the preview's save action the DANFE's usual file name for this key.
    form->RLNFe.SetSaveFileName(DanfePdfFileName(document.infNFe.ID));
    if (s.MostrarPreview)
        form->RLNFe.Preview();
    else
        form->RLNFe.Print();
}

void TfrlDANFeRL::SaveReportPdf(Factory factory, const TOrqaNFeDANFeRL& owner, const nfe::TNFe& document,
                                const std::string& fileName)
{
    std::unique_ptr<TfrlDANFeRL> form = factory(owner);
    form->Setup(document);
    const TDANFeFormSettings& s = form->settings_;
    if (!s.Impressora.empty())
        form->RLNFe.SetPrinterName(s.Impressora);

    // Surrounding blanks are dropped first, so a name made only of spaces counts as blank.
    const std::string name = rtl::Trim(fileName);
    if (name.empty())
        throw nfe::EOrqaNFeException("Erro ao gerar PDF. Arquivo não informado");
    std::string path = name;
    const std::string folder = rtl::ExtractFilePath(name);
    // A name with no folder part, such as "danfe.pdf", is placed in the home folder; a name with a
    // folder keeps it, and the folder is created when missing.
    if (folder.empty()) {
        // A program's own folder is read-only on Linux: the user's home.
        path = rtl::HomeFolder() + name;
    } else if (!rtl::DirectoryExists(folder)) {
        rtl::ForceDirectories(folder);
        // The folder is checked again after ForceDirectories, and the error is raised when it
        // still does not exist.
        if (!rtl::DirectoryExists(folder))
            throw nfe::EOrqaNFeException("Erro ao gerar PDF. Diretório: " + rtl::PathToText(folder) +
                                         " não pode ser criado");
    }

    // Nine digits in groups of three: nNF 1234 gives 000,001,234, written with the locale's
    // thousands separator.
    const std::string number = rtl::FormatFloat("000,000,000", document.Ide.nNF);
    form->RLPDFFilter1.SetTitle("DANFE - Nota fiscal nº " + number);
    // An unset emission date (0) leaves the date empty in the keywords instead of formatting a
    // zero date.
    form->RLPDFFilter1.SetKeywords("Número:" + number + "; Data de emissão: " +
                                   (document.Ide.dEmi == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", document.Ide.dEmi)) +
                                   "; Destinatário: " + document.Dest.xNome + "; CNPJ: " +
                                   document.Dest.CNPJCPF + "; Valor total: " +
                                   rtl::FormatFloat("###,###,###,###,##0.00", document.Total.ICMSTot.vNF.ToDouble()));
    // Set before Prepare, so the layout's before-print handler narrows left-aligned value labels
    // by 10 for the PDF.
    form->PdfWidthReduction = 10;
    form->RLPDFFilter1.SetShowProgress(s.MostrarStatus);
    form->RLNFe.SetShowProgress(s.MostrarStatus);
    form->RLPDFFilter1.SetFilePath(QString::fromLocal8Bit(path.c_str()));
    // Prepare renders every page for PDF output and the filter writes them to path; no preview or
    // print dialog is shown.
    form->RLPDFFilter1.FilterPages(form->RLNFe.Prepare(report::OutputKind::Pdf));
}

}  // namespace nfe_print
