/*
 * Implements the base DACTE form that the layouts derive from. The constructor sets A4 paper,
 * 7-unit margins, a preview that stays on top and the PDF save filter, and creates the six
 * data-set fields. `Setup` must run before the report does: it stores the document pointer, copies
 * the settings, picks the paper and margins and titles the report. `LoadOriginatingDocuments`
 * fills the data set two documents per row through `DocumentPairs`. `PrintReport` and
 * `SaveReportPdf` each build a fresh form from the factory and call `Setup`, then preview, print
 * or write a PDF.
 */
#include "cte_print/DACTeReportForm.h"

#include "cte_print/DACTeValues.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "framework/codes/PrintedTexts.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace cte_print {

namespace {

// Finds the printed abbreviation by a linear search of the table; a kind missing from the table
// gives an empty string.
const char* PreviousDocumentKind(cte::TzorteTipoDocumentoAnterior kind)
{
    using K = cte::TzorteTipoDocumentoAnterior;
    static const struct {
        K kind;
        const char* text;
    } kKinds[] = {{K::daCTRC, "CTRC"}, {K::daCTAC, "CTAC"}, {K::daACT, "ACT"},   {K::daNF7, "NF M7"},
                  {K::daNF27, "NF M27"}, {K::daCAN, "CAN"}, {K::daCTMC, "CTMC"}, {K::daATRE, "ATRE"},
                  {K::daDTA, "DTA"},   {K::daCAI, "CAI"},   {K::daCCPI, "CCPI"}, {K::daCA, "CA"},
                  {K::daTIF, "TIF"},   {K::daOutros, "Outros"}};
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return k.text;
    return "";
}

// Appends documents two a row: an even count opens a row (fields _1), an
// odd one fills its second half (fields _2).
class DocumentPairs {
public:
    explicit DocumentPairs(report::Table& table) : table_(table) {}
    void Add(const std::string& tipo, const std::string& cnpjCpf, const std::string& documento)
    {
        // Rows are shared by pairs: count 0 appends a row and fills the _1 fields, count 1 fills
        // _2 on that same row, and count 2 appends the next row.
        const char* side = count_ % 2 == 0 ? "_1" : "_2";
        if (count_ % 2 == 0)
            table_.Append();
        table_.SetValue(std::string("TIPO") + side, tipo);
        table_.SetValue(std::string("CNPJCPF") + side, cnpjCpf);
        table_.SetValue(std::string("DOCUMENTO") + side, documento);
        ++count_;
    }

private:
    report::Table& table_;
    int count_ = 0;
};

}  // namespace

TfrmDACTeRL::TfrmDACTeRL()
{
    RLCTe.Page().SetPaper(report::PaperSize::A4);
    RLCTe.Page().margins = {7, 7, 7, 7};
    RLCTe.SetPreviewStayOnTop(true);
    RLCTe.AddSaveFilter(RLPDFFilter1);
    PrepareDocumentsDataSet();
}

TfrmDACTeRL::~TfrmDACTeRL() = default;

void TfrmDACTeRL::PrepareDocumentsDataSet()
{
    cdsDocumentos.Clear();
    // Fields are created only when none exist, so a second call clears the rows without adding
    // TIPO_1 through DOCUMENTO_2 again.
    if (cdsDocumentos.FieldCount() == 0)
        for (const char* side : {"_1", "_2"}) {
            cdsDocumentos.AddField(std::string("TIPO") + side, kTipoSize);
            cdsDocumentos.AddField(std::string("CNPJCPF") + side, kCnpjCpfSize);
            cdsDocumentos.AddField(std::string("DOCUMENTO") + side, kDocumentoSize);
        }
}

void TfrmDACTeRL::Setup(const cte::TCTe& cte, const TDACTeSettings& settings, TDACTePage page)
{
    cte_ = &cte;
    settings_ = settings;
    // A5 prints in landscape; any other page value gets A4 in the report's default orientation.
    if (page == TDACTePage::A5)
        RLCTe.Page().SetPaper(report::PaperSize::A5, report::Orientation::Landscape);
    else
        RLCTe.Page().SetPaper(report::PaperSize::A4);
    // Margins are kept in centimetres.
    RLCTe.Page().margins = {settings.MargemSuperior * 10, settings.MargemInferior * 10,
                            settings.MargemEsquerda * 10, settings.MargemDireita * 10};
    RLCTe.SetTitle("CT-e: " + CTeNumber(cte.ide.nCT));
    RLCTe.SetPreviewCaption(framework::PreviewCaption("DACTE", "CT-e", cte.ide.nCT));
}

void TfrmDACTeRL::LoadOriginatingDocuments()
{
    // Once a page exists, later calls return early and keep the rows already loaded.
    if (RLCTe.PageNumber() >= 1)
        return;
    cdsDocumentos.Clear();
    const cte::TCTe& c = CTe();
    const cte::TInfDoc& doc = c.infCTeNorm.infDoc;
    // Paper invoices and the other-document rows all show the sender's formatted CNPJ or CPF.
    const std::string sender = framework::FormatCnpjOrCpf(c.rem.CNPJCPF);
    DocumentPairs pairs(cdsDocumentos);
    for (int i = 0; i < doc.infNF.Count(); ++i) {
        const auto& nf = doc.infNF.ItemAt(i);
        pairs.Add("NF", sender, nf.serie + "-" + nf.nDoc);
    }
    for (int i = 0; i < doc.infNFe.Count(); ++i) {
        const std::string& key = doc.infNFe.ItemAt(i).chave;
        // An NF-e row shows "NF-E " plus nine characters of the key, taken from position 26 by
        // `rtl::Copy`; the key, grouped, goes in the CNPJ/CPF field and the document field stays
        // empty.
        pairs.Add("NF-E " + rtl::Copy(key, 26, 9), FormatKeyInGroups(AccessKeyOfId(key)), "");
    }
    for (int i = 0; i < doc.infOutros.Count(); ++i) {
        const auto& o = doc.infOutros.ItemAt(i);
        // Only the three document types handled below add a row; any other `tpDoc` adds nothing.
        switch (o.tpDoc) {
        case cte::TzorteTipoDocumento::tdDeclaracao:
            pairs.Add("DECLAR", sender, "Declaração Doc.: " + o.nDoc);
            break;
        case cte::TzorteTipoDocumento::tdDutoviario:
            pairs.Add("DUTO", sender, "Dutoviário Doc.: " + o.nDoc);
            break;
        case cte::TzorteTipoDocumento::tdOutros:
            // The free description is trimmed and cut to 20 characters before the document number.
            pairs.Add("Outros", sender, rtl::Copy(rtl::Trim(o.descOutros), 1, 20) + " Doc.: " + o.nDoc);
            break;
        }
    }
    // For each previous issuer, its paper documents from every group come first, then its
    // electronic keys from every group.
    const auto& issuers = c.infCTeNorm.docAnt.emiDocAnt;
    for (int e = 0; e < issuers.Count(); ++e) {
        const auto& issuer = issuers.ItemAt(e);
        const std::string cnpjCpf = framework::FormatCnpjOrCpf(issuer.CNPJCPF);
        for (int g = 0; g < issuer.idDocAnt.Count(); ++g) {
            const auto& papers = issuer.idDocAnt.ItemAt(g).idDocAntPap;
            for (int p = 0; p < papers.Count(); ++p) {
                const auto& paper = papers.ItemAt(p);
                pairs.Add(PreviousDocumentKind(paper.tpDoc), cnpjCpf, paper.serie + "-" + rtl::IntToStr(paper.nDoc));
            }
        }
        for (int g = 0; g < issuer.idDocAnt.Count(); ++g) {
            const auto& keys = issuer.idDocAnt.ItemAt(g).idDocAntEle;
            for (int k = 0; k < keys.Count(); ++k)
                pairs.Add("CT-E", FormatKeyInGroups(AccessKeyOfId(keys.ItemAt(k).chave)), "");
        }
    }
    // The cursor returns to the first row so the report starts reading from the beginning.
    cdsDocumentos.First();
}

void TfrmDACTeRL::PrintReport(const Factory& factory, const cte::TCTe& cte, const TDACTeSettings& settings,
                              TDACTePage page)
{
    // Each call builds its own form, which is destroyed when the call returns.
    std::unique_ptr<TfrmDACTeRL> form = factory();
    form->Setup(cte, settings, page);
    report::Report& r = form->RLCTe;
    ApplyPrintSettings(r, settings);
    r.SetSaveFileName(DactePdfFileName(cte.infCTe.Id));
    if (settings.MostrarPreview)
        r.Preview();
    else
        r.Print();
}

void TfrmDACTeRL::ApplyPrintSettings(report::Report& r, const TDACTeSettings& settings)
{
    r.SetShowProgress(settings.MostrarStatus);
    if (!settings.Impressora.empty())
        r.SetPrinterName(settings.Impressora);
    // A copy count below one prints once: for example, 0 becomes 1.
    r.SetCopies(settings.NumCopias < 1 ? 1 : settings.NumCopias);
    r.SetShowPrintDialog(settings.PrintDialog);
}

void TfrmDACTeRL::SaveReportPdf(const Factory& factory, const std::string& fileName, const TDACTeSettings& settings,
                                const cte::TCTe& cte, TDACTePage page)
{
    std::unique_ptr<TfrmDACTeRL> form = factory();
    form->Setup(cte, settings, page);
    const std::string number = CTeNumber(cte.ide.nCT);
    report::PdfFilter& pdf = form->RLPDFFilter1;
    pdf.SetTitle("DACTE - Conhecimento nº " + number);
    pdf.SetKeywords("Número:" + number + "; Data de emissão: " + DisplayDateOrEmpty(cte.ide.dhEmi, "dd/mm/yyyy") +
                    "; Destinatário: " + cte.dest.xNome + "; CNPJ: " + cte.dest.CNPJCPF);
    pdf.SetShowProgress(settings.MostrarStatus);
    form->RLCTe.SetShowProgress(settings.MostrarStatus);
    pdf.SetFileName(fileName);
    // The report is prepared for PDF output and its pages go to the filter, which writes them to
    // `fileName`.
    pdf.FilterPages(form->RLCTe.Prepare(report::OutputKind::Pdf));
}

}  // namespace cte_print
