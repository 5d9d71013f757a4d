/*
 * Builds the portrait DANFE from its blocks and drives them on each run. The constructor adds each
 * block's bands in page order and hooks two handlers. The report's before-print copies the
 * margins, builds a fresh RetratoContext, runs FillOwnParts, then every block's Fill, then
 * Arrange, then every block's Settle, and finally places the watermark. The issuer band's
 * before-print applies the rules of pages after the first. The protected constructor with a
 * RetratoShape lets another layout reuse the same blocks with its own limits, stub band and place
 * options.
 */
#include "nfe_print/DANFeRetrato.h"

#include "nfe_print/DANFeText.h"
#include "nfe_print/RetratoBlocks.h"

namespace nfe_print {

using namespace retrato;

// The default RetratoShape gives the portrait layout itself.
TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(const TOrqaNFeDANFeRL& owner) : TfrlDANFeRLRetrato(owner, RetratoShape{}) {}

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(const TOrqaNFeDANFeRL& owner, const RetratoShape& shape)
    : TfrlDANFeRL(owner), layoutLimits_(shape.layoutLimits), placesInNotes_(shape.placesInNotes)
{
    // Set here so the blocks are built with the shape's limits; RLNFeBeforePrint sets them again
    // before each run.
    SetLayoutLimits(layoutLimits_);
    RLNFe.SetTitle("Danfe Retrato");
    // Fixed 7 mm margins while the bands are built; the copied settings replace them when the
    // report runs.
    RLNFe.Page().margins = {7, 7, 7, 7};
    // The blocks add their bands in page order; the header boxes' rows are
    // as high as the component says.
    const double row = owner.AltLinhaComun;
    // The receipt stub is added only when the shape asks for it, and always comes first on the
    // page.
    if (shape.stubBand)
        blocks_.push_back(BuildStubBlock(RLNFe));
    blocks_.push_back(BuildIssuerBlock(RLNFe, row, shape));
    blocks_.push_back(BuildPartiesBlock(RLNFe, row));
    blocks_.push_back(BuildBillingBlock(RLNFe, row, shape));
    blocks_.push_back(BuildTaxesBlock(RLNFe, row, shape));
    blocks_.push_back(BuildTransportBlock(RLNFe, row));
    blocks_.push_back(BuildItemsBlock(RLNFe, shape));
    blocks_.push_back(BuildFooterBlock(RLNFe));

    RLNFe.BeforePrint = [this](report::Report&) { RLNFeBeforePrint(); };
    // Page rules, on every page.
    RLNFe.FindBand("rlbEmitente")->BeforePrint = [this](report::Band& band, bool&) {
        // Keeps the barcode drawn above whatever overlaps it in the band.
        band.Find("rlbCodigoBarras")->BringToFront();
        // Page 1 keeps every band; from page 2 on, ISSQN and additional data are hidden and the
        // items header is retitled as a continuation.
        if (band.Owner().PageNumber() < 2)
            return;
        RLNFe.FindBand("rlbISSQN")->SetVisible(false);
        RLNFe.FindBand("rlbDadosAdicionais")->SetVisible(false);
        report::Band* header = RLNFe.FindBand("rlbCabecalhoItens");
        // With no items, the column header is hidden on continuation pages and the watermark keeps
        // its place.
        const bool items = Document().Det.Count() > 0;
        header->SetVisible(items);
        if (items) {
            static_cast<report::Label*>(header->Find("lblDadosDoProduto"))
                ->SetCaption("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
            // On continuation pages the watermark goes to a fixed top of 300 instead of
            // PlaceWatermark's page-1 position.
            RLNFe.PageElements().Find("rliMarcaDagua1")->SetTop(300);
        }
    };
}

TfrlDANFeRLRetrato::~TfrlDANFeRLRetrato() = default;

void TfrlDANFeRLRetrato::RLNFeBeforePrint()
{
    const TDANFeFormSettings& s = Settings();
    SetLayoutLimits(layoutLimits_);
    // The settings hold margins in cm and the page takes mm, so 0.7 becomes 7.
    RLNFe.Page().margins = {s.MargemSuperior * 10, s.MargemInferior * 10, s.MargemEsquerda * 10,
                            s.MargemDireita * 10};
    // Each run gets a new context; the blocks, FillOwnParts and Arrange all read and write it, so
    // it must exist before any of them run.
    context_ = std::make_unique<RetratoContext>(RetratoContext{
        Document(), s, Owner(), *this, RLNFe, DecideKeyBox(Document(), s, Owner().OrqaNFe()), placesInNotes_, {}});
    ApplyFonts();
    // The other layout's parts are filled first so that its continued text reaches the additional
    // data; Arrange sees every block filled, and Settle runs after Arrange.
    FillOwnParts(*context_);
    for (auto& block : blocks_)
        block->Fill(*context_);
    Arrange(*context_);
    for (auto& block : blocks_)
        block->Settle(*context_);
    // Runs last, because it measures the final visible bands.
    PlaceWatermark();
    RLNFe.SetTitle(AccessKeyOfId(Document().infNFe.ID));
    RLNFe.SetCopies(s.NumCopias < 1 ? 1 : s.NumCopias);
}

// Fonts by tag: values (703) bold or regular at the value size; every text
// in the chosen family but the additional-data memos (Courier New).
void TfrlDANFeRLRetrato::ApplyFonts()
{
    // Every element is visited and those that are not text are skipped. For example, with Arial a
    // tag 3 label of size 7 becomes Arial 6; with Courier New a value label first takes the value
    // size and then loses one point.
    const TDANFeFormSettings& s = Settings();
    const double valueSize = Owner().TamanhoFonte_DemaisCampos;
    RLNFe.ForEachElement([&](report::Element& e) {
        auto* text = dynamic_cast<report::TextElement*>(&e);
        if (!text)
            return;
        const int tag = e.Tag();
        if (tag == kValueTag) {
            text->SetBold(s.Fonte.Negrito);
            text->SetFontSize(valueSize);
        }
        switch (s.Fonte.Nome) {
        case TNomeFonte::nfTimesNewRoman:
        case TNomeFonte::nfArial:
            if (tag != kCourierTag)
                text->SetFontName(s.Fonte.Nome == TNomeFonte::nfArial ? "Arial" : "Times New Roman");
            if (tag == 3)
                text->SetFontSize(text->Font().size - 1);
            break;
        case TNomeFonte::nfCourierNew:
            text->SetFontName("Courier New");
            if (tag == 0 || (tag >= kValueTag && tag <= kItemTag))
                text->SetFontSize(text->Font().size - 1);
            if (tag == kItemTag)
                e.SetTop(e.Top() - 1);
            break;
        }
        // Only when writing a PDF (PdfWidthReduction 10) and only for left-aligned value labels:
        // each becomes 10 units narrower.
        if (tag == kValueTag && text->GetAlignment() == report::Alignment::Left && PdfWidthReduction > 0)
            e.SetWidth(e.Width() - PdfWidthReduction);
    });
    if (s.Fonte.Nome == TNomeFonte::nfCourierNew) {
        auto& number = RLNFe.Get<report::Label>("rllNumNF1");
        number.SetFontSize(number.Font().size - 2);
        number.SetTop(number.Top() + 1);
        auto& key = RLNFe.Get<report::Label>("rllChave");
        key.SetFontSize(key.Font().size - 1);
    }
}

// The watermark stands midway between the items' column titles and the
// footer blocks of page 1.
void TfrlDANFeRLRetrato::PlaceWatermark()
{
    // Visible page-header and title bands add up to the items' top, and visible page-footer bands
    // to the footer height. For example, a printable height of 1000 with items top 300 and footers
    // 200 gives footer top 800, and a watermark 100 high gets top 300 + 250 - 50 = 500.
    report::Element* watermark = RLNFe.PageElements().Find("rliMarcaDagua1");
    double itemsTop = 0;
    double footers = 0;
    for (report::Band* band : RLNFe.Bands()) {
        if (!band->Visible())
            continue;
        switch (band->Kind()) {
        case report::BandKind::PageHeader:
        case report::BandKind::Title: itemsTop += band->Height(); break;
        case report::BandKind::PageFooter: footers += band->Height(); break;
        default: break;
        }
    }
    // The page height and its margins are in mm and are converted to report units before being
    // compared with band heights.
    const double pageHeight = report::MmToUnits(RLNFe.Page().HeightMm() - RLNFe.Page().margins.top -
                                                RLNFe.Page().margins.bottom);
    const double footerTop = pageHeight - footers;
    watermark->SetTop(static_cast<int>(itemsTop + static_cast<int>((footerTop - itemsTop) / 2) -
                                       static_cast<int>(watermark->Height() / 2)));
}

std::unique_ptr<TfrlDANFeRL> CreateRetratoForm(const TOrqaNFeDANFeRL& owner)
{
    return std::make_unique<TfrlDANFeRLRetrato>(owner);
}

}  // namespace nfe_print
