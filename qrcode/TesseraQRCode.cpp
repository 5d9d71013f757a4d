/*
 * Turns the encoder's byte matrix into rows of booleans and keeps them in TTesseraQRCode with the
 * text, encoding selector and quiet zone that produced them. Every setter and Regenerate goes
 * through Rebuild. Rebuild encodes before assigning anything, so an EQRCodeError from the encoder
 * leaves all members as they were. IsDarkModule offsets its coordinates by the quiet zone, so
 * callers address the padded square of Rows × Columns.
 */
#include "qrcode/TesseraQRCode.h"

namespace qrcode {

T2DBooleanArray EncodeQrMatrix(const std::string& text, TQRCodeEncoding encoding) {
    const qr::TQRCode code = qr::TEncoder::Encode(text, encoding);
    const qr::TByteMatrix& m = code.Matrix;
    T2DBooleanArray result(m.Size(), std::vector<bool>(m.Size(), false));
    for (int r = 0; r < m.Size(); ++r)
        for (int c = 0; c < m.Size(); ++c) result[r][c] = m.Get(r, c) == 1;
    return result;
}

void TTesseraQRCode::Rebuild(const std::string& text, TQRCodeEncoding encoding, int quietZone) {
    T2DBooleanArray matrix = EncodeQrMatrix(text, encoding);  // may raise: nothing changed yet
    // Example: a 21-module symbol (version 1) with quiet zone 4 gives 21 + 8 = 29 rows and
    // columns.
    const int size = static_cast<int>(matrix.size()) + 2 * quietZone;
    text_ = text;
    encoding_ = encoding;
    quietZone_ = quietZone;
    matrix_ = std::move(matrix);
    rows_ = columns_ = size;
}

void TTesseraQRCode::SetText(const std::string& text) {
    // An unchanged text skips encoding; Regenerate forces a rebuild with the current values.
    if (text != text_) Rebuild(text, encoding_, quietZone_);
}

void TTesseraQRCode::SetEncoding(TQRCodeEncoding encoding) {
    if (encoding != encoding_) Rebuild(text_, encoding, quietZone_);
}

void TTesseraQRCode::SetQuietZone(int quietZone) {
    // An equal or out-of-range value returns without rebuilding or raising.
    if (quietZone != quietZone_ && quietZone >= 0 && quietZone <= MaxQuietZone)
        Rebuild(text_, encoding_, quietZone);
}

void TTesseraQRCode::Regenerate() { Rebuild(text_, encoding_, quietZone_); }

bool TTesseraQRCode::IsDarkModule(int row, int column) const {
    // Example, quiet zone 4: (4, 4) reads matrix_[0][0], while (3, 10) lies in the quiet zone and
    // gives false.
    const int r = row - quietZone_, c = column - quietZone_;
    const int size = static_cast<int>(matrix_.size());
    if (r < 0 || c < 0 || r >= size || c >= size) return false;
    return matrix_[r][c];
}

}  // namespace qrcode
