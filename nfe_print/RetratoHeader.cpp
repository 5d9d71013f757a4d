// The top of the portrait DANFE: the receipt stub with its divider, and the
// issuer band (issuer box, DANFE box, key box and the two rows under them).
#include <QColor>

#include "framework/codes/DocumentNumberFormats.h"
#include "nfe/NFeConversions.h"
#include "nfe_print/DANFeRetrato.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/RetratoBlocks.h"
#include "report/Code128.h"
#include "report/TextFit.h"
#include "rtl/Files.h"

namespace nfe_print {

using report::Alignment;
using report::BoxValue;
using namespace retrato;

namespace {

// ---- receipt stub -----------------------------------------------------------

constexpr double kStubHeight = 50;
constexpr double kStubNumberLeft = 610;  // the NF-e number box at the stub's right
// Height of the band holding the dashed cut line, which is drawn at its middle.
constexpr double kDividerHeight = 12;

// Elements of the stub shown on page 1 only.
constexpr const char* kStubFirstPageOnly[] = {
    "rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3", "rllDataRecebimento",
    "rllIdentificacao", "rllNFe", "rllNumNF0", "rllRecebemosDe", "rllSERIE0",
};

// Builds the receipt stub and its cut line as two page-header bands and fills them per document in
// Fill. The bands' BeforePrint hooks then reshape them page by page, reading the flags Fill
// stores.
class StubBlock : public RetratoBlock {
public:
    explicit StubBlock(report::Report& report)
        : stub_(report.AddBand(report::BandKind::PageHeader, "rlbReciboHeader", kStubHeight)),
          divider_(report.AddBand(report::BandKind::PageHeader, "rlbDivisaoRecibo", kDividerHeight))
    {
        // The stub's frame leaves 2 units under it inside the 50-high band.
        stub_.Add<report::Frame>("rliCanhoto").SetBounds(0, 0, kWidth, kStubHeight - 2);
        // This vertical line at kStubNumberLeft runs the full frame height and closes off the
        // number box on the right.
        AddLine(stub_, "rliCanhoto3", kStubNumberLeft, 0, kStubHeight - 2, true);
        // The %s in this caption is a pattern. Fill keeps the original in pattern_ and puts the
        // issuer's name in its place.
        AddText(stub_, "rllRecebemosDe", 4, 3, kStubNumberLeft - 8, TimesFont(6), 1, Alignment::Left,
                             "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO");
        AddText(stub_, "rllResumo", 4, 13, kStubNumberLeft - 8, TimesFont(6.5, true), 0);
        // The line under the summary and the divider between date and signature start at 25. Fill
        // moves both when the summary is off.
        AddLine(stub_, "rliCanhoto1", 0, 25, kStubNumberLeft, false);
        AddLine(stub_, "rliCanhoto2", 150, 25, kStubHeight - 2 - 25, true);
        AddText(stub_, "rllDataRecebimento", 4, 28, 140, TimesFont(5.5), kCaptionTag, Alignment::Left,
                "DATA DE RECEBIMENTO");
        AddText(stub_, "rllIdentificacao", 154, 28, 450, TimesFont(5.5), kCaptionTag, Alignment::Left,
                "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR");
        const double boxWidth = kWidth - kStubNumberLeft;
        AddText(stub_, "rllNFe", kStubNumberLeft, 3, boxWidth, TimesFont(12, true), 0, Alignment::Center, "NF-e");
        AddText(stub_, "rllNumNF0", kStubNumberLeft, 19, boxWidth, TimesFont(9, true), 0, Alignment::Center);
        AddText(stub_, "rllSERIE0", kStubNumberLeft, 31, boxWidth, TimesFont(9, true), 0, Alignment::Center);

        // The cut line is drawn halfway down its band, 6 units from the top.
        auto& dash = AddLine(divider_, "rliDivisao", 0, kDividerHeight / 2, kWidth, false);
        dash.SetStyle(report::PenStyle::Dash);

        // ShowForPage runs before the stub prints on each page. The divider prints only on page 1,
        // or on a page numbered 0, because printIt is false for any later page.
        stub_.BeforePrint = [this](report::Band& band, bool&) { ShowForPage(band.Owner().PageNumber()); };
        divider_.BeforePrint = [this](report::Band& band, bool& printIt) {
            printIt = band.Owner().PageNumber() <= 1;
        };
    }

    void Fill(RetratoContext& c) override
    {
        const nfe::TNFe& nfe = c.nfe;
        auto& from = *static_cast<report::Label*>(stub_.Find("rllRecebemosDe"));
        // The pattern is taken only on the first Fill. SetFittedCaption then replaces the caption,
        // so a later Fill would find the name already in place of %s.
        if (pattern_.empty())
            pattern_ = from.Caption();
        // StubFirstLine receives how much fits on the label at kSmallestCaptionSize, and its
        // result is fitted to the label down to that size.
        report::SetFittedCaption(from, StubFirstLine(pattern_, nfe.Emit.xNome, FitsOn(from, report::kSmallestCaptionSize)),
                                 report::kSmallestCaptionSize);

        auto& summary = *static_cast<report::Label*>(stub_.Find("rllResumo"));
        // With the summary, the lower row starts at 25; without it, at 15, so the date and
        // signature boxes grow. At 15 the divider runs from 15 to 48, 33 high, and the captions
        // sit at 18.
        const double lineTop = c.settings.ExibirResumoCanhoto ? 25 : 15;
        summary.SetVisible(c.settings.ExibirResumoCanhoto);
        // A summary of the user's own too long for its line continues in
        // the additional data.
        if (c.settings.ExibirResumoCanhoto)
            ContinueInNotes(c, "",
                            report::SetFittedCaption(
                                summary, StubSummary(nfe, c.settings, FitsOn(summary, report::kSmallestCaptionSize)),
                                report::kSmallestCaptionSize));
        stub_.Find("rliCanhoto1")->SetTop(lineTop - 0.5);
        auto* divider = stub_.Find("rliCanhoto2");
        divider->SetTop(lineTop);
        divider->SetHeight(kStubHeight - 2 - lineTop);
        stub_.Find("rllDataRecebimento")->SetTop(lineTop + 3);
        stub_.Find("rllIdentificacao")->SetTop(lineTop + 3);

        static_cast<report::Label*>(stub_.Find("rllNumNF0"))->SetCaption(DocumentNumberText(nfe.Ide.nNF));
        static_cast<report::Label*>(stub_.Find("rllSERIE0"))->SetCaption(SeriesText(nfe.Ide.serie));

        if (c.settings.PosCanhoto == TPosRecibo::prRodape) {
            // Divider first, then the stub, under the additional data.
            report::Band* footer = c.report.FindBand("rlbDadosAdicionais");
            stub_.SetKind(report::BandKind::PageFooter);
            divider_.SetKind(report::BandKind::PageFooter);
            // Without the additional-data band, the kinds still change but the order stays as
            // added: stub first, then divider.
            if (footer) {
                c.report.MoveBandAfter(divider_, *footer);
                c.report.MoveBandAfter(stub_, divider_);
            }
        }
        // On a pre-printed continuous form only the number and series print
        // (see ShowForPage).
        continuousForm_ = c.settings.FormularioContinuo;
        // On a continuous form the dashed cut line is not drawn.
        divider_.Find("rliDivisao")->SetVisible(!continuousForm_);
        // Stored for ShowForPage, which runs later, at print time, and resets the summary label's
        // visibility per page.
        summaryVisible_ = summary.Visible();
    }

private:
    // The stub's frames and texts print on page 1 only; later pages keep
    // only the summary line, and the band shrinks to it (or to nothing).
    void ShowForPage(int page)
    {
        // Page 0 counts as the first page, like page 1.
        const bool first = page <= 1;
        for (const char* name : kStubFirstPageOnly)
            stub_.Find(name)->SetVisible(first && !(continuousForm_ && IsPrePrinted(name)));
        // Page 1 keeps the full 50 units. Later pages shrink the band to 25 when a summary shows,
        // or to 0 so it takes no room.
        stub_.SetHeight(first ? kStubHeight : (summaryVisible_ ? 25 : 0));
        // On a continuous form the summary never prints, on any page.
        stub_.Find("rllResumo")->SetVisible(summaryVisible_ && !continuousForm_);
    }
    // True for every name in kStubFirstPageOnly except the number and series labels.
    static bool IsPrePrinted(std::string_view name) { return name != "rllNumNF0" && name != "rllSERIE0"; }

    report::Band& stub_;
    report::Band& divider_;
    // The receipt caption as designed, with its %s, captured on the first Fill.
    std::string pattern_;
    bool summaryVisible_ = false;
    bool continuousForm_ = false;
};

// ---- issuer, DANFE box and key box ------------------------------------------

constexpr double kTopHeight = 130;  // issuer, DANFE and key boxes
// The top boxes divide the width as follows: issuer from 0 to 300, DANFE box from 300 to 430 (130
// wide), and key box from 430 to kWidth.
constexpr double kDanfeLeft = 300;
constexpr double kKeyLeft = 430;
constexpr double kKeyWidth = kWidth - kKeyLeft;
constexpr int kNameLines = 3;  // the issuer's name at most, at its size

// The two rows under the top boxes.
constexpr report::Box kLowerRows[] = {
    {"rllNatOperacao", "NATUREZA DE OPERAÇÃO", 0, kKeyLeft, 0},
    {"rllDadosVariaveis3", "PROTOCOLO DE AUTORIZAÇÃO DE USO", kKeyLeft, kKeyWidth, 0, 1, BoxValue::Line, Alignment::Center, "rllDadosVariaveis3_Descricao"},
    {"rllInscricaoEstadual", "INSCRIÇÃO ESTADUAL", 0, 247, 1},
    {"rllInscrEstSubst", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", 247, 247, 1},
    {"rllCNPJ", "CNPJ", 494, kWidth - 494, 1},
};
// Which value goes in which of them; the protocol's box follows the key
// box (FillKeyBox).
constexpr report::Fill<nfe::TNFe> kLowerRowsFill[] = {
    {"rllInscricaoEstadual", [](const nfe::TNFe& n) { return n.Emit.IE; }},
    {"rllInscrEstSubst", [](const nfe::TNFe& n) { return n.Emit.IEST; }},
    {"rllCNPJ", [](const nfe::TNFe& n) { return framework::FormatCnpjOrCpf(n.Emit.CNPJCPF); }},
    {"rllNatOperacao", [](const nfe::TNFe& n) { return n.Ide.natOp; }},
};

// What a pre-printed continuous form already carries.
constexpr const char* kPrePrinted[] = {
    "rliTipoEntrada", "rliDANFE", "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada", "rllTipoSaida",
    "rllEmitente", "rliLogo", "rlmEmitente", "rlmEndereco", "rliEmitente", "rllChaveAcesso",
    "rliChave", "rliChave2", "rliChave3",
};

// Builds the issuer band as one page header: the three top boxes side by side, then two rows of
// boxes under them. Fill writes the document into it.
class IssuerBlock : public RetratoBlock {
public:
    // The band starts 0 high and ends as kTopHeight plus the grid height of the two rows plus 2.
    // rowHeight sets the height of each lower row.
    IssuerBlock(report::Report& report, double rowHeight, const RetratoShape& shape)
        : band_(report.AddBand(report::BandKind::PageHeader, "rlbEmitente", 0)),
          addressTakesLogoRoom_(shape.addressTakesLogoRoom)
    {
        BuildIssuerBox();
        BuildDanfeBox();
        BuildKeyBox();
        // The grid starts at kTopHeight, right under the top boxes, with two rows.
        report::BoxGrid grid = BlockGrid("rliNatOpe", kTopHeight, 2, rowHeight);
        report::BuildBoxes(band_, grid, kLowerRows);
        band_.SetHeight(kTopHeight + report::GridHeight(grid) + 2);
    }

    void Fill(RetratoContext& c) override
    {
        FillIssuer(c);
        FillIdentification(c);
        FillKeyBox(c);
        // This runs after every fill, so on a continuous form the pre-printed elements are hidden
        // whatever the fills set.
        if (c.settings.FormularioContinuo)
            for (const char* name : kPrePrinted)
                band_.Find(name)->SetVisible(false);
    }

private:
    // The name must exist in the band and be of type T, since Find's result is cast and
    // dereferenced directly.
    template <class T>
    T& Get(const char* name) const
    {
        return *static_cast<T*>(band_.Find(name));
    }

    void BuildIssuerBox()
    {
        band_.Add<report::Frame>("rliEmitente").SetBounds(0, 0, kDanfeLeft, kTopHeight);
        AddText(band_, "rllEmitente", 0, 3, kDanfeLeft, TimesFont(5.5), kCaptionTag, Alignment::Center,
                "IDENTIFICAÇÃO DO EMITENTE");
        auto& name = band_.Add<report::Memo>("rlmEmitente");
        name.SetFont(TimesFont(8, true));
        name.SetTag(4);
        name.SetAlignment(Alignment::Center);
        // The name memo is one line high here; FillIssuer sets its font size and height from the
        // settings.
        name.SetBounds(6, 14, kDanfeLeft - 12, 12);
        auto& logo = band_.Add<report::Image>("rliLogo");
        // The logo sits on the left and the address to its right. The address runs from 94 to
        // kDanfeLeft - 6 (200 wide) and is 81 high (kTopHeight - 15 - 34). FillIssuer moves both
        // under the name.
        logo.SetBounds(6, 34, 84, 78);
        logo.SetScaled(true);
        logo.SetCenter(true);
        auto& address = band_.Add<report::Memo>("rlmEndereco");
        address.SetFont(TimesFont(7));
        address.SetAlignment(Alignment::Center);
        address.SetBounds(94, 34, kDanfeLeft - 100, kTopHeight - 15 - 34);
    }

    void BuildDanfeBox()
    {
        // The DANFE box is kKeyLeft - kDanfeLeft = 130 wide.
        const double w = kKeyLeft - kDanfeLeft;
        band_.Add<report::Frame>("rliDANFE").SetBounds(kDanfeLeft, 0, w, kTopHeight);
        AddText(band_, "rllDANFE", kDanfeLeft, 4, w, TimesFont(14, true), 0, Alignment::Center, "DANFE");
        AddText(band_, "rllDocumento1", kDanfeLeft, 24, w, TimesFont(6.5), 0, Alignment::Center,
                "DOCUMENTO AUXILIAR DA");
        AddText(band_, "rllDocumento2", kDanfeLeft, 33, w, TimesFont(6.5), 0, Alignment::Center,
                "NOTA FISCAL ELETRÔNICA");
        AddText(band_, "rllTipoEntrada", kDanfeLeft + 10, 49, 70, TimesFont(6.5), 0, Alignment::Left, "0 - ENTRADA");
        AddText(band_, "rllTipoSaida", kDanfeLeft + 10, 59, 70, TimesFont(6.5), 0, Alignment::Left, "1 - SAÍDA");
        // Small frame holding the entry or exit code written in FillIdentification.
        band_.Add<report::Frame>("rliTipoEntrada").SetBounds(kDanfeLeft + 88, 48, 24, 22);
        AddText(band_, "rllEntradaSaida", kDanfeLeft + 88, 50, 24, TimesFont(12, true), 0, Alignment::Center);
        AddText(band_, "rllNumNF1", kDanfeLeft, 78, w, TimesFont(10, true), 0, Alignment::Center);
        AddText(band_, "rllSERIE1", kDanfeLeft, 92, w, TimesFont(10, true), 0, Alignment::Center);
        // Shows the page number and count, for example "FL. 2/3" on page 2 of 3, one line high in
        // its font.
        auto& sheet = band_.Add<report::PageInfo>("rllFolha");
        sheet.SetFont(TimesFont(9, true));
        sheet.SetAlignment(Alignment::Center);
        sheet.SetBounds(kDanfeLeft, 108, w, report::MeasureFont(TimesFont(9, true)).lineHeight);
        sheet.SetFormatter([](int page, int count) {
            return "FL. " + std::to_string(page) + "/" + std::to_string(count);
        });
    }

    void BuildKeyBox()
    {
        band_.Add<report::Frame>("rliChave").SetBounds(kKeyLeft, 0, kKeyWidth, kTopHeight);
        // The key's barcode, inset 15 from each side of the key box.
        band_.Add<report::Barcode>("rlbCodigoBarras").SetBounds(kKeyLeft + 15, 6, kKeyWidth - 30, 36);
        // Status text placed over the barcode area, red and hidden until FillKeyBox shows it.
        auto& status = AddText(band_, "rllXmotivo", kKeyLeft, 16, kKeyWidth, TimesFont(12, true), 0,
                               Alignment::Center);
        status.SetFontColor(QColor(200, 0, 0));
        status.SetVisible(false);
        AddLine(band_, "rliChave2", kKeyLeft, 46, kKeyWidth, false);
        AddText(band_, "rllChaveAcesso", kKeyLeft + 4, 48, 200, TimesFont(5.5), kCaptionTag, Alignment::Left,
                "CHAVE DE ACESSO");
        AddText(band_, "rllChave", kKeyLeft + 4, 57, kKeyWidth - 8, TimesFont(9, true), 0, Alignment::Center);
        AddLine(band_, "rliChave3", kKeyLeft, 72, kKeyWidth, false);
        // Three consultation lines at 80, 94 and 108, the middle one bold, all hidden until
        // FillKeyBox shows them.
        const char* lines[] = {"rllDadosVariaveis1a", "rllDadosVariaveis1b", "rllDadosVariaveis1c"};
        for (int i = 0; i < 3; ++i) {
            auto& line = AddText(band_, lines[i], kKeyLeft, 80 + 14 * i, kKeyWidth, TimesFont(8, i == 1),
                                 kConsultationTag, Alignment::Center, kConsultationLines[static_cast<std::size_t>(i)]);
            line.SetVisible(false);
        }
        // The contingency barcode overlaps the consultation lines, so FillKeyBox hides them
        // whenever it shows.
        auto& second = band_.Add<report::Barcode>("rlbCodigoBarrasFS");
        second.SetBounds(kKeyLeft + 15, 78, kKeyWidth - 30, 40);
        second.SetVisible(false);
    }

    void FillIssuer(RetratoContext& c)
    {
        const nfe::TEmit& issuer = c.nfe.Emit;
        const TDANFeFormSettings& s = c.settings;
        PutBoxValues<nfe::TNFe>(c, band_, kLowerRowsFill, c.nfe);

        // The name takes at most three lines of its size, the address the
        // rest of the box; what does not fit continues in the additional
        // data, where they print.
        auto& name = Get<report::Memo>("rlmEmitente");
        // The name may take kNameLines lines at the configured size. SetFittedText returns what
        // does not fit, and FitHeight then shrinks the memo to the text.
        name.SetFontSize(s.Fonte.TamanhoFonte_RazaoSocial);
        name.SetHeight(kNameLines * name.LineHeight());
        const std::string nameRest = report::SetFittedText(name, c.owner.SelectIssuerName(issuer.xNome, issuer.xFant));
        name.FitHeight();

        auto& logo = Get<report::Image>("rliLogo");
        auto& address = Get<report::Memo>("rlmEndereco");
        if (c.owner.TamanhoFonteEndereco > 0)
            address.SetFontSize(c.owner.TamanhoFonteEndereco);
        // Address and logo start 4 below the name, so a short name gives them more room. A name
        // ending at 26 puts them at 30, with the address 85 high (130 - 15 - 30) and the logo 94
        // high (130 - 6 - 30).
        const double top = name.Bottom() + 4;
        address.SetTop(top);
        address.SetHeight(kTopHeight - 15 - top);
        logo.SetTop(top);
        logo.SetHeight(kTopHeight - 6 - top);
        LoadLogo(s.Logo, logo);
        // When the shape allows it and no picture loaded, the address takes the name's full width
        // over the empty logo room.
        if (addressTakesLogoRoom_ && !logo.HasPicture()) {
            address.SetLeft(name.Left());
            address.SetWidth(name.Width());
        }
        std::string lines;
        for (const std::string& line : IssuerAddressLines(issuer, s))
            lines += (lines.empty() ? "" : "\r\n") + line;
        const std::string addressRest = report::SetFittedText(address, lines);
        // An expanded logo hides the name and address and covers the box from 2,14, 268 wide
        // (kDanfeLeft - 4 - 28) and 101 high. Whatever of the name or address did not fit is then
        // not continued, and the same holds on a continuous form.
        if (s.ExpandirLogoMarca && logo.HasPicture()) {
            name.SetVisible(false);
            address.SetVisible(false);
            logo.SetBounds(2, 14, kDanfeLeft - 4 - 28, 101);
            logo.SetStretch(true);
            logo.SetScaled(false);
        } else if (!s.FormularioContinuo) {
            const std::string caption = Get<report::Label>("rllEmitente").Caption();
            ContinueInNotes(c, caption, nameRest);
            ContinueInNotes(c, caption, addressRest);
        }
    }

    // A file name, or the picture's bytes; a logo that is neither leaves the
    // box empty.
    static void LoadLogo(const std::string& logo, report::Image& image)
    {
        // An empty setting leaves the image as it was.
        if (logo.empty())
            return;
        try {
            // A string naming an existing file loads from that file; any other string is taken as
            // the picture's bytes. A load that throws clears the picture.
            if (rtl::FileExists(logo))
                image.LoadFromFile(logo);
            else
                image.LoadFromBytes(logo);
        } catch (const std::exception&) {
            image.ClearPicture();
        }
    }

    void FillIdentification(RetratoContext& c)
    {
        const nfe::TNFe& nfe = c.nfe;
        Get<report::Label>("rllNumNF1").SetCaption(DocumentNumberText(nfe.Ide.nNF));
        Get<report::Label>("rllSERIE1").SetCaption(SeriesText(nfe.Ide.serie));
        Get<report::Label>("rllEntradaSaida").SetCaption(nfe::EncodeTipoNFe(nfe.Ide.tpNF));

        // The label shows the key in groups and the barcode shows the plain key.
        const std::string key = AccessKeyOfId(nfe.infNFe.ID);
        auto& keyLabel = Get<report::Label>("rllChave");
        keyLabel.SetCaption(FormatKeyInGroups(key));
        // After ShrinkFontToFit, the loop takes off one point at a time while the text is wider
        // than the key box less 20, stopping at 6 even if still too wide. A 9-point key goes to 8,
        // then 7, then 6 at most.
        keyLabel.ShrinkFontToFit(kWidth - 10, 6);
        while (keyLabel.TextWidth() > kKeyWidth - 20 && keyLabel.Font().size > 6)
            keyLabel.SetFontSize(keyLabel.Font().size - 1);
        Get<report::Barcode>("rlbCodigoBarras").SetText(key);
    }

    void FillKeyBox(RetratoContext& c)
    {
        // The key box's state comes ready-made in the context; this method only shows it.
        const KeyBoxState& k = c.keyBox;
        auto& status = Get<report::Label>("rllXmotivo");
        status.SetVisible(k.statusVisible);
        // The status shrinks down to size 7. Whatever still does not fit goes to the additional
        // data, but only when the status shows.
        const std::string rest = report::SetFittedCaption(status, k.statusText, 7);
        if (k.statusVisible)
            ContinueInNotes(c, "", rest);
        Get<report::Barcode>("rlbCodigoBarras").SetVisible(k.keyBarcodeVisible);
        auto& caption = Get<report::Label>("rllDadosVariaveis3_Descricao");
        caption.SetVisible(k.protocolVisible);
        report::SetFittedCaption(caption, k.protocolCaption, report::kSmallestCaptionSize);
        auto& value = Get<report::Label>("rllDadosVariaveis3");
        value.SetVisible(k.protocolVisible);
        // The protocol's remainder is continued under its own caption, but only when the protocol
        // shows.
        const std::string protocolRest = report::SetFittedCaption(value, k.protocolValue);
        if (k.protocolVisible)
            ContinueInNotes(c, k.protocolCaption, protocolRest);
        const char* lines[] = {"rllDadosVariaveis1a", "rllDadosVariaveis1b", "rllDadosVariaveis1c"};
        for (std::size_t i = 0; i < 3; ++i)
            Get<report::Label>(lines[i]).SetVisible(k.consultationVisible[i]);
        auto& second = Get<report::Barcode>("rlbCodigoBarrasFS");
        // A contingency barcode hides all three consultation lines, whatever their flags.
        second.SetVisible(!k.contingencyBarcode.empty());
        if (!k.contingencyBarcode.empty()) {
            second.SetText(k.contingencyBarcode);
            for (const char* line : lines)
                Get<report::Label>(line).SetVisible(false);
        }
    }

    report::Band& band_;
    bool addressTakesLogoRoom_;
};

}  // namespace

// Each factory builds a new block that adds its bands to the report it is given.
std::unique_ptr<RetratoBlock> BuildStubBlock(report::Report& report) { return std::make_unique<StubBlock>(report); }

std::unique_ptr<RetratoBlock> BuildIssuerBlock(report::Report& report, double rowHeight, const RetratoShape& shape)
{
    return std::make_unique<IssuerBlock>(report, rowHeight, shape);
}

}  // namespace nfe_print
