#pragma once
// The elements the NFC-e receipt is made of, built alike everywhere on it:
// its fonts, labels and memos one line high, caption-and-value lines,
// dashed rules, the QR code and the logo, and the stacking of a band's
// elements one below the other.
#include <QImage>
#include <initializer_list>
#include <string>

#include "qrcode/QrCodePicture.h"
#include "report/Boxes.h"
#include "report/Report.h"

namespace nfe_print::nfce {

inline constexpr double kLine = 11;     // height of one line of 7-point text, report units
inline constexpr double kQrSize = 140;  // side of the QR code, report units (about 37 mm)

report::Font TextFont(double size = 7, bool bold = false);
// The item lines: Courier New bold, 44 columns across the roll.
report::Font ItemFont();

report::Label& AddLabel(report::Container& parent, std::string name, double left, double top, double width,
                        const report::Font& font, report::Alignment alignment, std::string caption = {});
// A word-wrapping memo across `width`, placed and sized by StackElements.
report::Memo& AddMemo(report::Container& parent, std::string name, double width, const report::Font& font,
                      report::Alignment alignment);
// The receipt's lines as a grid of unframed boxes (report/Boxes.h) under
// `top`, rows one line high and `gap` apart, box lefts and widths in
// shares of the roll's width: caption-and-value lines (BoxValue::Beside,
// the caption over the left 60 %, the value over the right 60 %) and
// flowing lines (BoxValue::Flow), in 7-point Arial unless a box says.
report::BoxGrid ReceiptLines(double top, double width, double gap = 0);
// A thin dashed rule across the band at `top`.
void AddRule(report::Container& parent, std::string name, double top, double width);
// The QR code's image, centred at the band's top.
report::Image& AddQrCodeImage(report::Container& parent, std::string name, double bandWidth);

// Places the visible elements one below the other from `top` (memos take
// the height their text needs); gives the bottom of the last
// (report::StackElements).
double StackElements(std::initializer_list<report::Element*> elements, double top, double gap = 0);

// The QR-code picture of a text (qrcode/QrCodePicture.h).
using qrcode::QrCodePicture;
// Loads the issuer's logo into the image: from the file named by `logo`
// when it exists, else from the picture bytes the text holds.
void LoadLogo(report::Image& image, const std::string& logo);
// Sizes the loaded logo: the given width and height, or the picture's own
// size when `autoSize` is set or either size is 0 or less; never wider than
// the band, keeping its proportions; centred.
void FitLogo(report::Image& image, int width, int height, bool autoSize, double bandWidth);

}  // namespace nfe_print::nfce
