#pragma once
// The QR-code encoder: a Windows-1252 text and an encoding selector become a
// complete model 2 symbol at error-correction level L, in the smallest of the
// 40 versions that holds the text, with the mask of the lowest penalty.
// Every failure raises EQRCodeError; no partial symbol ever leaves here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qrcode/QrCodeBits.h"
#include "qrcode/QrCodeMatrix.h"
#include "qrcode/QrCodeTables.h"

namespace qrcode {

// How the text is encoded.
enum class TQRCodeEncoding {
    Automatic = 0,     // numeric, else alphanumeric, else byte as Iso88591, else as Utf8WithBom
    Numeric = 1,       // digits only; other characters are dropped
    Alphanumeric = 2,  // the 45-character set; other characters are dropped
    Iso88591 = 3,      // byte mode, one byte per character below 256; others dropped
    Utf8WithBom = 4,   // byte mode, EF BB BF and then the UTF-8 bytes of the text
    Utf8 = 5,          // byte mode, the UTF-8 bytes of the text
};

namespace qr {

// The finished symbol.
struct TQRCode {
    TMode Mode;
    TErrorCorrectionLevel ECLevel;
    int Version;
    int MaskPattern;
    TByteMatrix Matrix;
};

// The data and EC codewords of one block.
struct TBlockPair {
    std::vector<uint8_t> DataBytes;
    std::vector<uint8_t> ECBytes;
};

// What the text contributes before the version is known: its mode, the
// number for the character-count field and the data bits.
struct TPayload {
    TMode Mode;
    TQRCodeEncoding Encoding;  // the selector actually used (never Automatic)
    int CharacterCount;        // characters kept, or bytes in byte mode
    std::vector<uint8_t> Bytes;  // byte mode only
    TBitArray DataBits;
};

namespace TEncoder {

// Mode choice, filtering and data bits of a Windows-1252 text.
TPayload BuildPayload(const std::string& text, TQRCodeEncoding encoding);
// The smallest version whose level-L data capacity holds the mode indicator,
// the character count and `dataBits` bits; EQRCodeError beyond version 40.
int ChooseVersion(TMode mode, int dataBits);
// Header, data, terminator, bit padding and pad bytes up to the data
// capacity of the version at level L.
TBitArray BuildDataCodewords(const TPayload& payload, int version);
// The data codewords split into the version's blocks with their EC codewords.
std::vector<TBlockPair> SplitIntoBlocks(const TBitArray& dataCodewords, int version);
// The interleaved stream: data codewords, then EC codewords, each taken
// column-wise across the blocks.
TBitArray InterleaveWithECBytes(const TBitArray& dataCodewords, int version);
// The penalty of the symbol under each of the eight masks.
std::array<int, 8> MaskPenalties(const TBitArray& codewords, int version);
// The mask of the lowest penalty, the lower number on a tie.
int ChooseMask(const std::array<int, 8>& penalties);

TQRCode Encode(const std::string& text, TQRCodeEncoding encoding);

}  // namespace TEncoder
}  // namespace qr
}  // namespace qrcode
