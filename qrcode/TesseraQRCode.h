#pragma once
// The QR code of the NFC-e receipt: holds a text, its encoding selector and
// a quiet zone, and exposes the finished symbol module by module.
#include <string>
#include <vector>

#include "qrcode/QrCodeEncoder.h"
#include "qrcode/QrCodeError.h"

namespace qrcode {

// Rows of modules, true for a dark module.
using T2DBooleanArray = std::vector<std::vector<bool>>;

// The symbol of a Windows-1252 text: QR Code model 2, level L, the smallest
// version that holds it. Raises EQRCodeError when the text does not fit
// version 40 or the encoder fails.
T2DBooleanArray EncodeQrMatrix(const std::string& text, TQRCodeEncoding encoding);

class TTesseraQRCode {
public:
    static constexpr int MaxQuietZone = 100;

    // Encodes nothing yet: Rows and Columns stay 0 until a setter changes a value.
    TTesseraQRCode() = default;

    const std::string& Text() const { return text_; }
    TQRCodeEncoding Encoding() const { return encoding_; }
    int QuietZone() const { return quietZone_; }
    // The symbol size plus the quiet zone on both sides.
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // Each setter regenerates when the value differs. When the symbol cannot
    // be built the setter raises EQRCodeError and the object keeps its
    // previous text, selector, quiet zone and symbol.
    void SetText(const std::string& text);
    void SetEncoding(TQRCodeEncoding encoding);
    // Values outside 0..100 are ignored.
    void SetQuietZone(int quietZone);
    void Regenerate();

    // Row and column count from 0 including the quiet zone; false in the
    // quiet zone and outside the symbol.
    bool IsDarkModule(int row, int column) const;

private:
    void Rebuild(const std::string& text, TQRCodeEncoding encoding, int quietZone);

    std::string text_;
    TQRCodeEncoding encoding_ = TQRCodeEncoding::Automatic;
    int quietZone_ = 4;
    T2DBooleanArray matrix_;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace qrcode
