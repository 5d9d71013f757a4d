#include "nfe_print/DANFCeFortesFr.h"

#include <algorithm>
#include <cmath>

#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeBlocks.h"
#include "nfe_print/DANFCeElements.h"
#include "nfe_print/DANFCeFortes.h"
#include "nfe_print/DANFCeTexts.h"

namespace nfe_print {

namespace {

// A roll of the receipt's width with the component's margins, taken as
// millimetres as they stand.
void SetUpRoll(report::Report& report, const TOrqaNFeDANFEClass& settings)
{
    report.Page().SetCustomSize(nfce::kRollWidthMm, 400);
    report.Page().margins = {settings.MargemSuperior, settings.MargemInferior, settings.MargemEsquerda,
                             settings.MargemDireita};
}

double BandWidth(const report::Report& report)
{
    const report::Margins& m = report.Page().margins;
    return report::MmToUnits(report.Page().WidthMm() - m.left - m.right);
}

// Where the last band of the report ends on its last page, in millimetres
// from the paper's top, with the bottom margin.
double ContentEndMm(const report::Report& report, const char* lastBand)
{
    const report::Band* band = report.FindBand(lastBand);
    return report::UnitsToMm(band->PrintedTop() + band->PrintedHeight()) + report.Page().margins.bottom;
}

}  // namespace

TOrqaNFeDANFCeFortesFr::TOrqaNFeDANFCeFortesFr(TOrqaNFeDANFCeFortes& owner)
    : state_(std::make_unique<nfce::TReceiptState>()),
      rlVenda_(std::make_unique<report::Report>()),
      rlCancelamento_(std::make_unique<report::Report>())
{
    state_->settings = &owner;
    for (report::Report* r : {rlVenda_.get(), rlCancelamento_.get()}) {
        SetUpRoll(*r, owner);
        r->AddSaveFilter(pdfFilter_);
        r->AddSaveFilter(htmlFilter_);
    }
    state_->width = BandWidth(*rlVenda_);

    nfce::BuildHeaderBlock(*rlVenda_, *state_);
    nfce::BuildItemsBlock(*rlVenda_, *state_);
    nfce::BuildPaymentsBlock(*rlVenda_, *state_);
    nfce::BuildFiscalMessageBlock(*rlVenda_, *state_);
    nfce::BuildConsumerBlock(*rlVenda_, *state_);
    nfce::BuildFooterBlock(*rlVenda_, *state_);
    nfce::BuildCancellationReport(*rlCancelamento_, *state_);

    // What a run needs beyond the bands, settled before the first page: an
    // unreadable logo or a QR text that cannot be encoded stops the print
    // here, so no receipt leaves without its QR code.
    rlVenda_->BeforePrint = [this](report::Report& r) {
        nfce::TReceiptState& state = *state_;
        state.item = 0;
        state.payment = 0;
        const TOrqaNFeDANFEClass& settings = *state.settings;
        auto& logo = r.Get<report::Image>("imgLogo");
        logo.SetHeight(100);
        logo.ClearPicture();
        logo.SetVisible(!settings.Logo.empty());
        if (!settings.Logo.empty()) {
            nfce::LoadLogo(logo, settings.Logo);
            nfce::FitLogo(logo, settings.TamanhoLogoWidth, settings.TamanhoLogoHeight,
                          settings.ExpandirLogoMarca, state.width);
        }
        state.qrCode = nfce::QrCodePicture(nfce::QrCodeText(state.Nfe(), settings.OrqaNFe()));
        r.Page().SetHeightMm(rollMm_ > 0 ? rollMm_
                                         : std::min<double>(nfce::RollHeightMm(state.Nfe().Det.Count()),
                                                            nfce::kLongestPageMm));
    };
    rlCancelamento_->BeforePrint = [this](report::Report& r) {
        state_->qrCode = nfce::QrCodePicture(nfce::QrCodeText(state_->Nfe(), state_->settings->OrqaNFe()));
        r.Page().SetHeightMm(rollMm_ > 0 ? rollMm_ : nfce::kMinimumRollHeightMm);
    };
}

TOrqaNFeDANFCeFortesFr::~TOrqaNFeDANFCeFortesFr() = default;

bool TOrqaNFeDANFCeFortesFr::Resumido() const { return state_->resumido; }

void TOrqaNFeDANFCeFortesFr::SetResumido(bool resumido) { state_->resumido = resumido; }

const report::PageSet& TOrqaNFeDANFCeFortesFr::PrepareVenda(const nfe::TNFe& nfe, report::OutputKind output)
{
    state_->nfe = &nfe;
    return PrepareOnRoll(*rlVenda_, "rlbRodape", output);
}

const report::PageSet& TOrqaNFeDANFCeFortesFr::PrepareCancelamento(const nfe::TNFe& nfe,
                                                                   report::OutputKind output)
{
    state_->nfe = &nfe;
    return PrepareOnRoll(*rlCancelamento_, "rlbRodapeCanc", output);
}

const report::PageSet& TOrqaNFeDANFCeFortesFr::PrepareOnRoll(report::Report& report, const char* lastBand,
                                                                report::OutputKind output)
{
    rollMm_ = 0;
    const report::PageSet* pages = &report.Prepare(output);
    if (pages->PageCount() > 1 && report.Page().HeightMm() < nfce::kLongestPageMm) {
        // The bands need more roll than the report's length gives: lay them
        // out on a roll long enough for all, or on pages as long as a page
        // may be.
        rollMm_ = std::min(report.Page().HeightMm() * pages->PageCount(), nfce::kLongestPageMm);
        pages = &report.Prepare(output);
    }
    // The roll is cut a few millimetres after the last line, so that a
    // thermal printer feeds no blank paper: a receipt of one page is laid
    // out again on that length, the last of several pages ends there.
    const double end = std::min(std::ceil(ContentEndMm(report, lastBand) + nfce::kRollEndMm), nfce::kLongestPageMm);
    if (pages->PageCount() == 1) {
        rollMm_ = end;
        pages = &report.Prepare(output);
    } else {
        report.CutLastPage(end);
    }
    rollMm_ = 0;
    return *pages;
}

}  // namespace nfe_print
