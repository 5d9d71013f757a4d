/*
 * Renders a TTesseraQRCode as a one-bit QImage, one pixel per module, with index 0 white and 1
 * black, and then enlarges it. The encoding is always Utf8WithBom, whatever the text contains.
 */
#include "qrcode/QrCodePicture.h"

#include "qrcode/TesseraQRCode.h"

namespace qrcode {

QImage QrCodePicture(const std::string& text, int quietZone)
{
    TTesseraQRCode code;
    code.SetText(text);
    code.SetEncoding(TQRCodeEncoding::Utf8WithBom);
    code.SetQuietZone(quietZone);
    QImage picture(code.Columns(), code.Rows(), QImage::Format_Mono);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < code.Rows(); ++y)
        for (int x = 0; x < code.Columns(); ++x)
            picture.setPixel(x, y, code.IsDarkModule(y, x) ? 1 : 0);
    // With Qt's default fast transformation each pixel becomes a solid 8 × 8 square, e.g. 25
    // columns become 200 pixels.
    return picture.scaled(picture.width() * kQrPixelsPerModule, picture.height() * kQrPixelsPerModule);
}

}  // namespace qrcode
