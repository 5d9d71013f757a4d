#pragma once
// The QR code as a picture for the printouts.
#include <QImage>
#include <string>

namespace qrcode {

// The QR-code picture of a Windows-1252 text: byte mode with EF BB BF, a
// quiet zone of `quietZone` modules, each module a square of
// kQrPixelsPerModule pixels, so that every viewer and printer enlarges it
// into even, sharp modules. Raises EQRCodeError when the text cannot be
// encoded.
inline constexpr int kQrPixelsPerModule = 8;
QImage QrCodePicture(const std::string& text, int quietZone = 1);

}  // namespace qrcode
