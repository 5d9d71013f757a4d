/*
 * Turns a text into a finished QR symbol in a fixed order. Encode builds the payload, picks the
 * version from its bit count, frames it into data codewords, then splits them into blocks, adds
 * error correction and interleaves them. It then builds all eight masked matrices and scores them,
 * and builds the chosen one once more. Level L is fixed at every step, and all sizes come from
 * VersionByNumber. Each step checks its sizes against the version tables and raises EQRCodeError
 * through Fail when they disagree.
 */
#include "qrcode/QrCodeEncoder.h"

#include <algorithm>
#include <string>

#include "qrcode/QrCodeError.h"
#include "qrcode/QrCodeMask.h"
#include "qrcode/QrCodeReedSolomon.h"
#include "rtl/Cp1252.h"

namespace qrcode::qr::TEncoder {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw EQRCodeError("Falha interna do QR Code: " + what);
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool AllOf(const std::string& text, bool (*accept)(unsigned char)) {
    for (unsigned char c : text)
        if (!accept(c)) return false;
    return true;
}

bool IsAlphanumeric(unsigned char c) { return AlphanumericValue(c) >= 0; }
// A byte fails when its Windows-1252 code point is 0x100 or above; such a byte in the text moves
// Automatic on to UTF-8.
bool IsLatin1(unsigned char c) { return rtl::Cp1252ToUnicode(c) < 0x100; }

TQRCodeEncoding ResolveAutomatic(const std::string& text) {
    // An empty text falls through to Utf8WithBom, so it encodes as the three BOM bytes alone.
    if (!text.empty()) {
        if (AllOf(text, IsDigit)) return TQRCodeEncoding::Numeric;
        if (AllOf(text, IsAlphanumeric)) return TQRCodeEncoding::Alphanumeric;
        if (AllOf(text, IsLatin1)) return TQRCodeEncoding::Iso88591;
    }
    return TQRCodeEncoding::Utf8WithBom;
}

void AppendNumeric(const std::string& digits, TBitArray& bits) {
    size_t i = 0;
    // Three digits become 10 bits, two leftover digits become 7 bits and one becomes 4 bits, e.g.
    // "12345" gives 123 in 10 bits plus 45 in 7 bits, 17 bits in all.
    for (; i + 3 <= digits.size(); i += 3)
        bits.AppendBits(std::stoi(digits.substr(i, 3)), 10);
    if (digits.size() - i == 2) bits.AppendBits(std::stoi(digits.substr(i, 2)), 7);
    else if (digits.size() - i == 1) bits.AppendBits(digits[i] - '0', 4);
}

void AppendAlphanumeric(const std::string& chars, TBitArray& bits) {
    size_t i = 0;
    // Each pair becomes 45 × first + second in 11 bits, and an odd last character takes 6 bits,
    // e.g. 5 characters give 2 × 11 + 6 = 28 bits.
    for (; i + 2 <= chars.size(); i += 2)
        bits.AppendBits(45 * AlphanumericValue(chars[i]) + AlphanumericValue(chars[i + 1]), 11);
    if (i < chars.size()) bits.AppendBits(AlphanumericValue(chars[i]), 6);
}

// The 4-bit mode indicator plus the character-count field, whose width depends on the version.
int HeaderBits(TMode mode, int version) { return 4 + CharacterCountBits(mode, version); }

int SmallestVersionFor(int bits) {
    // Bits are rounded up to whole bytes, and the first version whose level-L data capacity holds
    // them is taken.
    const int bytes = (bits + 7) / 8;
    for (int v = MinVersion; v <= MaxVersion; ++v)
        if (VersionByNumber(v).DataCodewordsL() >= bytes) return v;
    throw EQRCodeError(
        "Texto longo demais para o QR Code: os dados (" + std::to_string(bytes) +
        " bytes) excedem a capacidade da versão 40 com correção de erros nível L (" +
        std::to_string(VersionByNumber(MaxVersion).DataCodewordsL()) + " bytes).");
}

}  // namespace

TPayload BuildPayload(const std::string& text, TQRCodeEncoding encoding) {
    TPayload p{TMode::Byte, encoding, 0, {}, {}};
    if (encoding == TQRCodeEncoding::Automatic) p.Encoding = ResolveAutomatic(text);
    std::string kept;
    switch (p.Encoding) {
        case TQRCodeEncoding::Numeric:
            p.Mode = TMode::Numeric;
            // Characters outside the mode's set are dropped without error, and CharacterCount
            // counts only the characters kept.
            for (unsigned char c : text)
                if (IsDigit(c)) kept += static_cast<char>(c);
            AppendNumeric(kept, p.DataBits);
            p.CharacterCount = static_cast<int>(kept.size());
            return p;
        case TQRCodeEncoding::Alphanumeric:
            p.Mode = TMode::Alphanumeric;
            for (unsigned char c : text)
                if (IsAlphanumeric(c)) kept += static_cast<char>(c);
            AppendAlphanumeric(kept, p.DataBits);
            p.CharacterCount = static_cast<int>(kept.size());
            return p;
        case TQRCodeEncoding::Iso88591:
            for (unsigned char c : text)
                if (IsLatin1(c)) p.Bytes.push_back(static_cast<uint8_t>(rtl::Cp1252ToUnicode(c)));
            break;
        case TQRCodeEncoding::Utf8WithBom:
            // The BOM comes first, and then the fallthrough appends the UTF-8 bytes after it.
            p.Bytes = {0xEF, 0xBB, 0xBF};
            [[fallthrough]];
        case TQRCodeEncoding::Utf8: {
            const std::string utf8 = rtl::AnsiToUtf8(text);
            p.Bytes.insert(p.Bytes.end(), utf8.begin(), utf8.end());
            break;
        }
        default:
            // Fail never returns, so no value is needed after it.
            Fail("seletor de codificação inexistente.");
    }
    p.Mode = TMode::Byte;
    for (uint8_t b : p.Bytes) p.DataBits.AppendBits(b, 8);
    p.CharacterCount = static_cast<int>(p.Bytes.size());
    return p;
}

int ChooseVersion(TMode mode, int dataBits) {
    // The width of the count field depends on the version, so the first pass guesses with the
    // smallest version's width, and the second pass measures again with the width of the version
    // that guess found.
    const int provisional = SmallestVersionFor(HeaderBits(mode, MinVersion) + dataBits);
    return SmallestVersionFor(HeaderBits(mode, provisional) + dataBits);
}

TBitArray BuildDataCodewords(const TPayload& payload, int version) {
    const int capacityBits = VersionByNumber(version).DataCodewordsL() * 8;
    const int countBits = CharacterCountBits(payload.Mode, version);
    // The count must fit the field, e.g. an 8-bit field holds at most 255.
    if (payload.CharacterCount >= (1 << countBits)) Fail("contagem de caracteres não cabe no campo.");
    TBitArray bits;
    bits.AppendBits(ModeIndicator(payload.Mode), 4);
    bits.AppendBits(payload.CharacterCount, countBits);
    bits.AppendBitArray(payload.DataBits);
    if (bits.Size() > capacityBits) Fail("dados maiores que a capacidade da versão.");
    // The terminator is up to four zero bits, fewer when the capacity is reached first; zero bits
    // then fill up to the next byte boundary.
    for (int i = 0; i < 4 && bits.Size() < capacityBits; ++i) bits.AppendBit(false);
    while (bits.Size() % 8 != 0) bits.AppendBit(false);
    // Pad bytes 0xEC and 0x11 alternate until the capacity is reached, e.g. 104 bits in a 152-bit
    // capacity take six pad bytes, starting with 0xEC.
    for (bool first = true; bits.Size() < capacityBits; first = !first)
        bits.AppendBits(first ? 0xEC : 0x11, 8);
    return bits;
}

std::vector<TBlockPair> SplitIntoBlocks(const TBitArray& dataCodewords, int version) {
    const TECBlocks& ec = VersionByNumber(version).BlocksL;
    const std::vector<uint8_t> data = dataCodewords.ToBytes();
    // The stream must be whole bytes and exactly as long as the table's data total, or the slices
    // below would read past the end or leave bytes unused.
    if (dataCodewords.Size() % 8 != 0 || static_cast<int>(data.size()) != ec.TotalDataCodewords())
        Fail("divisão em blocos não confere.");
    TReedSolomonEncoder rs;
    std::vector<TBlockPair> blocks;
    size_t offset = 0;
    // The block kinds are taken in table order, and each block takes the next consecutive slice of
    // data and gets ECCodewordsPerBlock EC bytes.
    for (const TECB& kind : ec.Blocks)
        for (int b = 0; b < kind.Count; ++b) {
            TBlockPair pair;
            pair.DataBytes.assign(data.begin() + offset, data.begin() + offset + kind.DataCodewords);
            offset += kind.DataCodewords;
            pair.ECBytes = rs.Encode(pair.DataBytes, ec.ECCodewordsPerBlock);
            blocks.push_back(std::move(pair));
        }
    return blocks;
}

TBitArray InterleaveWithECBytes(const TBitArray& dataCodewords, int version) {
    const std::vector<TBlockPair> blocks = SplitIntoBlocks(dataCodewords, version);
    size_t maxData = 0;
    for (const TBlockPair& b : blocks) maxData = std::max(maxData, b.DataBytes.size());
    TBitArray out;
    // Byte i of every block is taken in turn, and blocks shorter than i are skipped, e.g. blocks
    // of 2 and 3 bytes give A0 B0 A1 B1 B2.
    for (size_t i = 0; i < maxData; ++i)
        for (const TBlockPair& b : blocks)
            if (i < b.DataBytes.size()) out.AppendBits(b.DataBytes[i], 8);
    // Every block has the same number of EC bytes, so this loop needs no length check.
    const size_t ecCount = VersionByNumber(version).BlocksL.ECCodewordsPerBlock;
    for (size_t i = 0; i < ecCount; ++i)
        for (const TBlockPair& b : blocks) out.AppendBits(b.ECBytes[i], 8);
    // The interleaved stream must fill the version's total codeword count exactly.
    if (out.SizeInBytes() != VersionByNumber(version).TotalCodewords)
        Fail("total de palavras-código não confere.");
    return out;
}

std::array<int, 8> MaskPenalties(const TBitArray& codewords, int version) {
    std::array<int, 8> penalties{};
    // Each of the eight masks gets a complete matrix, which is scored and then discarded.
    for (int mask = 0; mask < 8; ++mask)
        penalties[mask] = TMaskUtil::Penalty(TMatrixUtil::BuildMatrix(codewords, version, mask));
    return penalties;
}

int ChooseMask(const std::array<int, 8>& penalties) {
    int best = 0;
    // The strict comparison keeps the lower mask number on a tie.
    for (int mask = 1; mask < 8; ++mask)
        if (penalties[mask] < penalties[best]) best = mask;
    return best;
}

TQRCode Encode(const std::string& text, TQRCodeEncoding encoding) {
    const TPayload payload = BuildPayload(text, encoding);
    const int version = ChooseVersion(payload.Mode, payload.DataBits.Size());
    const TBitArray codewords = InterleaveWithECBytes(BuildDataCodewords(payload, version), version);
    const int mask = ChooseMask(MaskPenalties(codewords, version));
    // The matrix is built once more with the chosen mask, because MaskPenalties keeps only the
    // scores.
    return TQRCode{payload.Mode, TErrorCorrectionLevel::L, version, mask,
                   TMatrixUtil::BuildMatrix(codewords, version, mask)};
}

}  // namespace qrcode::qr::TEncoder
