/*
 * Builds the simplified DANFE on a narrow custom page of 90 by 180 mm: a key band, then issuer,
 * general data, recipient, a sub-detail of items and the totals. The constructor creates every
 * band and element with fixed positions, and most bands start with height 0. RLNFeBeforePrint
 * fills the key, issuer, general-data, recipient and totals bands once per run and sets each
 * band's height to its content. Item rows are filled record by record through the sub-detail's
 * OnDataRecord and the item band's before-print, which share currentItem_. The texts come from
 * helper routines of the value and text headers.
 */
#include "nfe_print/DANFeSimplificado.h"

#include <QColor>
#include <algorithm>

#include "framework/Util.h"
#include "nfe/NFeConversions.h"
#include "nfe/NFeModel.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/DANFeValues.h"
#include "nfe_print/RetratoBlocks.h"
#include "nfe_print/SimplificadoValues.h"
#include "rtl/Files.h"

namespace nfe_print {

using report::Alignment;

namespace {

constexpr double kPaperWidthMm = 90;
// Full height of the key band; FillKey shortens it when there is no protocol caption.
constexpr double kKeyBandHeight = 100;
// The key's barcode, and the mark in its place when it has none.
constexpr double kBarcodeTop = 16;
constexpr double kBarcodeHeight = 34;
constexpr double kPaperHeightMm = 180;
constexpr double kLogoWidth = 88;
constexpr double kLogoHeight = 65;
constexpr double kTextSize = 7;
// Every memo created through AddMemo carries this tag.
constexpr int kMemoTag = 4;

// The item entry's columns: first line item, code, description; second
// line quantity, unit, unit value, item value. Lefts and widths are shares
// of the printable width.
struct EntryColumn {
    const char* title;
    const char* name;
    double left;
    double width;
    Alignment alignment;
};
// Shares of the printable width: with a width of 300 units, CÓDIGO starts at 30 and is 75 wide.
// Both lines end at 1.0 (0.35 + 0.65 and 0.70 + 0.30), and the second leaves a 0.02 gap between
// QTDE and UNID.
constexpr EntryColumn kFirstLine[] = {
    {"ITEM", "rlmProdutoItem", 0, 0.10, Alignment::Left},
    {"CÓDIGO", "rlmProdutoCodigo", 0.10, 0.25, Alignment::Left},
    {"DESCRIÇÃO DO PRODUTO", "rlmProdutoDescricao", 0.35, 0.65, Alignment::Left},
};
constexpr EntryColumn kSecondLine[] = {
    {"QTDE", "rlmProdutoQTDE", 0, 0.25, Alignment::Right},
    {"UNID.", "rlmProdutoUnidade", 0.27, 0.15, Alignment::Center},
    {"V. UNIT. (R$)", "rlmProdutoValor", 0.42, 0.28, Alignment::Right},
    {"V. ITEM (R$)", "rlmProdutoTotal", 0.70, 0.30, Alignment::Right},
};

// A memo starts one line high for its font; the fill routines grow it with FitHeight to what it
// holds.
report::Memo& AddMemo(report::Container& band, const char* name, double left, double top, double width,
                      const report::Font& font, Alignment alignment = Alignment::Left)
{
    auto& memo = band.Add<report::Memo>(name);
    memo.SetFont(font);
    memo.SetTag(kMemoTag);
    memo.SetAlignment(alignment);
    memo.SetBounds(left, top, width, report::MeasureFont(font).lineHeight);
    return memo;
}

}  // namespace

// The printable width in report units is 90 mm less the component's left and right margins, which
// are in cm: 0.7 each gives 90 - 14 = 76 mm. It is fixed when the form is built, and every
// element's position derives from it.
TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado(const TOrqaNFeDANFeRL& owner)
    : TfrlDANFeRL(owner),
      width_(report::MmToUnits(kPaperWidthMm - 10 * (owner.MargemEsquerda + owner.MargemDireita)))
{
    RLNFe.SetTitle("DANFe - Simplificado");
    RLNFe.Page().SetCustomSize(kPaperWidthMm, kPaperHeightMm);
    BuildKey();
    BuildIssuer();
    BuildGeneralData();
    BuildRecipient();
    BuildItems();
    BuildTotals();
    RLNFe.BeforePrint = [this](report::Report&) { RLNFeBeforePrint(); };
}

void TfrlDANFeRLSimplificado::BuildKey()
{
    auto& band = RLNFe.AddBand(report::BandKind::Title, "rlb01_Chave", kKeyBandHeight);
    AddText(band, "rllTitulo", 0, 0, width_, TimesFont(9, true), 0, Alignment::Center,
            "DANFE Simplificado da NF-e");
    // The barcode and the mark memo share one rectangle; the mark stays hidden until FillKey gives
    // it text.
    band.Add<report::Barcode>("RLBarcode1").SetBounds(4, kBarcodeTop, width_ - 8, kBarcodeHeight);
    auto& mark = AddMemo(band, "rllXmotivo", 4, kBarcodeTop, width_ - 8, TimesFont(9, true), Alignment::Center);
    mark.SetFontColor(QColor(200, 0, 0));
    mark.SetVisible(false);
    AddText(band, "rllTituloChave", 0, 53, width_, TimesFont(6, true), 0, Alignment::Center, "CHAVE DE ACESSO");
    AddText(band, "rllChave", 0, 62, width_, TimesFont(kTextSize + 0.5, true), 0, Alignment::Center);
    AddText(band, "rllDescricao", 0, 76, width_, TimesFont(6, true), 0, Alignment::Center,
            "Protocolo de Autorização:");
    AddText(band, "rllProtocolo", 0, 86, width_, TimesFont(kTextSize), 0, Alignment::Center);
}

void TfrlDANFeRLSimplificado::BuildIssuer()
{
    // Height 0 here; FillIssuer sets it from the logo or the issuer text.
    auto& band = RLNFe.AddBand(report::BandKind::Title, "rlb02_Emitente", 0);
    AddLine(band, "rliEmitente", 0, 1, width_, false);
    auto& logo = band.Add<report::Image>("rliLogo");
    // The logo is centred across the width in a box 88 by 65 units.
    logo.SetBounds((width_ - kLogoWidth) / 2, 4, kLogoWidth, kLogoHeight);
    logo.SetScaled(true);
    logo.SetCenter(true);
    AddMemo(band, "rlmEmitente", 0, 4, width_, TimesFont(kTextSize), Alignment::Center);
}

void TfrlDANFeRLSimplificado::BuildGeneralData()
{
    auto& band = RLNFe.AddBand(report::BandKind::ColumnHeader, "rlb03_DadosGerais", 50);
    AddLine(band, "rliDadosGerais", 0, 1, width_, false);
    AddText(band, "rllTipoEmissao", 0, 3, width_ * 0.6, TimesFont(kTextSize, true), 0, Alignment::Left,
            "EMISSÃO NORMAL");
    // An 18-unit box at the right edge holds the entry/exit digit; its legend runs from 60% of the
    // width to 3 units before the box.
    const double boxLeft = width_ - 18;
    AddText(band, "rllEntradaSaidaTexto", width_ * 0.6, 5, boxLeft - 3 - width_ * 0.6, TimesFont(5.5), 0,
            Alignment::Right, "0 - ENTRADA / 1 - SAÍDA");
    band.Add<report::Frame>("rliEntradaSaida").SetBounds(boxLeft, 3, 18, 16);
    AddText(band, "rllEntradaSaida", boxLeft, 4, 18, TimesFont(10, true), 0, Alignment::Center);
    AddText(band, "lblNumero", 0, 21, width_, TimesFont(kTextSize, true), 0);
    AddText(band, "rllEmissao", 0, 33, width_, TimesFont(kTextSize), 0);
}

void TfrlDANFeRLSimplificado::BuildRecipient()
{
    auto& band = RLNFe.AddBand(report::BandKind::ColumnHeader, "rlb04_Destinatario", 0);
    AddLine(band, "rliDestinatario", 0, 1, width_, false);
    AddText(band, "rllDestinatario", 0, 3, width_, TimesFont(kTextSize, true), 0, Alignment::Center,
            "DESTINATÁRIO");
    auto& status = AddMemo(band, "rllMsgTipoEmissao", 0, 14, width_, TimesFont(kTextSize, true),
                           Alignment::Center);
    status.SetFontColor(QColor(200, 0, 0));
    status.SetVisible(false);
    AddMemo(band, "rlmDestinatario", 0, 14, width_, TimesFont(kTextSize), Alignment::Center);
}

void TfrlDANFeRLSimplificado::BuildItems()
{
    const report::Font titleFont = TimesFont(6, true);
    const double line = report::MeasureFont(titleFont).lineHeight;
    // Two title rows in the 6-point bold font, plus 6 units for the rules above and below them.
    auto& header = RLNFe.AddBand(report::BandKind::ColumnHeader, "rlb05a_Cab_Itens", 2 * line + 6);
    AddLine(header, "rliCabItens", 0, 1, width_, false);
    for (const EntryColumn& c : kFirstLine)
        AddText(header, (std::string("lbl") + c.name).c_str(), c.left * width_, 3, c.width * width_, titleFont, 0,
                c.alignment, c.title);
    for (const EntryColumn& c : kSecondLine)
        AddText(header, (std::string("lbl") + c.name).c_str(), c.left * width_, 3 + line, c.width * width_,
                titleFont, 0, c.alignment, c.title);
    AddLine(header, "rliCabItens1", 0, 2 * line + 5, width_, false);

    // The item entry is a sub-detail so that it repeats once per item, while the header and
    // closing bands print once.
    auto& items = RLNFe.AddSubDetail("subItens");
    auto& entry = items.AddBand(report::BandKind::Detail, "rlb05b_Desc_Itens", 0);
    const report::Font font = TimesFont(kTextSize);
    for (const EntryColumn& c : kFirstLine)
        AddMemo(entry, c.name, c.left * width_, 1, c.width * width_, font, c.alignment);
    for (const EntryColumn& c : kSecondLine)
        AddMemo(entry, c.name, c.left * width_, 1, c.width * width_, font, c.alignment);
    // Records are counted from 1: record n selects item n - 1, and the sub-detail stops once n
    // passes the item count. With 3 items, records 1 to 3 print and record 4 ends it; with no
    // items, no row prints.
    items.OnDataRecord = [this](int record) {
        currentItem_ = record - 1;
        return record <= Document().Det.Count();
    };
    // Each row is filled just before it prints, using the item that OnDataRecord selected.
    entry.BeforePrint = [this](report::Band&, bool&) { FillItem(); };

    auto& closing = RLNFe.AddBand(report::BandKind::ColumnFooter, "rlb05c_Lin_Itens", 2);
    AddLine(closing, "rliLinItens", 0, 1, width_, false);
}

void TfrlDANFeRLSimplificado::BuildTotals()
{
    auto& totals = RLNFe.AddBand(report::BandKind::Summary, "rlb06a_Totais", 0);
    AddMemo(totals, "rlmPagDesc", 0, 3, width_ * 0.6, TimesFont(kTextSize, true));
    AddMemo(totals, "rlmPagValor", width_ * 0.6, 3, width_ * 0.4, TimesFont(kTextSize, true), Alignment::Right);
    auto& tributes = RLNFe.AddBand(report::BandKind::Summary, "rlb06b_Tributos", 0);
    AddMemo(tributes, "rllTributos", 0, 3, width_, TimesFont(kTextSize), Alignment::Center);
}

// Item rows are not filled here; each is filled as its record comes up.
void TfrlDANFeRLSimplificado::RLNFeBeforePrint()
{
    const TDANFeFormSettings& s = Settings();
    RLNFe.SetTitle("NF-e: " + framework::FormatDisplayNumber("000,000,000", Document().Ide.nNF));
    RLNFe.Page().margins = {s.MargemSuperior * 10, s.MargemInferior * 10, s.MargemEsquerda * 10,
                            s.MargemDireita * 10};
    RLNFe.SetCopies(s.NumCopias < 1 ? 1 : s.NumCopias);
    FillKey();
    FillIssuer();
    FillGeneralData();
    FillRecipient();
    FillTotals();
}

void TfrlDANFeRLSimplificado::FillKey()
{
    const nfe::TNFe& nfe = Document();
    const std::string key = AccessKeyOfId(nfe.infNFe.ID);
    const SimplifiedKeyMark keyMark = SimplifiedKeyMarkOf(nfe);
    auto& barcode = RLNFe.Get<report::Barcode>("RLBarcode1");
    barcode.SetText(key);
    barcode.SetVisible(keyMark.barcode);
    // The mark in the barcode's room, centred on it; the status line under
    // the recipient's title prints a reason whole.
    auto& mark = RLNFe.Get<report::Memo>("rllXmotivo");
    // The memo is reset to the full barcode box each run, so the fitting and centring below always
    // start from the same room.
    mark.SetBounds(4, kBarcodeTop, width_ - 8, kBarcodeHeight);
    report::SetFittedText(mark, keyMark.mark);
    // Capped at the barcode's height and centred in it: content 20 high gets top 16 + 7 = 23, and
    // content taller than 34 is held to 34 at top 16.
    mark.SetHeight(std::min(mark.ContentHeight(), kBarcodeHeight));
    mark.SetTop(kBarcodeTop + (kBarcodeHeight - mark.Height()) / 2);
    mark.SetVisible(!keyMark.mark.empty());
    report::SetFittedCaption(RLNFe.Get<report::Label>("rllChave"), FormatKeyInGroups(key));
    auto& caption = RLNFe.Get<report::Label>("rllDescricao");
    caption.SetCaption(SimplifiedProtocolCaption(nfe));
    // The protocol text is fitted to the label's width, as the key is above.
    report::SetFittedCaption(RLNFe.Get<report::Label>("rllProtocolo"), SimplifiedProtocolText(nfe, Settings()));
    // Without a protocol to print the band ends under the key.
    RLNFe.FindBand("rlb01_Chave")->SetHeight(caption.Caption().empty() ? caption.Top() + 3 : kKeyBandHeight);
}

// A logo file that is missing is not loaded, and one that fails to load is cleared with the
// exception swallowed; either way the image is hidden and the layout goes on without it.
void TfrlDANFeRLSimplificado::FillIssuer()
{
    const TDANFeFormSettings& s = Settings();
    auto& logo = RLNFe.Get<report::Image>("rliLogo");
    auto& memo = RLNFe.Get<report::Memo>("rlmEmitente");
    if (!s.Logo.empty() && rtl::FileExists(s.Logo)) {
        try {
            logo.LoadFromFile(s.Logo);
        } catch (const std::exception&) {
            logo.ClearPicture();
        }
    }
    logo.SetVisible(logo.HasPicture());
    double bottom = 4;
    // Expanded, the logo alone fills the band: the issuer text is hidden and the band ends 3 units
    // below the logo (13 + 108 + 3 = 124), or at 7 when there is no picture.
    if (s.ExpandirLogoMarca) {
        // The logo alone, over the whole width.
        logo.SetBounds(2, 13, width_ - 4, 108);
        logo.SetStretch(true);
        logo.SetScaled(false);
        memo.SetVisible(false);
        bottom = logo.HasPicture() ? logo.Bottom() : 4;
    } else {
        memo.SetLines(SimplifiedIssuerLines(Document(), Owner()));
        // Without a picture the issuer text moves up to top 4; with one, it starts 3 units below
        // the logo.
        memo.SetTop(logo.HasPicture() ? logo.Bottom() + 3 : 4);
        memo.FitHeight();
        bottom = memo.Bottom();
    }
    RLNFe.FindBand("rlb02_Emitente")->SetHeight(bottom + 3);
}

void TfrlDANFeRLSimplificado::FillGeneralData()
{
    const nfe::TNFe& nfe = Document();
    RLNFe.Get<report::Label>("rllTipoEmissao").SetCaption(SimplifiedEmissionKind(nfe));
    RLNFe.Get<report::Label>("rllEntradaSaida").SetCaption(nfe::EncodeTipoNFe(nfe.Ide.tpNF));
    RLNFe.Get<report::Label>("lblNumero").SetCaption(SimplifiedNumberLine(nfe));
    // An unset emission date (0) prints "Emissão: " with nothing after it.
    const std::string emission =
        nfe.Ide.dEmi == 0 ? std::string() : framework::FormatDisplayDateTime("DD/MM/YYYY hh:nn:ss", nfe.Ide.dEmi);
    RLNFe.Get<report::Label>("rllEmissao").SetCaption("Emissão: " + emission);
}

void TfrlDANFeRLSimplificado::FillRecipient()
{
    auto& status = RLNFe.Get<report::Memo>("rllMsgTipoEmissao");
    const std::string line = SimplifiedStatusLine(Document(), Settings());
    status.SetText(line);
    status.SetVisible(!line.empty());
    status.FitHeight();
    auto& memo = RLNFe.Get<report::Memo>("rlmDestinatario");
    memo.SetLines(SimplifiedRecipientLines(Document()));
    // With no status line the recipient text takes its place at top 14; otherwise it starts 1 unit
    // below the status line.
    memo.SetTop(line.empty() ? status.Top() : status.Bottom() + 1);
    memo.FitHeight();
    RLNFe.FindBand("rlb04_Destinatario")->SetHeight(memo.Bottom() + 3);
}

void TfrlDANFeRLSimplificado::FillItem()
{
    // currentItem_ was set by OnDataRecord just before this band prints.
    const nfe::TDetCollectionItem& item = Document().Det.ItemAt(currentItem_);
    const nfe::TProd& p = item.Prod;
    std::string description = p.xProd;
    // Additional product information follows the description after a blank line.
    if (!item.infAdProd.empty())
        description += "\r\n\r\nInfAd: " + item.infAdProd;
    const std::pair<const char*, std::string> firstLine[] = {
        {"rlmProdutoItem", framework::FormatDisplayNumber("000", currentItem_ + 1)},
        {"rlmProdutoCodigo", Owner().SelectProductCode(p.cEAN, p.cProd)},
        {"rlmProdutoDescricao", description},
    };
    // The second line starts at the bottom of the tallest first-line memo, so a long description
    // pushes quantities and values down.
    double bottom = 0;
    for (const auto& [name, text] : firstLine) {
        auto& memo = RLNFe.Get<report::Memo>(name);
        memo.SetText(text);
        memo.FitHeight();
        bottom = std::max(bottom, memo.Bottom());
    }
    const std::pair<const char*, std::string> secondLine[] = {
        {"rlmProdutoQTDE", Owner().FormatQuantity(true, p.qCom.ToDouble())},
        {"rlmProdutoUnidade", p.uCom},
        {"rlmProdutoValor", Owner().FormatUnitPrice(p.vUnCom)},
        {"rlmProdutoTotal", Amount(p.vProd, "###,###,###,##0.00")},
    };
    for (const auto& [name, text] : secondLine) {
        auto& memo = RLNFe.Get<report::Memo>(name);
        memo.SetText(text);
        memo.SetTop(bottom);
        memo.FitHeight();
    }
    // The band height follows the item-value memo's bottom plus 2.
    RLNFe.FindBand("rlb05b_Desc_Itens")->SetHeight(RLNFe.Get<report::Memo>("rlmProdutoTotal").Bottom() + 2);
}

void TfrlDANFeRLSimplificado::FillTotals()
{
    const nfe::TNFe& nfe = Document();
    auto& captions = RLNFe.Get<report::Memo>("rlmPagDesc");
    captions.SetLines({"Qtde Total de Itens", "Valor Total"});
    captions.FitHeight();
    auto& values = RLNFe.Get<report::Memo>("rlmPagValor");
    // The item count and the note's total value, right-aligned beside their captions.
    values.SetLines({std::to_string(nfe.Det.Count()), Amount(nfe.Total.ICMSTot.vNF, "###,###,###,##0.00")});
    values.FitHeight();
    RLNFe.FindBand("rlb06a_Totais")->SetHeight(values.Bottom() + 2);

    auto& tributes = RLNFe.Get<report::Memo>("rllTributos");
    // The tributes line is built from the approximate tax total and the note's total value.
    tributes.SetText(TributesLine(nfe.Total.ICMSTot.vTotTrib, nfe.Total.ICMSTot.vNF));
    tributes.FitHeight();
    RLNFe.FindBand("rlb06b_Tributos")->SetHeight(tributes.Bottom() + 2);
}

// The factory for this layout, in the form that PrintReport and SaveReportPdf take.
std::unique_ptr<TfrlDANFeRL> CreateSimplificadoForm(const TOrqaNFeDANFeRL& owner)
{
    return std::make_unique<TfrlDANFeRLSimplificado>(owner);
}

}  // namespace nfe_print
