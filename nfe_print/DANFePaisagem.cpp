#include "nfe_print/DANFePaisagem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/Util.h"
#include "nfe/NFeModel.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/RetratoBlocks.h"

namespace nfe_print {

using report::Alignment;
using namespace retrato;

namespace {

// The blocks' width on page 1: the printable width but the stub's room.
double BlockWidth(double pageWidthMm, double leftMarginMm, double rightMarginMm)
{
    return report::MmToUnits(pageWidthMm - leftMarginMm - rightMarginMm) - TfrlDANFeRLPaisagem::kStubWidth -
           TfrlDANFeRLPaisagem::kDividerWidth;
}

constexpr double kA4LongSideMm = 297;
constexpr double kSideTitleWidth = 22;  // a block's title turned at its left

// The first row of the tax box on the landscape page, whose blocks are
// designed 998 units wide: four ICMS boxes 152 wide from 30 to the
// tributes' box at 638, or 190 wide up to the products' box at 790 without
// it. Its units map onto the room right of the turned title.
TaxRowShape LandscapeTaxRow(double blockWidth)
{
    return {.start = 30,
            .tributes = 638,
            .products = 790,
            .withTributes = 152,
            .withoutTributes = 190,
            .blockWidth = 998,
            .printScale = (blockWidth - kSideTitleWidth) / kWidth};
}

RetratoShape LandscapeShape(const TOrqaNFeDANFeRL& owner)
{
    const double width = BlockWidth(kA4LongSideMm, owner.MargemEsquerda * 10, owner.MargemDireita * 10);
    return {
        .stubBand = false,
        .layoutLimits = 2,
        .landscapeItems = true,
        .instalmentsPerRow = 5,
        .instalmentSlots = 15,
        .instalmentRowStep = 12,
        .instalmentBandMargin = kTitleHeight + 1,  // 1 once the title turns aside
        .addressTakesLogoRoom = false,
        .placesInNotes = true,
        .widening = width / kWidth,
        .taxRow = LandscapeTaxRow(width),
    };
}

// The captions the landscape tax box prints in full.
constexpr std::pair<const char*, const char*> kLongCaptions[] = {
    {"caprllBaseICMSST", "BASE CÁLC. ICMS SUBSTITUIÇÃO"},
    {"caprllValorICMSST", "VALOR DO ICMS SUBSTITUIÇÃO"},
    {"caprllTotalTributos", "VALOR APROXIMADO DOS TRIBUTOS"},
};

constexpr double kStubNumberHeight = 110;  // the NF-e number box at the stub's top
constexpr double kStubDateHeight = 150;    // the date of receipt at its foot
constexpr double kReservedWidth = 240;     // "RESERVADO AO FISCO"
constexpr double kContinuationFontSize = 6;  // the continuation's 204 characters a line

// The blocks whose title turns to read upwards at their left, with the
// turned text.
struct SideTitle {
    const char* band;
    const char* text;
};
constexpr SideTitle kSideTitles[] = {
    {"rlbDestinatario", "DESTINATÁRIO\n/ REMETENTE"},
    {"rlbFaturaReal", "FATURA"},
    {"rlbFatura", "DUPLICATA"},
    {"rlbImposto", "CÁLCULO\nDO IMPOSTO"},
    {"rlbTransp", "TRANSPORTADOR\nVOL. TRANSP."},
    {"rlbISSQN", "ISSQN"},
    {"rlbDadosAdicionais", "DADOS ADICIONAIS"},
};
constexpr int kShortInstalmentTitleBelow = 6;  // fewer instalments: "DUPL"

// The stub and divider panels, hidden from page 2 on.
constexpr const char* kStubElements[] = {
    "pnlCanhoto", "pnlDivisao",
};

// An element stretched sideways by `factor` and moved `offset` units right:
// its left and width, but a vertical line keeps its thickness.
void StretchSideways(report::Element& e, double offset, double factor)
{
    auto* line = dynamic_cast<report::Line*>(&e);
    if (line && line->GetOrientation() == report::Line::Orientation::Vertical) {
        const double middle = e.Left() + e.Width() / 2;
        e.SetLeft(offset + middle * factor - e.Width() / 2);
        return;
    }
    e.SetLeft(offset + e.Left() * factor);
    e.SetWidth(e.Width() * factor);
}

// Every block grows sideways by `factor`.
void Widen(report::Report& report, double factor)
{
    report.ForEachElement([factor](report::Element& e) { StretchSideways(e, 0, factor); });
}

// The title line of a block (see AddBlockTitle).
report::Label* BlockTitle(const report::Band& band)
{
    for (const auto& element : band.Elements())
        if (element->Tag() == kTitleTag)
            return static_cast<report::Label*>(element.get());
    return nullptr;
}

// The band's title turned at its left, in a frame of its own beside the
// boxes: the boxes move up into the title's line and narrow to the room
// right of it; the title stands 1 unit under the top of the band's frame
// and 3 units shorter.
void TurnTitle(report::Band& band, const char* text, double width)
{
    report::Label* title = BlockTitle(band);
    const double scale = (width - kSideTitleWidth) / width;
    double frameTop = band.Height();
    double frameBottom = 0;
    for (const auto& element : band.Elements()) {
        report::Element& e = *element;
        if (&e == title)
            continue;
        e.SetTop(e.Top() - kTitleHeight);
        StretchSideways(e, kSideTitleWidth, scale);
        if (dynamic_cast<report::Frame*>(&e)) {
            frameTop = std::min(frameTop, e.Top());
            frameBottom = std::max(frameBottom, e.Bottom());
        }
    }
    band.SetHeight(band.Height() - kTitleHeight);
    // The title's frame and the title follow the band when it grows.
    auto& titleFrame = band.Add<report::Frame>(title->Name() + "Moldura");
    titleFrame.SetBounds(0, frameTop, kSideTitleWidth, frameBottom - frameTop);
    titleFrame.SetStretchWithBand(true);
    title->SetStretchWithBand(true);
    const int lines = static_cast<int>(std::count(text, text + std::strlen(text), '\n')) + 1;
    if (lines > 1)
        title->SetFontSize(6);
    const double thickness = report::MeasureFont(title->Font()).lineHeight * lines;
    title->SetAngle(90);
    title->SetAlignment(Alignment::Center);
    title->SetBounds((kSideTitleWidth - thickness) / 2, frameTop + 1, thickness, frameBottom - frameTop - 3);
    report::SetFittedCaption(*title, text, 4);
}

report::Label& AddRotated(report::Container& panel, const char* name, double left, double top, double height,
                          const report::Font& font, Alignment alignment, const char* text = "")
{
    auto& label = panel.Add<report::Label>(name);
    label.SetFont(font);
    label.SetAngle(90);
    label.SetAlignment(alignment);
    label.SetBounds(left, top, report::MeasureFont(font).lineHeight, height);
    label.SetCaption(text);
    return label;
}

// "Nº 000.000.123" and "SÉRIE 1".
std::string LandscapeNumberText(int nNF) { return "Nº " + framework::FormatDisplayNumber("000,000,000", nNF); }
std::string LandscapeSeriesText(int serie) { return "SÉRIE " + std::to_string(serie); }

}  // namespace

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem(const TOrqaNFeDANFeRL& owner)
    : TfrlDANFeRLRetrato(owner, LandscapeShape(owner))
{
    RLNFe.SetTitle("Danfe Paisagem");
    RLNFe.Page().SetPaper(report::PaperSize::A4, report::Orientation::Landscape);
    report::SetRotatedLabelsHighResolution(true);
    for (const auto& [name, caption] : kLongCaptions)
        RLNFe.Get<report::Label>(name).SetCaption(caption);
    BuildStub();
    // The stub prints on page 1 only: once its foot is placed the blocks
    // take the stub's room.
    RLNFe.FindBand("rlbDadosAdicionais")->AfterPrint = [this](report::Band&) { FreeStubRoom(); };
}

double TfrlDANFeRLPaisagem::PrintableWidth() const
{
    const report::PageSetup& page = RLNFe.Page();
    return report::MmToUnits(page.WidthMm() - page.margins.left - page.margins.right);
}

// The stub, turned to read upwards: the NF-e number box at the top, then
// "RECEBEMOS DE ..." with the summary, the receiver's identification and the
// date of receipt at the foot.
void TfrlDANFeRLPaisagem::BuildStub()
{
    auto& stub = RLNFe.PageElements().Add<report::Panel>("pnlCanhoto");
    stub.Add<report::Frame>("rliCanhoto");
    const report::Font number = TimesFont(9, true);
    AddRotated(stub, "rllNFe", 4, 0, kStubNumberHeight, TimesFont(12, true), Alignment::Center, "NF-e");
    AddRotated(stub, "rllNumNF0", 22, 0, kStubNumberHeight, number, Alignment::Center);
    AddRotated(stub, "rllSERIE0", 38, 0, kStubNumberHeight, number, Alignment::Center);
    AddLine(stub, "rliCanhoto3", 0, kStubNumberHeight, kStubWidth, false);
    AddRotated(stub, "rllRecebemosDe", 3, kStubNumberHeight, 0, TimesFont(6), Alignment::Left,
               "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO");
    AddRotated(stub, "rllResumo", 13, kStubNumberHeight, 0, TimesFont(6.5, true), Alignment::Left);
    AddLine(stub, "rliCanhoto1", 25, kStubNumberHeight, 0, true);
    AddLine(stub, "rliCanhoto2", 25, 0, kStubWidth - 25, false);
    AddRotated(stub, "rllDataRecebimento", 28, 0, kStubDateHeight, TimesFont(5.5), Alignment::Left,
               "DATA DE RECEBIMENTO");
    AddRotated(stub, "rllIdentificacao", 28, kStubNumberHeight, 0, TimesFont(5.5), Alignment::Left,
               "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR");

    auto& divider = RLNFe.PageElements().Add<report::Panel>("pnlDivisao");
    AddLine(divider, "rliDivisao", kDividerWidth / 2, 0, 0, true).SetStyle(report::PenStyle::Dash);
}

void TfrlDANFeRLPaisagem::Arrange(RetratoContext& c)
{
    const TDANFeFormSettings& s = c.settings;
    const double room = kStubWidth + kDividerWidth;
    const report::PageSetup& setup = RLNFe.Page();
    const double width = BlockWidth(setup.WidthMm(), setup.margins.left, setup.margins.right);
    Widen(RLNFe, width / kWidth);
    const bool fewInstalments = c.nfe.Cobr.Dup.Count() < kShortInstalmentTitleBelow;
    for (const SideTitle& side : kSideTitles)
        TurnTitle(*RLNFe.FindBand(side.band),
                  fewInstalments && std::string_view(side.band) == "rlbFatura" ? "DUPL" : side.text, width);
    const bool left = s.PosCanhoto != TPosRecibo::prRodape;
    RLNFe.SetBandIndent(left ? room : 0, left ? 0 : room);

    // Additional data: 142 characters a line beside a narrower reserved box;
    // the continuation's 204 in a smaller font.
    const double reserved = width - kReservedWidth;
    RLNFe.FindElement("rliDadosAdicionais1")->SetLeft(reserved - 0.5);
    RLNFe.FindElement("rllReservadoFisco")->SetLeft(reserved + 3);
    // The frame holds the footer's lines whole at the memo's size, however
    // much smaller a full line prints (the footer block fits them once
    // they are known).
    auto& notes = RLNFe.Get<report::Memo>("rlmDadosAdicionais");
    notes.SetWidth(reserved - 3 - notes.Left());
    notes.SetHeight(std::max(notes.Height(), MaxAdditionalDataLines * notes.LineHeight()));
    const double frameBottom = notes.Bottom() + 2;
    for (const char* frame : {"rliDadosAdicionais", "rliDadosAdicionais1"}) {
        report::Element* e = RLNFe.FindElement(frame);
        e->SetHeight(frameBottom - e->Top());
    }
    report::Label* notesTitle = BlockTitle(*RLNFe.FindBand("rlbDadosAdicionais"));
    RLNFe.FindElement(notesTitle->Name() + "Moldura")->SetHeight(frameBottom);
    notesTitle->SetHeight(frameBottom - 3);
    for (const char* line : {"rllUsuario", "rllSistema"})
        RLNFe.FindElement(line)->SetTop(frameBottom + 2);
    RLNFe.FindBand("rlbDadosAdicionais")->SetHeight(frameBottom + 12);
    RLNFe.FindElement("rllHomologacao")->SetBounds(reserved + 6, RLNFe.FindElement("rllHomologacao")->Top(),
                                                   kReservedWidth - 12,
                                                   RLNFe.FindElement("rllHomologacao")->Height());
    auto& more = RLNFe.Get<report::Memo>("rlmContinuacaoDadosAdicionais");
    more.SetFontSize(std::min(more.Font().size, kContinuationFontSize));
    SizeContinuation(*RLNFe.FindBand("rlbContinuacaoInformacoesComplementares"));

    // The item titles rewrap in their wider boxes: centred again.
    const report::Element& itemTitles = *RLNFe.FindElement("rliCabecalhoItens");
    for (const char* name : {"rlmCodProd", "rlmDescricaoProduto"}) {
        auto& memo = RLNFe.Get<report::Memo>(name);
        memo.FitHeight();
        memo.SetTop(itemTitles.Top() + (itemTitles.Height() - memo.Height()) / 2);
    }

    // The key takes the wider key box.
    auto& key = RLNFe.Get<report::Label>("rllChave");
    key.SetFontSize(9);
    while (key.TextWidth() > key.Width() - 10 && key.Font().size > 6)
        key.SetFontSize(key.Font().size - 0.5);

    // The national address and the authorities' sites share the second
    // consultation line; there is no third.
    report::SetFittedCaption(RLNFe.Get<report::Label>("rllDadosVariaveis1b"),
                             std::string(kConsultationLines[1]) + " ou no site da Sefaz autorizadora");
    RLNFe.FindElement("rllDadosVariaveis1c")->SetVisible(false);

    RLNFe.Get<report::Label>("rllNumNF1").SetCaption(LandscapeNumberText(c.nfe.Ide.nNF));
    RLNFe.Get<report::Label>("rllSERIE1").SetCaption(LandscapeSeriesText(c.nfe.Ide.serie));

    // The watermark stands in the middle of the blocks.
    report::Element& watermark = *RLNFe.PageElements().Find("rliMarcaDagua1");
    watermark.SetLeft(static_cast<int>(RLNFe.BandIndentLeft() + static_cast<int>(width / 2) -
                                       static_cast<int>(watermark.Width() / 2)));
}

void TfrlDANFeRLPaisagem::FillOwnParts(RetratoContext& c)
{
    const bool left = c.settings.PosCanhoto != TPosRecibo::prRodape;
    stubLeft_ = left ? 0 : PrintableWidth() - kStubWidth;
    FillStub(c);
}

void TfrlDANFeRLPaisagem::FillStub(RetratoContext& c)
{
    const TDANFeFormSettings& s = c.settings;
    const double height = report::MmToUnits(RLNFe.Page().HeightMm() - RLNFe.Page().margins.top -
                                            RLNFe.Page().margins.bottom);
    auto& stub = *static_cast<report::Panel*>(RLNFe.PageElements().Find("pnlCanhoto"));
    stub.SetBounds(stubLeft_, 0, kStubWidth, height);
    stub.Find("rliCanhoto")->SetBounds(0, 0, kStubWidth, height);
    const double run = height - kStubNumberHeight;
    const double dateTop = height - kStubDateHeight;

    auto& from = *static_cast<report::Label*>(stub.Find("rllRecebemosDe"));
    from.SetHeight(run - 4);
    report::SetFittedCaption(from, StubFirstLine(from.Caption(), c.nfe.Emit.xNome, FitsOn(from, 4)), 4);
    auto& summary = *static_cast<report::Label*>(stub.Find("rllResumo"));
    summary.SetHeight(run - 4);
    summary.SetVisible(s.ExibirResumoCanhoto);
    // A summary of the user's own too long for the stub continues in the
    // additional data.
    if (s.ExibirResumoCanhoto)
        ContinueInNotes(c, "", report::SetFittedCaption(summary, StubSummary(c.nfe, s, FitsOn(summary, 4)), 4));
    // The receiver's line stands right of the summary (or of the first line).
    const double line = s.ExibirResumoCanhoto ? 25 : 15;
    auto* vertical = stub.Find("rliCanhoto1");
    vertical->SetLeft(line - 0.5);
    vertical->SetHeight(run);
    auto* across = stub.Find("rliCanhoto2");
    across->SetBounds(line, dateTop - 0.5, kStubWidth - line, 1);
    auto* date = stub.Find("rllDataRecebimento");
    date->SetBounds(line + 3, dateTop + 4, date->Width(), kStubDateHeight - 8);
    auto* who = stub.Find("rllIdentificacao");
    who->SetBounds(line + 3, kStubNumberHeight + 4, who->Width(), dateTop - kStubNumberHeight - 8);
    static_cast<report::Label*>(stub.Find("rllNumNF0"))->SetCaption(LandscapeNumberText(c.nfe.Ide.nNF));
    static_cast<report::Label*>(stub.Find("rllSERIE0"))->SetCaption(LandscapeSeriesText(c.nfe.Ide.serie));
    if (s.FormularioContinuo)
        for (const char* name : {"rllRecebemosDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao", "rllNFe",
                                 "rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3"})
            stub.Find(name)->SetVisible(false);

    auto& divider = *static_cast<report::Panel*>(RLNFe.PageElements().Find("pnlDivisao"));
    const bool left = s.PosCanhoto != TPosRecibo::prRodape;
    divider.SetBounds(left ? kStubWidth : stubLeft_ - kDividerWidth, 0, kDividerWidth, height);
    divider.Find("rliDivisao")->SetHeight(height);
    divider.Find("rliDivisao")->SetVisible(!s.FormularioContinuo);
}

void TfrlDANFeRLPaisagem::FreeStubRoom()
{
    if (RLNFe.BandIndentLeft() == 0 && RLNFe.BandIndentRight() == 0)
        return;
    for (const char* name : kStubElements)
        RLNFe.PageElements().Find(name)->SetVisible(false);
    const double page = PrintableWidth();
    Widen(RLNFe, page / (page - kStubWidth - kDividerWidth));
    RLNFe.SetBandIndent(0, 0);
    report::Element& watermark = *RLNFe.PageElements().Find("rliMarcaDagua1");
    watermark.SetLeft(static_cast<int>(page / 2 - watermark.Width() / 2));
}

std::unique_ptr<TfrlDANFeRL> CreatePaisagemForm(const TOrqaNFeDANFeRL& owner)
{
    return std::make_unique<TfrlDANFeRLPaisagem>(owner);
}

}  // namespace nfe_print
