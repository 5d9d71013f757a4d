#pragma once
// The printed blocks of the NFC-e receipt. Each Build* function adds one
// block's bands to a report, with their geometry, and attaches the handlers
// that fill them from the state the blocks share. The receipt's form
// (DANFCeFortesFr.h) calls them in the order they print. The sale receipt's
// blocks are in DANFCeBlocks.cpp, the cancelled receipt in
// DANFCeCancelamento.cpp; both build their elements with DANFCeElements.h.
#include <QImage>
#include <string>

#include "report/Report.h"

namespace nfe {
class TNFe;
}

namespace nfe_print {

class TOrqaNFeDANFEClass;

namespace nfce {

// What the blocks share during one run.
struct TReceiptState {
    TOrqaNFeDANFEClass* settings = nullptr;
    const nfe::TNFe* nfe = nullptr;
    bool resumido = false;
    int item = 0;     // index of the item being printed
    int payment = 0;  // index of the payment being printed
    QImage qrCode;    // the QR code's picture, quiet zone included
    double width = 0; // the bands' width, report units

    const nfe::TNFe& Nfe() const { return *nfe; }
};

// The issuer's logo, names and address, the receipt's title and the item
// legend (a one-record group).
void BuildHeaderBlock(report::Report& report, TReceiptState& state);
// One item line each, with its discount and surcharge lines and a gap after
// the last.
void BuildItemsBlock(report::Report& report, TReceiptState& state);
// Item count, total, the payments and the change.
void BuildPaymentsBlock(report::Report& report, TReceiptState& state);
// Environment and emission, number and series, emission date and copy,
// consultation address, key, protocol and the cancelled mark.
void BuildFiscalMessageBlock(report::Report& report, TReceiptState& state);
// The consumer's identification and address.
void BuildConsumerBlock(report::Report& report, TReceiptState& state,
                        const std::string& foreignCaption = "CONSUMIDOR Id. Estrangeiro: ");
// QR code, taxpayer's message, tributes and the issuing system.
void BuildFooterBlock(report::Report& report, TReceiptState& state);

// The fiscal message's lines that the sale and the cancelled receipt share,
// one table of Flow rows (DANFCeElements.h, ReceiptLines).
struct TFiscalLines {
    report::Memo* message;
    report::Memo* number;
    report::Memo* emission;
    report::Memo* consult;
    report::Memo* key;

    TFiscalLines(report::Band& band, double width);
    // Places the visible lines one under the other from `top`; gives the
    // bottom of the last plus the gap.
    static double Stack(report::Band& band, double top, double gap);
    // Everything but the key: the environment line given, number and
    // series, emission and copy, and the state's consultation address.
    void Fill(const TReceiptState& state, const std::string& environmentLine) const;
};

// The cancelled receipt: issuer, title, consumer, taxpayer's message,
// fiscal message, QR code and protocol.
void BuildCancellationReport(report::Report& report, TReceiptState& state);

}  // namespace nfce
}  // namespace nfe_print
