#pragma once
// The NFC-e receipt's form: the sale receipt `rlVenda` on a 74 mm roll whose
// length follows the number of items, the cancelled receipt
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

    // Lays out the sale receipt of the document. The roll is as long as its
    // formula gives; should the bands need more (long descriptions, many
    // discounts), it grows to hold them, so a receipt is always one page.
    // Raises the QR-code encoder's error when the QR text cannot be encoded,
    // and the picture error of an unreadable logo, before any page exists.
    const report::PageSet& PrepareVenda(const nfe::TNFe& nfe, report::OutputKind output);
    // The same for the cancelled receipt (at least 300 mm long).
    const report::PageSet& PrepareCancelamento(const nfe::TNFe& nfe, report::OutputKind output);

private:
    // Prepares the report on one page: when its bands need more than the
    // roll it asks for, again on a roll as long as they are.
    const report::PageSet& PrepareOnOneRoll(report::Report& report, const char* lastBand,
                                            report::OutputKind output);

    std::unique_ptr<nfce::TReceiptState> state_;
    double minimumRollMm_ = 0;  // the least roll length of the run, millimetres
    std::unique_ptr<report::Report> rlVenda_;
    std::unique_ptr<report::Report> rlCancelamento_;
    report::PdfFilter pdfFilter_;
    report::HtmlFilter htmlFilter_;
};

}  // namespace nfe_print
