/*
 * Implements the appends and the byte packing of TBitArray. Bits are stored one per element in
 * stream order, so appends only push to the end and ToBytes only reads.
 */
#include "qrcode/QrCodeBits.h"

#include "qrcode/QrCodeError.h"

namespace qrcode::qr {

void TBitArray::AppendBits(uint32_t value, int numBits) {
    if (numBits < 0 || numBits > 32)
        throw EQRCodeError("Falha interna do QR Code: quantidade de bits inválida.");
    // The bits are taken from the highest one down, e.g. value 5 with numBits 4 appends 0, 1, 0,
    // 1.
    for (int i = numBits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1u) != 0);
}

void TBitArray::AppendBitArray(const TBitArray& other) {
    bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end());
}

std::vector<uint8_t> TBitArray::ToBytes() const {
    std::vector<uint8_t> bytes(SizeInBytes(), 0);
    for (int i = 0; i < Size(); ++i)
        if (bits_[i]) bytes[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
    return bytes;
}

}  // namespace qrcode::qr
