#pragma once
// The module matrix of a QR symbol under construction and the steps that
// fill it: function patterns, format and version information, data
// placement with a mask.
#include <cstdint>
#include <vector>

#include "qrcode/QrCodeBits.h"

namespace qrcode::qr {

// A square matrix of bytes: 0 light, 1 dark, Unset not yet placed.
class TByteMatrix {
public:
    static constexpr uint8_t Unset = 255;

    explicit TByteMatrix(int size) : size_(size), cells_(size * size, Unset) {}

    int Size() const { return size_; }
    uint8_t Get(int row, int column) const { return cells_[row * size_ + column]; }
    void Set(int row, int column, uint8_t value) { cells_[row * size_ + column] = value; }
    bool IsSet(int row, int column) const { return Get(row, column) != Unset; }

private:
    int size_;
    std::vector<uint8_t> cells_;
};

namespace TMatrixUtil {

// The 15 format bits of level L and a mask 0..7: the two level bits and the
// three mask bits, their 10-bit BCH code (generator 0x537), XOR 0x5412.
int FormatInfoBits(int mask);
// The 18 version bits of a version 7..40: the version number and its 12-bit
// BCH code (generator 0x1F25).
int VersionInfoBits(int version);

// True where the mask (0..7) inverts the data module at row i, column j.
bool MaskCondition(int mask, int i, int j);

// Finder patterns with separators, the dark module, alignment patterns and
// timing patterns of a version on an empty matrix of its size.
void EmbedBasicPatterns(int version, TByteMatrix& matrix);
// Format information in both places (overwriting any earlier one).
void EmbedFormatInfo(int mask, TByteMatrix& matrix);
// Version information in both 6 x 3 blocks, for versions 7 and above.
void EmbedVersionInfo(int version, TByteMatrix& matrix);
// The data stream in the two-column zigzag from the bottom-right corner into
// every module still unset, 0 once the stream is exhausted, inverted where
// the mask condition holds. Raises EQRCodeError when the stream is longer
// than the free modules.
void EmbedDataBits(const TBitArray& bits, int mask, TByteMatrix& matrix);

// The whole symbol of a version for an interleaved codeword stream and a mask.
TByteMatrix BuildMatrix(const TBitArray& codewords, int version, int mask);

}  // namespace TMatrixUtil

}  // namespace qrcode::qr
