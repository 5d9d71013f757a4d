// The bottom of the portrait DANFE: the ISSQN box and the additional data
// (with the reserved box, the homologation notice and the print and system
// lines) on the first page, the continuation of the additional data after
// the last item, and the watermark picture.
#include <QColor>

#include "framework/codes/Conversions.h"
#include "nfe_print/DANFeRetrato.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/RetratoBlocks.h"
#include "report/TextFit.h"
#include "rtl/Files.h"
#include "rtl/Format.h"

namespace nfe_print {

using report::Alignment;
using report::BoxValue;
using namespace retrato;

namespace {

constexpr report::Box kIssqnBoxes[] = {
    {"rllISSQNInscricao", "INSCRIÇÃO MUNICIPAL", 0, 185, 0},
    {"rllISSQNValorServicos", "VALOR TOTAL DOS SERVIÇOS", 185, 185, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllISSQNBaseCalculo", "BASE DE CÁLCULO DO ISSQN", 370, 185, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllISSQNValorISSQN", "VALOR DO ISSQN", 555, kWidth - 555, 0, 1, BoxValue::Line, Alignment::Right},
};
constexpr report::Fill<nfe::TNFe> kIssqnFill[] = {
    {"rllISSQNInscricao", [](const nfe::TNFe& n) { return n.Emit.IM; }},
    {"rllISSQNValorServicos", [](const nfe::TNFe& n) { return Amount(n.Total.ISSQNtot.vServ, "###,###,##0.00"); }},
    {"rllISSQNBaseCalculo", [](const nfe::TNFe& n) { return Amount(n.Total.ISSQNtot.vBC, "###,###,##0.00"); }},
    {"rllISSQNValorISSQN", [](const nfe::TNFe& n) { return Amount(n.Total.ISSQNtot.vISS, "###,###,##0.00"); }},
};

constexpr double kNotesFrameHeight = 114;
constexpr double kReservedLeft = 500;
constexpr report::Font kCourier{"Courier New", 6.5, false, false};

// Owns the continuation, ISSQN and additional-data bands and the watermark. Fill writes the ISSQN
// box, the print and system lines, the homologation notice and the watermark. Settle then divides
// the additional data between the footer and the continuation.
class FooterBlock : public RetratoBlock {
public:
    // Three bands are added: the continuation as a summary band, which prints once after the rows,
    // and then the ISSQN and additional-data bands as page footers, in that order. The
    // continuation is sized for one line here and resized in Settle once its text is known.
    explicit FooterBlock(report::Report& report)
        : continuation_(report.AddBand(report::BandKind::Summary, "rlbContinuacaoInformacoesComplementares", 40)),
          issqn_(AddBoxBand(report, report::BandKind::PageFooter, "rlbISSQN", "CÁLCULO DO ISSQN", "rliISSQN", 1, 30,
                            kIssqnBoxes)),
          notes_(report.AddBand(report::BandKind::PageFooter, "rlbDadosAdicionais", 0))
    {
        // The continuation grows with its lines and, longer than the room
        // left, goes on over the next pages.
        AddBlockTitle(continuation_, "rllContinuacao", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES");
        auto& frame = continuation_.Add<report::Frame>("rliContinuacao");
        frame.SetBounds(0, kTitleHeight, kWidth, 20);
        frame.SetStretchWithBand(true);
        auto& more = continuation_.Add<report::Memo>("rlmContinuacaoDadosAdicionais");
        more.SetFont(kCourier);
        more.SetTag(kCourierTag);
        more.SetAutoStretch(true);
        more.SetBounds(4, kTitleHeight + 3, kWidth - 8, 10);
        continuation_.SetSplittable(true);
        // The lead is the gap from the bottom of the title to the memo: kTitleHeight + 3 -
        // kTitleHeight = 3.
        continuation_.SetSplitLead(more.Top() - kTitleHeight);
        // Sized for one line before any text, so the band starts at its smallest height.
        SizeContinuation(continuation_);

        AddBlockTitle(notes_, "rllDadosAdicionais", "DADOS ADICIONAIS");
        notes_.Add<report::Frame>("rliDadosAdicionais").SetBounds(0, kTitleHeight, kWidth, kNotesFrameHeight);
        // This vertical line at kReservedLeft runs the full height of the frame and splits the
        // complementary information, on the left, from the box reserved for the tax authority, on
        // the right.
        AddLine(notes_, "rliDadosAdicionais1", kReservedLeft, kTitleHeight, kNotesFrameHeight, true);
        AddText(notes_, "rllInformacoesComplementares", 3, kTitleHeight + 1, 300, TimesFont(5.5), kCaptionTag,
                Alignment::Left, "INFORMAÇÕES COMPLEMENTARES");
        AddText(notes_, "rllReservadoFisco", kReservedLeft + 3, kTitleHeight + 1, 200, TimesFont(5.5), kCaptionTag,
                Alignment::Left, "RESERVADO AO FISCO");
        auto& memo = notes_.Add<report::Memo>("rlmDadosAdicionais");
        memo.SetFont(kCourier);
        memo.SetTag(kCourierTag);
        // Settle supplies lines already split at the footer's line width, so the memo prints them
        // as given.
        memo.SetWordWrap(false);
        // The memo is inset 3 from the frame's left and ends 3 short of the divider (width
        // kReservedLeft - 6 = 494). It starts 10 below the title to clear the caption and is 12
        // shorter than the frame.
        memo.SetBounds(3, kTitleHeight + 10, kReservedLeft - 6, kNotesFrameHeight - 12);
        auto& homologation = notes_.Add<report::Memo>("rllHomologacao");
        homologation.SetFont(TimesFont(9, true));
        homologation.SetFontColor(QColor(200, 0, 0));
        homologation.SetAlignment(Alignment::Center);
        // Centred in the reserved box with 6 units of margin on each side (left kReservedLeft + 6,
        // width kWidth - kReservedLeft - 12), 40 below the title.
        homologation.SetBounds(kReservedLeft + 6, kTitleHeight + 40, kWidth - kReservedLeft - 12, 40);
        // The print and system lines sit 2 below the frame. The user's line takes the first 440
        // units and the system's line takes the rest, right-aligned. The band ends 10 below them.
        const double lineTop = kTitleHeight + kNotesFrameHeight + 2;
        AddText(notes_, "rllUsuario", 0, lineTop, 440, TimesFont(6), 0);
        AddText(notes_, "rllSistema", 440, lineTop, kWidth - 440, TimesFont(6), 0, Alignment::Right);
        notes_.SetHeight(lineTop + 10);

        // The watermark belongs to the page elements rather than a band, so it is drawn on each
        // page. It is 300 by 300, centred across the width, and hidden until Fill loads a picture.
        auto& watermark = report.PageElements().Add<report::Image>("rliMarcaDagua1");
        watermark.SetBounds(kWidth / 2 - 150, 400, 300, 300);
        watermark.SetScaled(true);
        watermark.SetCenter(true);
        watermark.SetVisible(false);
    }

    void Fill(RetratoContext& c) override
    {
        const TDANFeFormSettings& s = c.settings;
        const nfe::TNFe& nfe = c.nfe;
        FillIssqn(c);

        // Each line hides when its setting is empty, so an empty system or user leaves no stray
        // caption.
        auto& system = Label(notes_, "rllSistema");
        system.SetVisible(!s.Sistema.empty());
        system.SetCaption(s.Sistema);
        auto& user = Label(notes_, "rllUsuario");
        user.SetVisible(!s.Usuario.empty());
        // The caption pairs the current date and time, formatted with "c", with the user, and is
        // built only when there is a user.
        if (!s.Usuario.empty())
            user.SetCaption("DATA / HORA DA IMPRESSÃO: " + rtl::FormatDateTime("c", rtl::Now()) + " - " + s.Usuario);

        auto& homologation = *static_cast<report::Memo*>(notes_.Find("rllHomologacao"));
        // The notice prints only in the homologation environment; any other tpAmb hides it and
        // clears its text.
        const bool test = nfe.Ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao;
        homologation.SetVisible(test);
        homologation.SetText(test ? "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL" : "");

        auto& watermark = *static_cast<report::Image*>(c.report.PageElements().Find("rliMarcaDagua1"));
        // The watermark shows only when the setting names an existing file that loads. A load that
        // throws hides it. An empty setting or a missing file leaves its visibility as it was.
        if (!s.MarcadAgua.empty() && rtl::FileExists(s.MarcadAgua)) {
            try {
                watermark.LoadFromFile(s.MarcadAgua);
                watermark.SetVisible(true);
            } catch (const std::exception&) {
                watermark.SetVisible(false);
            }
        }
    }

    // The additional data, with what every block continued in it (each
    // from a line of its own): its first lines in the footer, the rest in
    // the continuation after the items. A full line prints smaller rather
    // than beyond its box, in the frame as high as ever.
    void Settle(RetratoContext& c) override
    {
        // The document's own additional data comes first, followed by what other blocks passed to
        // ContinueInNotes. Only what they added before Settle runs is printed.
        std::vector<std::string> entries = AdditionalDataEntries(c.nfe, c.placesInNotes);
        entries.insert(entries.end(), c.overflow.begin(), c.overflow.end());
        // The split uses the form's footer line width, its footer line limit and the
        // continuation's own line width. split.footer goes to the footer memo and
        // split.continuation to the continuation.
        const AdditionalDataSplit split = SplitAdditionalData(entries, c.form.AdditionalDataLineWidth,
                                                              c.form.MaxAdditionalDataLines, c.form.ContinuationLineWidth);
        auto& notes = *static_cast<report::Memo*>(notes_.Find("rlmDadosAdicionais"));
        notes.SetLines(split.footer);
        // The footer lines are fitted in place, shrinking the font no lower than
        // kSmallestLegibleSize.
        report::SetFittedLines(notes, notes.Text(), report::kSmallestLegibleSize);
        auto& more = *static_cast<report::Memo*>(continuation_.Find("rlmContinuacaoDadosAdicionais"));
        more.SetLines(split.continuation);
        // With nothing left over, the continuation band is hidden, so no empty box prints after
        // the items.
        continuation_.SetVisible(!split.continuation.empty());
        SizeContinuation(continuation_);
    }

private:
    // The name must exist in the band and be a label, since Find's result is cast and dereferenced
    // directly.
    report::Label& Label(report::Band& band, const std::string& name) const
    {
        return *static_cast<report::Label*>(band.Find(name));
    }

    void FillIssqn(RetratoContext& c)
    {
        const nfe::TISSQNtot& t = c.nfe.Total.ISSQNtot;
        const rtl::Currency zero;
        // The box shows only when the setting allows it and at least one ISSQN total is above
        // zero. With vServ, vBC and vISS all zero it stays hidden even if MostraDadosISSQN is on.
        const bool show = (t.vServ > zero || t.vBC > zero || t.vISS > zero) && c.settings.MostraDadosISSQN;
        issqn_.SetVisible(show);
        if (!show)
            return;
        // Values are written only into a visible box.
        PutBoxValues<nfe::TNFe>(c, issqn_, kIssqnFill, c.nfe);
    }

    report::Band& continuation_;
    report::Band& issqn_;
    report::Band& notes_;
};

}  // namespace

// Shrinks the continuation to one line of its memo, with the frame ending 2 below the memo and the
// band 4 below. With a line height h, the memo's bottom is kTitleHeight + 3 + h, so the frame is h
// + 5 high and the band kTitleHeight + 7 + h. Auto-stretch and stretch-with-band let both grow at
// print time.
void SizeContinuation(report::Band& band)
{
    auto& more = *static_cast<report::Memo*>(band.Find("rlmContinuacaoDadosAdicionais"));
    more.SetHeight(more.LineHeight());
    band.Find("rliContinuacao")->SetHeight(more.Bottom() + 2 - kTitleHeight);
    band.SetHeight(more.Bottom() + 4);
}

// Each call builds a new footer block that adds its bands and watermark to the report it is given.
std::unique_ptr<RetratoBlock> BuildFooterBlock(report::Report& report) { return std::make_unique<FooterBlock>(report); }

}  // namespace nfe_print
