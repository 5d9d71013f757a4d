#pragma once
// A growable bit string for the QR-code data stream; bits are appended most
// significant first and read back as bytes.
#include <cstdint>
#include <vector>

namespace qrcode::qr {

class TBitArray {
public:
    int Size() const { return static_cast<int>(bits_.size()); }
    int SizeInBytes() const { return (Size() + 7) / 8; }
    bool Get(int index) const { return bits_[index]; }

    void AppendBit(bool bit) { bits_.push_back(bit); }
    // The low `numBits` bits of `value` (0..32), most significant first.
    void AppendBits(uint32_t value, int numBits);
    void AppendBitArray(const TBitArray& other);

    // The bits packed into bytes, most significant bit first; a last partial
    // byte is padded with zero bits.
    std::vector<uint8_t> ToBytes() const;

private:
    std::vector<bool> bits_;
};

}  // namespace qrcode::qr
