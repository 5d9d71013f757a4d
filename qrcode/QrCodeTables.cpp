/*
 * Holds the level-L version table, the mode indicators with their character-count widths and the
 * alphanumeric set, and looks them up. VersionByNumber maps 1..40 onto kVersions[number - 1], so
 * the table rows must stay in version order. ModeIndicator and CharacterCountBits index kModes by
 * the enumerator value of TMode, so kModes must list Numeric, Alphanumeric and Byte in that order.
 * AlphanumericValue gives a character's position in kAlphanumericSet, which is the value the
 * alphanumeric mode encodes.
 */
#include "qrcode/QrCodeTables.h"

#include <string>

#include "qrcode/QrCodeError.h"

namespace qrcode::qr {

// A version with one block kind has {0, 0} as its second kind, which adds nothing here.
int TECBlocks::NumBlocks() const { return Blocks[0].Count + Blocks[1].Count; }

// Example, version 10: 2·68 + 2·69 = 274 data codewords.
int TECBlocks::TotalDataCodewords() const {
    return Blocks[0].Count * Blocks[0].DataCodewords + Blocks[1].Count * Blocks[1].DataCodewords;
}

// Every block carries the same EC count. Example, version 10: 4 blocks · 18 = 72, and 274 + 72 =
// 346, the version's TotalCodewords.
int TECBlocks::TotalECCodewords() const { return NumBlocks() * ECCodewordsPerBlock; }

namespace {

// Version, total codewords, alignment centres, level-L blocks: EC codewords
// per block, then {count, data codewords} of each block kind.
const std::array<TVersion, MaxVersion> kVersions = {{
    {1, 26, {}, {7, {{{1, 19}, {0, 0}}}}},
    {2, 44, {6, 18}, {10, {{{1, 34}, {0, 0}}}}},
    {3, 70, {6, 22}, {15, {{{1, 55}, {0, 0}}}}},
    {4, 100, {6, 26}, {20, {{{1, 80}, {0, 0}}}}},
    {5, 134, {6, 30}, {26, {{{1, 108}, {0, 0}}}}},
    {6, 172, {6, 34}, {18, {{{2, 68}, {0, 0}}}}},
    {7, 196, {6, 22, 38}, {20, {{{2, 78}, {0, 0}}}}},
    {8, 242, {6, 24, 42}, {24, {{{2, 97}, {0, 0}}}}},
    {9, 292, {6, 26, 46}, {30, {{{2, 116}, {0, 0}}}}},
    {10, 346, {6, 28, 50}, {18, {{{2, 68}, {2, 69}}}}},
    {11, 404, {6, 30, 54}, {20, {{{4, 81}, {0, 0}}}}},
    {12, 466, {6, 32, 58}, {24, {{{2, 92}, {2, 93}}}}},
    {13, 532, {6, 34, 62}, {26, {{{4, 107}, {0, 0}}}}},
    {14, 581, {6, 26, 46, 66}, {30, {{{3, 115}, {1, 116}}}}},
    {15, 655, {6, 26, 48, 70}, {22, {{{5, 87}, {1, 88}}}}},
    {16, 733, {6, 26, 50, 74}, {24, {{{5, 98}, {1, 99}}}}},
    {17, 815, {6, 30, 54, 78}, {28, {{{1, 107}, {5, 108}}}}},
    {18, 901, {6, 30, 56, 82}, {30, {{{5, 120}, {1, 121}}}}},
    {19, 991, {6, 30, 58, 86}, {28, {{{3, 113}, {4, 114}}}}},
    {20, 1085, {6, 34, 62, 90}, {28, {{{3, 107}, {5, 108}}}}},
    {21, 1156, {6, 28, 50, 72, 94}, {28, {{{4, 116}, {4, 117}}}}},
    {22, 1258, {6, 26, 50, 74, 98}, {28, {{{2, 111}, {7, 112}}}}},
    {23, 1364, {6, 30, 54, 78, 102}, {30, {{{4, 121}, {5, 122}}}}},
    {24, 1474, {6, 28, 54, 80, 106}, {30, {{{6, 117}, {4, 118}}}}},
    {25, 1588, {6, 32, 58, 84, 110}, {26, {{{8, 106}, {4, 107}}}}},
    {26, 1706, {6, 30, 58, 86, 114}, {28, {{{10, 114}, {2, 115}}}}},
    {27, 1828, {6, 34, 62, 90, 118}, {30, {{{8, 122}, {4, 123}}}}},
    {28, 1921, {6, 26, 50, 74, 98, 122}, {30, {{{3, 117}, {10, 118}}}}},
    {29, 2051, {6, 30, 54, 78, 102, 126}, {30, {{{7, 116}, {7, 117}}}}},
    {30, 2185, {6, 26, 52, 78, 104, 130}, {30, {{{5, 115}, {10, 116}}}}},
    {31, 2323, {6, 30, 56, 82, 108, 134}, {30, {{{13, 115}, {3, 116}}}}},
    {32, 2465, {6, 34, 60, 86, 112, 138}, {30, {{{17, 115}, {0, 0}}}}},
    {33, 2611, {6, 30, 58, 86, 114, 142}, {30, {{{17, 115}, {1, 116}}}}},
    {34, 2761, {6, 34, 62, 90, 118, 146}, {30, {{{13, 115}, {6, 116}}}}},
    {35, 2876, {6, 30, 54, 78, 102, 126, 150}, {30, {{{12, 121}, {7, 122}}}}},
    {36, 3034, {6, 24, 50, 76, 102, 128, 154}, {30, {{{6, 121}, {14, 122}}}}},
    {37, 3196, {6, 28, 54, 80, 106, 132, 158}, {30, {{{17, 122}, {4, 123}}}}},
    {38, 3362, {6, 32, 58, 84, 110, 136, 162}, {30, {{{4, 122}, {18, 123}}}}},
    {39, 3532, {6, 26, 54, 82, 110, 138, 166}, {30, {{{20, 117}, {4, 118}}}}},
    {40, 3706, {6, 30, 58, 86, 114, 142, 170}, {30, {{{19, 118}, {6, 119}}}}},
}};

// One encoding mode: its four-bit indicator and the widths of its character-count field for the
// three version ranges.
struct TModeInfo {
    int Indicator;
    std::array<int, 3> CountBits;  // versions 1-9, 10-26, 27-40
};

// Indexed by static_cast<int>(TMode), so the row order is the enum order.
constexpr TModeInfo kModes[] = {
    {0x1, {10, 12, 14}},  // numeric
    {0x2, {9, 11, 13}},   // alphanumeric
    {0x4, {8, 16, 16}},   // byte
};

// A character's index here is its value: digits 0–9, 'A'–'Z' 10–35, space 36, then '$' 37 through
// ':' 44.
constexpr char kAlphanumericSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

}  // namespace

// Checked before indexing, since kVersions has exactly MaxVersion rows.
const TVersion& VersionByNumber(int number) {
    if (number < MinVersion || number > MaxVersion)
        throw EQRCodeError("Falha interna do QR Code: versão " + std::to_string(number) +
                           " inexistente.");
    return kVersions[number - 1];
}

// Not range-checked; a TMode value outside the three enumerators would index past kModes.
int ModeIndicator(TMode mode) { return kModes[static_cast<int>(mode)].Indicator; }

int CharacterCountBits(TMode mode, int version) {
    // Example: version 9 falls in range 0 (byte mode 8 bits), version 10 in range 1 (16 bits), and
    // version 27 in range 2.
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    return kModes[static_cast<int>(mode)].CountBits[range];
}

// Linear search over the 45 characters; the string's terminating '\0' is not compared, so a NUL
// byte gives -1. Lowercase letters are not in the set, e.g. 'a' gives -1 and 'Z' gives 35.
int AlphanumericValue(unsigned char c) {
    for (int i = 0; i < 45; ++i)
        if (static_cast<unsigned char>(kAlphanumericSet[i]) == c) return i;
    return -1;
}

}  // namespace qrcode::qr
