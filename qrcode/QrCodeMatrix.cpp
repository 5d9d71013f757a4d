/*
 * Fills a fresh matrix, every cell Unset, in a fixed order: function patterns, format information,
 * version information, and last the data. The order is required, because EmbedDataBits writes only
 * into cells still Unset, so every other module must be placed before it runs. Finder, alignment
 * and version modules go through SetFunction, which raises on an already set cell. Timing and
 * format modules are written with Set directly. FormatInfoBits and VersionInfoBits compute their
 * codes with the shared BCH remainder. MaskCondition is applied only to data modules.
 */
#include "qrcode/QrCodeMatrix.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "qrcode/QrCodeError.h"
#include "qrcode/QrCodeTables.h"

namespace qrcode::qr::TMatrixUtil {

namespace {

void Fail(const char* what) {
    throw EQRCodeError(std::string("Falha interna do QR Code: ") + what);
}

// Sets a function module that must still be free.
void SetFunction(TByteMatrix& m, int row, int column, bool dark) {
    // Overlapping patterns raise instead of overwriting, so a wrong table or position shows up as
    // an error.
    if (m.IsSet(row, column)) Fail("padrão sobreposto a um módulo já definido.");
    m.Set(row, column, dark ? 1 : 0);
}

// A finder pattern whose top-left corner is (row, column), with the light
// separator around it where it lies inside the symbol.
void EmbedFinderPattern(TByteMatrix& m, int row, int column) {
    for (int dr = -1; dr <= 7; ++dr)
        for (int dc = -1; dc <= 7; ++dc) {
            const int r = row + dr, c = column + dc;
            if (r < 0 || c < 0 || r >= m.Size() || c >= m.Size()) continue;
            // The ring distance from the centre (3, 3) picks the colour: 0 and 1 are dark, 2 is
            // light, 3 is the dark edge, and 4 is the light separator, e.g. dr = −1, dc = 3 gives
            // 4.
            const int dist = std::max(std::abs(dr - 3), std::abs(dc - 3));
            SetFunction(m, r, c, dist != 2 && dist != 4);
        }
}

void EmbedAlignmentPattern(TByteMatrix& m, int centreRow, int centreColumn) {
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
            SetFunction(m, centreRow + dr, centreColumn + dc,
                        std::max(std::abs(dr), std::abs(dc)) != 1);
}

int BchRemainder(int value, int degree, int generator) {
    int rem = value;
    // Each step shifts one bit and XORs the generator when the bit leaving the degree-bit window
    // is 1, which gives value × x^degree mod generator; both callers pass values narrower than
    // degree bits.
    for (int i = 0; i < degree; ++i) rem = (rem << 1) ^ (((rem >> (degree - 1)) & 1) * generator);
    return rem & ((1 << degree) - 1);
}

}  // namespace

int FormatInfoBits(int mask) {
    const int data = (static_cast<int>(TErrorCorrectionLevel::L) << 3) | mask;
    // The 5 data bits, followed by their 10 remainder bits, and the whole 15 bits XORed with
    // 0x5412.
    return ((data << 10) | BchRemainder(data, 10, 0x537)) ^ 0x5412;
}

int VersionInfoBits(int version) {
    // 6 version bits above 12 remainder bits make 18 bits.
    return (version << 12) | BchRemainder(version, 12, 0x1F25);
}

bool MaskCondition(int mask, int i, int j) {
    switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        case 7: return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
    }
    // Fail throws; the return only closes the function.
    Fail("máscara inexistente.");
    return false;
}

void EmbedBasicPatterns(int version, TByteMatrix& m) {
    const int size = m.Size();
    EmbedFinderPattern(m, 0, 0);
    EmbedFinderPattern(m, 0, size - 7);
    EmbedFinderPattern(m, size - 7, 0);
    // The single dark module beside the bottom-left separator.
    SetFunction(m, size - 8, 8, true);
    for (int row : VersionByNumber(version).AlignmentCentres)
        for (int column : VersionByNumber(version).AlignmentCentres)
            if (!m.IsSet(row, column)) EmbedAlignmentPattern(m, row, column);
    // Timing patterns between the separators; where an alignment pattern
    // crosses them its modules already have the same colour.
    for (int k = 8; k < size - 8; ++k) {
        // On row 6 and column 6, even positions are dark, and cells already set are left as they
        // are.
        if (!m.IsSet(6, k)) m.Set(6, k, k % 2 == 0 ? 1 : 0);
        if (!m.IsSet(k, 6)) m.Set(k, 6, k % 2 == 0 ? 1 : 0);
    }
}

void EmbedFormatInfo(int mask, TByteMatrix& m) {
    const int size = m.Size();
    const int bits = FormatInfoBits(mask);
    auto bit = [bits](int i) -> uint8_t { return (bits >> i) & 1; };
    // Bits 0–5 go down column 8 and bits 9–14 go along row 8 toward column 0; both skip the timing
    // line at index 6.
    for (int i = 0; i <= 5; ++i) m.Set(i, 8, bit(i));
    m.Set(7, 8, bit(6));
    m.Set(8, 8, bit(7));
    m.Set(8, 7, bit(8));
    for (int i = 9; i < 15; ++i) m.Set(8, 14 - i, bit(i));
    // The second copy: bits 0–7 run leftward from the right edge of row 8, and bits 8–14 run down
    // column 8 from row size − 7, which leaves the dark module at row size − 8 untouched.
    for (int i = 0; i < 8; ++i) m.Set(8, size - 1 - i, bit(i));
    for (int i = 8; i < 15; ++i) m.Set(size - 15 + i, 8, bit(i));
}

void EmbedVersionInfo(int version, TByteMatrix& m) {
    if (version < 7) return;
    const int size = m.Size();
    const int bits = VersionInfoBits(version);
    for (int i = 0; i < 18; ++i) {
        const bool dark = ((bits >> i) & 1) != 0;
        // i % 3 steps across the three columns and i / 3 down the six rows, e.g. i = 4 gives a =
        // size − 10, b = 1; the bottom-left copy swaps them.
        const int a = size - 11 + i % 3, b = i / 3;
        SetFunction(m, b, a, dark);  // top right
        SetFunction(m, a, b, dark);  // bottom left
    }
}

void EmbedDataBits(const TBitArray& bits, int mask, TByteMatrix& m) {
    const int size = m.Size();
    int index = 0;
    for (int right = size - 1; right >= 1; right -= 2) {
        // Column 6 is skipped: the pair after it becomes 5 and 4, so the pairs end at columns 1
        // and 0.
        if (right == 6) right = 5;  // the vertical timing column
        // The direction alternates from pair to pair, e.g. with size 21, right 20 runs upward, 18
        // downward, 8 upward and 5 downward.
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < size; ++step) {
            const int row = upward ? size - 1 - step : step;
            for (int k = 0; k < 2; ++k) {
                const int column = right - k;
                if (m.IsSet(row, column)) continue;
                // Once the stream is exhausted the module takes 0 before masking, so the mask can
                // still make it dark.
                bool dark = index < bits.Size() && bits.Get(index);
                ++index;
                if (MaskCondition(mask, row, column)) dark = !dark;
                m.Set(row, column, dark ? 1 : 0);
            }
        }
    }
    // The count includes every position visited, so more bits than free modules raise here.
    if (index < bits.Size()) Fail("dados maiores que a área do símbolo.");
}

TByteMatrix BuildMatrix(const TBitArray& codewords, int version, int mask) {
    TByteMatrix m(VersionByNumber(version).Dimension());
    EmbedBasicPatterns(version, m);
    EmbedFormatInfo(mask, m);
    EmbedVersionInfo(version, m);
    EmbedDataBits(codewords, mask, m);
    return m;
}

}  // namespace qrcode::qr::TMatrixUtil
