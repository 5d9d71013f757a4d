#pragma once
// The fixed tables of QR Code model 2 (ISO/IEC 18004) that the encoder
// needs: the versions with their alignment-pattern centres and their
// error-correction block structure at level L, the encoding modes with their
// indicators and character-count widths, and the alphanumeric character set.
#include <array>
#include <vector>

namespace qrcode::qr {

// One kind of error-correction block: how many blocks of this kind there are
// and how many data codewords each of them holds.
struct TECB {
    int Count;
    int DataCodewords;
};

// The blocks of one version at one level: the EC codewords of every block
// and the (at most two) block kinds, the shorter blocks first.
struct TECBlocks {
    int ECCodewordsPerBlock;
    std::array<TECB, 2> Blocks;

    int NumBlocks() const;
    int TotalDataCodewords() const;
    int TotalECCodewords() const;
};

// One of the 40 versions. The symbol always uses level L, the only block
// set kept here.
struct TVersion {
    int Number;                         // 1..40
    int TotalCodewords;                 // data plus EC codewords
    std::vector<int> AlignmentCentres;  // row/column centres, empty for version 1
    TECBlocks BlocksL;

    int Dimension() const { return 17 + 4 * Number; }
    int DataCodewordsL() const { return BlocksL.TotalDataCodewords(); }
};

constexpr int MinVersion = 1;
constexpr int MaxVersion = 40;

// The version of a number 1..40; raises EQRCodeError for any other number.
const TVersion& VersionByNumber(int number);

// The error-correction level; only L is used. Its value is the two level bits
// of the format information.
enum class TErrorCorrectionLevel { L = 1, M = 0, Q = 3, H = 2 };

enum class TMode { Numeric, Alphanumeric, Byte };

// The four-bit mode indicator.
int ModeIndicator(TMode mode);
// The width in bits of the character-count field of a mode in a version.
int CharacterCountBits(TMode mode, int version);

// The value 0..44 of a character of the alphanumeric set, or -1.
int AlphanumericValue(unsigned char c);

}  // namespace qrcode::qr
