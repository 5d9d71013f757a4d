#pragma once
// The NFC-e receipt's form: the sale receipt `rlVenda` on a 74 mm roll that
// ends a few millimetres after its last line, the cancelled receipt
// `rlCancelamento`, and the PDF and HTML filters the preview offers.
//
// The form assembles the receipt from its blocks (DANFCeBlocks.h): header,
// items, totals and payments, fiscal message, consumer and footer. Each
// block owns its bands and fills them from the document through the texts
// of DANFCeTexts.h; the form holds what the blocks share (the document, the
// settings, the summarised flag, the current item and payment, the QR code).
#include <memory>

#include "report/Report.h"
#include "report/SaveFilters.h"

namespace nfe {
class TNFe;
}

namespace nfe_print {

class TOrqaNFeDANFCeFortes;

namespace nfce {
struct TReceiptState;
}

class TOrqaNFeDANFCeFortesFr {
public:
    // Takes the component's margins (millimetres, as they stand) and builds
    // both reports.
    explicit TOrqaNFeDANFCeFortesFr(TOrqaNFeDANFCeFortes& owner);
    ~TOrqaNFeDANFCeFortesFr();
    TOrqaNFeDANFCeFortesFr(const TOrqaNFeDANFCeFortesFr&) = delete;
    TOrqaNFeDANFCeFortesFr& operator=(const TOrqaNFeDANFCeFortesFr&) = delete;

    // The summarised receipt leaves out the legend and the item lines.
    bool Resumido() const;
    void SetResumido(bool resumido);

    report::Report& rlVenda() { return *rlVenda_; }
    report::Report& rlCancelamento() { return *rlCancelamento_; }
    report::PdfFilter& RLPDFFilter1() { return pdfFilter_; }
    report::HtmlFilter& RLHTMLFilter1() { return htmlFilter_; }

    // Lays out the sale receipt of the document on one page: first on the
    // roll its formula gives (grown when the bands need more: long
    // descriptions, many discounts), then cut kRollEndMm after the last line.
    // A receipt longer than kLongestPageMm goes on over pages that long, cut
    // between items (an item with its discount and surcharge lines), the
    // last cut kRollEndMm after its last line.
    // Raises the QR-code encoder's error when the QR text cannot be encoded,
    // and the picture error of an unreadable logo, before any page exists.
    const report::PageSet& PrepareVenda(const nfe::TNFe& nfe, report::OutputKind output);
    // The same for the cancelled receipt.
    const report::PageSet& PrepareCancelamento(const nfe::TNFe& nfe, report::OutputKind output);

private:
    // Prepares the report on one page: laid out on the roll it asks for (on
    // one as long as its bands when they need more), then again on a roll
    // cut kRollEndMm after its last band; on pages kLongestPageMm long when
    // it needs more, the last cut kRollEndMm after its last band.
    const report::PageSet& PrepareOnRoll(report::Report& report, const char* lastBand,
                                            report::OutputKind output);

    std::unique_ptr<nfce::TReceiptState> state_;
    double rollMm_ = 0;  // the roll length of the run (millimetres); 0: the report's own
    std::unique_ptr<report::Report> rlVenda_;
    std::unique_ptr<report::Report> rlCancelamento_;
    report::PdfFilter pdfFilter_;
    report::HtmlFilter htmlFilter_;
};

}  // namespace nfe_print
