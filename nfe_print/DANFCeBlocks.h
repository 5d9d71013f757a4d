#pragma once
// The printed blocks of the NFC-e receipt. Each Build* function adds one
// block's bands to a report, with their geometry, and attaches the handlers
// that fill them from the state the blocks share. The receipt's form
// (DANFCeFortesFr.h) calls them in the order they print.
#include <QImage>
#include <initializer_list>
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

// Fonts of the receipt.
report::Font TextFont(double size = 7, bool bold = false);
report::Font ItemFont();

// Places the visible elements one below the other from `top` (memos take
// the height their text needs); gives the bottom of the last.
double StackElements(std::initializer_list<report::Element*> elements, double top, double gap = 0);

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

// The QR-code picture of a text: byte mode with EF BB BF, a quiet zone of
// one module, each module a square of kQrPixelsPerModule pixels, so that
// every viewer and printer enlarges it into even, sharp modules. Raises
// EQRCodeError when the text cannot be encoded.
inline constexpr int kQrPixelsPerModule = 8;
QImage QrCodePicture(const std::string& text);
// Loads the issuer's logo into the image: from the file named by `logo`
// when it exists, else from the picture bytes the text holds.
void LoadLogo(report::Image& image, const std::string& logo);
// Sizes the loaded logo: the given width and height, or the picture's own
// size when `autoSize` is set or either size is 0 or less; never wider than
// the band, keeping its proportions; centred.
void FitLogo(report::Image& image, int width, int height, bool autoSize, double bandWidth);

// The cancelled receipt: issuer, title, consumer, taxpayer's message,
// fiscal message, QR code and protocol.
void BuildCancellationReport(report::Report& report, TReceiptState& state);

}  // namespace nfce
}  // namespace nfe_print
