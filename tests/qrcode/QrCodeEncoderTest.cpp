// The QR-code encoder against values of the QR standard: codewords, format
// and version information, capacities, table consistency and penalties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrcode/QrCodeEncoder.h"
#include "qrcode/QrCodeError.h"
#include "qrcode/QrCodeMask.h"
#include "qrcode/QrCodeMatrix.h"
#include "qrcode/QrCodeReedSolomon.h"

namespace {

using namespace qrcode;
using namespace qrcode::qr;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

TBitArray BitsOf(const std::vector<uint8_t>& bytes) {
    TBitArray bits;
    for (uint8_t b : bytes) bits.AppendBits(b, 8);
    return bits;
}

int BitsFromString(const std::string& s) {
    int v = 0;
    for (char c : s) v = v * 2 + (c == '1');
    return v;
}

// ---------------------------------------------------------------- codewords

TEST(QrCodeCodewords, NumericTwelveThreeFourFiveAtVersion1L) {
    const TPayload payload = TEncoder::BuildPayload("12345", TQRCodeEncoding::Automatic);
    EXPECT_EQ(payload.Mode, TMode::Numeric);
    ASSERT_EQ(TEncoder::ChooseVersion(payload.Mode, payload.DataBits.Size()), 1);

    const TBitArray data = TEncoder::BuildDataCodewords(payload, 1);
    EXPECT_EQ(data.ToBytes(), Bytes({0x10, 0x14, 0x7B, 0x5A, 0x00, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11,
                                     0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11}));

    const std::vector<TBlockPair> blocks = TEncoder::SplitIntoBlocks(data, 1);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].ECBytes, Bytes({0x9B, 0x8F, 0x29, 0x1B, 0xF3, 0x9C, 0x91}));

    std::vector<uint8_t> expected = data.ToBytes();
    expected.insert(expected.end(), blocks[0].ECBytes.begin(), blocks[0].ECBytes.end());
    EXPECT_EQ(TEncoder::InterleaveWithECBytes(data, 1).ToBytes(), expected);
}

TEST(QrCodeCodewords, ReedSolomonOfTheStandardsExampleBlock) {
    // ISO/IEC 18004 annex example "01234567" at 1-M: 16 data codewords, 10 EC.
    TReedSolomonEncoder rs;
    EXPECT_EQ(rs.Encode(Bytes({0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11,
                               0xEC, 0x11, 0xEC, 0x11}),
                        10),
              Bytes({0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}));
}

TEST(QrCodeCodewords, TerminatorIsShortenedWhenTheCapacityIsReached) {
    // 17 bytes fill version 1-L up to 4 bits: the terminator gets only those.
    const TPayload payload = TEncoder::BuildPayload(std::string(17, 'a'), TQRCodeEncoding::Iso88591);
    ASSERT_EQ(TEncoder::ChooseVersion(payload.Mode, payload.DataBits.Size()), 1);
    const std::vector<uint8_t> data = TEncoder::BuildDataCodewords(payload, 1).ToBytes();
    ASSERT_EQ(data.size(), 19u);
    EXPECT_EQ(data[0], 0x41);  // 0100 and the high half of the count 17
    EXPECT_EQ(data[1], 0x16);  // low half of the count, high half of 'a'
    EXPECT_EQ(data[18], 0x10);  // low half of the last 'a', four terminator bits
}

TEST(QrCodeCodewords, MultiBlockVersionsInterleaveDataThenEC) {
    // Version 5-L has one block, version 6-L two of 68: codeword k of the
    // stream alternates between the blocks.
    std::vector<uint8_t> data(136);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> out = TEncoder::InterleaveWithECBytes(BitsOf(data), 6).ToBytes();
    ASSERT_EQ(out.size(), 172u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 68);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[135], 135);
    const std::vector<TBlockPair> blocks = TEncoder::SplitIntoBlocks(BitsOf(data), 6);
    EXPECT_EQ(out[136], blocks[0].ECBytes[0]);
    EXPECT_EQ(out[137], blocks[1].ECBytes[0]);

    // Version 10-L: blocks of 68, 68, 69, 69; the last data round takes only
    // the longer blocks.
    std::vector<uint8_t> data10(274);
    for (size_t i = 0; i < data10.size(); ++i) data10[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> out10 = TEncoder::InterleaveWithECBytes(BitsOf(data10), 10).ToBytes();
    ASSERT_EQ(out10.size(), 346u);
    EXPECT_EQ(out10[4 * 67 + 0], 67);
    EXPECT_EQ(out10[4 * 67 + 2], static_cast<uint8_t>(136 + 67));
    EXPECT_EQ(out10[4 * 68 + 0], static_cast<uint8_t>(136 + 68));  // block 3, codeword 68
    EXPECT_EQ(out10[4 * 68 + 1], static_cast<uint8_t>(205 + 68));  // block 4, codeword 68
}

TEST(QrCodeCodewords, InternalInconsistenciesRaise) {
    EXPECT_THROW(TEncoder::SplitIntoBlocks(BitsOf(std::vector<uint8_t>(18)), 1), EQRCodeError);
    TPayload tooLong = TEncoder::BuildPayload(std::string(18, 'a'), TQRCodeEncoding::Iso88591);
    EXPECT_THROW(TEncoder::BuildDataCodewords(tooLong, 1), EQRCodeError);
    TByteMatrix m(21);
    TMatrixUtil::EmbedBasicPatterns(1, m);
    EXPECT_THROW(TMatrixUtil::EmbedBasicPatterns(1, m), EQRCodeError);  // patterns already there
    TByteMatrix small(21);
    TMatrixUtil::EmbedBasicPatterns(1, small);
    TMatrixUtil::EmbedFormatInfo(0, small);
    EXPECT_THROW(TMatrixUtil::EmbedDataBits(BitsOf(std::vector<uint8_t>(27)), 0, small), EQRCodeError);
    EXPECT_THROW(VersionByNumber(41), EQRCodeError);
}

// ---------------------------------------------------------------- modes

struct PayloadCase {
    std::string text;
    TQRCodeEncoding encoding;
    TMode mode;
    TQRCodeEncoding used;
    int count;
    std::string bytes;  // byte mode only
};

TEST(QrCodePayload, ModeChoiceAndFiltering) {
    const PayloadCase cases[] = {
        {"12345", TQRCodeEncoding::Automatic, TMode::Numeric, TQRCodeEncoding::Numeric, 5, ""},
        {"HELLO WORLD $%*+-./:", TQRCodeEncoding::Automatic, TMode::Alphanumeric,
         TQRCodeEncoding::Alphanumeric, 20, ""},
        {"Hello", TQRCodeEncoding::Automatic, TMode::Byte, TQRCodeEncoding::Iso88591, 5, "Hello"},
        {"S\xE3o", TQRCodeEncoding::Automatic, TMode::Byte, TQRCodeEncoding::Iso88591, 3, "S\xE3o"},
        {"10 \x80", TQRCodeEncoding::Automatic, TMode::Byte, TQRCodeEncoding::Utf8WithBom, 9,
         "\xEF\xBB\xBF" "10 \xE2\x82\xAC"},
        {"", TQRCodeEncoding::Automatic, TMode::Byte, TQRCodeEncoding::Utf8WithBom, 3, "\xEF\xBB\xBF"},
        {"A1B2 C3", TQRCodeEncoding::Numeric, TMode::Numeric, TQRCodeEncoding::Numeric, 3, ""},
        {"ab CD-1", TQRCodeEncoding::Alphanumeric, TMode::Alphanumeric, TQRCodeEncoding::Alphanumeric, 5, ""},
        {"\x80 \xE7", TQRCodeEncoding::Iso88591, TMode::Byte, TQRCodeEncoding::Iso88591, 2, " \xE7"},
        {"\xE7", TQRCodeEncoding::Utf8WithBom, TMode::Byte, TQRCodeEncoding::Utf8WithBom, 5,
         "\xEF\xBB\xBF\xC3\xA7"},
        {"\xE7", TQRCodeEncoding::Utf8, TMode::Byte, TQRCodeEncoding::Utf8, 2, "\xC3\xA7"},
    };
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TPayload p = TEncoder::BuildPayload(c.text, c.encoding);
        EXPECT_EQ(p.Mode, c.mode);
        EXPECT_EQ(p.Encoding, c.used);
        EXPECT_EQ(p.CharacterCount, c.count);
        EXPECT_EQ(std::string(p.Bytes.begin(), p.Bytes.end()), c.bytes);
    }
}

TEST(QrCodePayload, DataBitsOfNumericAndAlphanumericGroups) {
    // "AC-42": (10*45+12)=462 in 11 bits, (41*45+4)=1849 in 11 bits, 2 in 6 bits.
    const TPayload alnum = TEncoder::BuildPayload("AC-42", TQRCodeEncoding::Alphanumeric);
    TBitArray expected;
    expected.AppendBits(462, 11);
    expected.AppendBits(1849, 11);
    expected.AppendBits(2, 6);
    EXPECT_EQ(alnum.DataBits.ToBytes(), expected.ToBytes());
    EXPECT_EQ(alnum.DataBits.Size(), 28);

    // Selector 1 keeps the digits "0123456": 012 (10), 345 (10), 6 (4 bits).
    const TPayload num = TEncoder::BuildPayload("x0y1z23456", TQRCodeEncoding::Numeric);
    TBitArray expectedNum;
    expectedNum.AppendBits(12, 10);
    expectedNum.AppendBits(345, 10);
    expectedNum.AppendBits(6, 4);
    EXPECT_EQ(num.DataBits.Size(), 24);
    EXPECT_EQ(num.DataBits.ToBytes(), expectedNum.ToBytes());
}

// ---------------------------------------------------------------- versions

struct CapacityCase {
    TQRCodeEncoding encoding;
    char fill;
    int length;
    int version;
};

TEST(QrCodeVersion, SmallestVersionAtTheCapacityBoundaries) {
    // Level-L capacities of the standard's table.
    const CapacityCase cases[] = {
        {TQRCodeEncoding::Numeric, '7', 41, 1},         {TQRCodeEncoding::Numeric, '7', 42, 2},
        {TQRCodeEncoding::Numeric, '7', 552, 9},        {TQRCodeEncoding::Numeric, '7', 553, 10},
        {TQRCodeEncoding::Numeric, '7', 652, 10},       {TQRCodeEncoding::Numeric, '7', 7089, 40},
        {TQRCodeEncoding::Alphanumeric, 'Z', 25, 1},    {TQRCodeEncoding::Alphanumeric, 'Z', 26, 2},
        {TQRCodeEncoding::Alphanumeric, 'Z', 4296, 40}, {TQRCodeEncoding::Iso88591, 'z', 17, 1},
        {TQRCodeEncoding::Iso88591, 'z', 18, 2},        {TQRCodeEncoding::Iso88591, 'z', 230, 9},
        {TQRCodeEncoding::Iso88591, 'z', 231, 10},      {TQRCodeEncoding::Iso88591, 'z', 271, 10},
        {TQRCodeEncoding::Iso88591, 'z', 272, 11},      {TQRCodeEncoding::Iso88591, 'z', 2953, 40},
        {TQRCodeEncoding::Utf8WithBom, 'z', 14, 1},     {TQRCodeEncoding::Utf8WithBom, 'z', 15, 2},
        {TQRCodeEncoding::Utf8WithBom, 'z', 2950, 40},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.encoding)) + " x " + std::to_string(c.length));
        const TQRCode code = TEncoder::Encode(std::string(c.length, c.fill), c.encoding);
        EXPECT_EQ(code.Version, c.version);
        EXPECT_EQ(code.Matrix.Size(), 17 + 4 * c.version);
    }
}

TEST(QrCodeVersion, TextBeyondVersion40Raises) {
    const CapacityCase cases[] = {
        {TQRCodeEncoding::Numeric, '7', 7090, 0},
        {TQRCodeEncoding::Alphanumeric, 'Z', 4297, 0},
        {TQRCodeEncoding::Iso88591, 'z', 2954, 0},
        {TQRCodeEncoding::Utf8WithBom, 'z', 2951, 0},
        {TQRCodeEncoding::Utf8, '\xE7', 1477, 0},  // two UTF-8 bytes each
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.length);
        try {
            TEncoder::Encode(std::string(c.length, c.fill), c.encoding);
            ADD_FAILURE() << "no exception";
        } catch (const EQRCodeError& e) {
            EXPECT_NE(e.Message().find("Texto longo demais para o QR Code"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("versão 40"), std::string::npos);
        }
    }
}

TEST(QrCodeVersion, ByteOrderMarkMayNeedALargerVersion) {
    const std::string text(16, 'q');
    EXPECT_EQ(TEncoder::Encode(text, TQRCodeEncoding::Utf8).Version, 1);
    EXPECT_EQ(TEncoder::Encode(text, TQRCodeEncoding::Utf8WithBom).Version, 2);
}

TEST(QrCodeVersion, EveryVersionsTablesAddUp) {
    // Remainder bits of the standard: modules left over after the codewords.
    const auto remainderBits = [](int v) {
        if (v == 1 || (v >= 7 && v <= 13) || v >= 35) return 0;
        if (v <= 6) return 7;
        if (v <= 20 || v >= 28) return 3;
        return 4;
    };
    for (int v = MinVersion; v <= MaxVersion; ++v) {
        SCOPED_TRACE(v);
        const TVersion& version = VersionByNumber(v);
        EXPECT_EQ(version.Number, v);
        EXPECT_EQ(version.BlocksL.TotalDataCodewords() + version.BlocksL.TotalECCodewords(),
                  version.TotalCodewords);
        if (version.BlocksL.Blocks[1].Count > 0) {  // the longer blocks hold one codeword more
            EXPECT_EQ(version.BlocksL.Blocks[1].DataCodewords, version.BlocksL.Blocks[0].DataCodewords + 1);
        }
        if (v > 1) {
            EXPECT_EQ(version.AlignmentCentres.back(), version.Dimension() - 7);
        }

        TByteMatrix m(version.Dimension());
        TMatrixUtil::EmbedBasicPatterns(v, m);
        TMatrixUtil::EmbedFormatInfo(0, m);
        TMatrixUtil::EmbedVersionInfo(v, m);
        int free = 0;
        for (int r = 0; r < m.Size(); ++r)
            for (int c = 0; c < m.Size(); ++c) free += !m.IsSet(r, c);
        EXPECT_EQ(free / 8, version.TotalCodewords);
        EXPECT_EQ(free % 8, remainderBits(v));
    }
}

// ---------------------------------------------------------------- format and version information

// The 15 format bits read from the first copy around the top-left finder and
// from the second copy split between the other two, most significant first.
std::pair<int, int> ReadFormatInfo(const TByteMatrix& m) {
    const int n = m.Size();
    int first = 0, second = 0;
    // First copy: row 8 columns 0..5, 7, 8; then column 8 rows 7, 5..0.
    const std::vector<std::pair<int, int>> around = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4},
                                                     {8, 5}, {8, 7}, {8, 8}, {7, 8}, {5, 8},
                                                     {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
    for (auto [r, c] : around) first = first * 2 + m.Get(r, c);
    // Second copy: column 8 from the bottom row up (7 bits), then row 8 from
    // column n-8 to the right edge (8 bits).
    for (int r = n - 1; r >= n - 7; --r) second = second * 2 + m.Get(r, 8);
    for (int c = n - 8; c < n; ++c) second = second * 2 + m.Get(8, c);
    return {first, second};
}

TEST(QrCodeFormatInfo, EachMasksFormatBitsReadBackFromTheMatrix) {
    const char* expected[8] = {"111011111000100", "111001011110011", "111110110101010",
                               "111100010011101", "110011000101111", "110001100011000",
                               "110110001000001", "110100101110110"};
    const TPayload payload = TEncoder::BuildPayload("12345", TQRCodeEncoding::Automatic);
    const TBitArray codewords = TEncoder::InterleaveWithECBytes(TEncoder::BuildDataCodewords(payload, 1), 1);
    for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(TMatrixUtil::FormatInfoBits(mask), BitsFromString(expected[mask]));
        for (int version : {1, 7}) {
            TBitArray stream = version == 1 ? codewords : TBitArray{};
            const TByteMatrix m = TMatrixUtil::BuildMatrix(stream, version, mask);
            const auto [first, second] = ReadFormatInfo(m);
            EXPECT_EQ(first, BitsFromString(expected[mask]));
            EXPECT_EQ(second, BitsFromString(expected[mask]));
            EXPECT_EQ(m.Get(m.Size() - 8, 8), 1);  // the dark module
        }
    }
}

TEST(QrCodeFormatInfo, VersionInformationOfVersions7And40) {
    struct Case { int version; const char* bits; };
    for (const Case& c : {Case{7, "000111110010010100"}, Case{8, "001000010110111100"},
                          Case{40, "101000110001101001"}}) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(TMatrixUtil::VersionInfoBits(c.version), BitsFromString(c.bits));
        const TByteMatrix m = TMatrixUtil::BuildMatrix(TBitArray{}, c.version, 0);
        const int n = m.Size();
        // Bit i (least significant first) sits at row i/3, column n-11+i%3 in
        // the top-right block and transposed in the bottom-left block.
        int topRight = 0, bottomLeft = 0;
        for (int i = 17; i >= 0; --i) {
            topRight = topRight * 2 + m.Get(i / 3, n - 11 + i % 3);
            bottomLeft = bottomLeft * 2 + m.Get(n - 11 + i % 3, i / 3);
        }
        EXPECT_EQ(topRight, BitsFromString(c.bits));
        EXPECT_EQ(bottomLeft, BitsFromString(c.bits));
    }
    // Below version 7 those blocks carry data, not version information.
    TByteMatrix m6(41);
    TMatrixUtil::EmbedBasicPatterns(6, m6);
    TMatrixUtil::EmbedVersionInfo(6, m6);
    EXPECT_FALSE(m6.IsSet(0, 30));
    EXPECT_FALSE(m6.IsSet(30, 0));
}

TEST(QrCodeFunctionPatterns, FindersTimingAndAlignmentOfVersion2) {
    const TByteMatrix m = TMatrixUtil::BuildMatrix(TBitArray{}, 2, 3);
    const int n = m.Size();
    ASSERT_EQ(n, 25);
    // Finder corners, their light ring and separators.
    for (auto [r, c] : {std::pair{0, 0}, {0, n - 1}, {n - 1, 0}, {3, 3}, {n - 4, 3}, {3, n - 4}})
        EXPECT_EQ(m.Get(r, c), 1) << r << "," << c;
    for (auto [r, c] : {std::pair{1, 1}, {7, 0}, {0, 7}, {n - 8, 0}, {7, n - 1}, {1, n - 2}})
        EXPECT_EQ(m.Get(r, c), 0) << r << "," << c;
    // Timing: dark on even positions.
    for (int k = 8; k < n - 8; ++k) {
        EXPECT_EQ(m.Get(6, k), k % 2 == 0 ? 1 : 0);
        EXPECT_EQ(m.Get(k, 6), k % 2 == 0 ? 1 : 0);
    }
    // The single alignment pattern at (18, 18): dark centre, light ring, dark border.
    EXPECT_EQ(m.Get(18, 18), 1);
    EXPECT_EQ(m.Get(17, 19), 0);
    EXPECT_EQ(m.Get(16, 20), 1);
    EXPECT_EQ(m.Get(20, 17), 1);
}

// ---------------------------------------------------------------- masks and penalties

TByteMatrix MatrixOf(const std::vector<std::string>& rows) {
    TByteMatrix m(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) m.Set(r, c, rows[r][c] == '1');
    return m;
}

// A square matrix whose first row is `row` and whose other rows form a
// checkerboard, which by itself scores nothing under rules 1 to 3.
TByteMatrix FirstRowOverCheckerboard(const std::string& row) {
    std::vector<std::string> rows{row};
    for (size_t r = 1; r < row.size(); ++r) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) line += (r + c) % 2 ? '1' : '0';
        rows.push_back(line);
    }
    return MatrixOf(rows);
}

TEST(QrCodePenalty, RunsAndBlocksAndDarkShare) {
    const TByteMatrix dark = MatrixOf({"11111", "11111", "11111", "11111", "11111"});
    EXPECT_EQ(TMaskUtil::PenaltyRule1(dark), 30);       // ten runs of five
    EXPECT_EQ(TMaskUtil::PenaltyRule2(dark), 48);       // sixteen overlapping blocks
    EXPECT_EQ(TMaskUtil::PenaltyRule4(dark), 100);      // 100 % dark
    const TByteMatrix checker = FirstRowOverCheckerboard("01010");
    EXPECT_EQ(TMaskUtil::Penalty(checker), 0);           // 12 of 25 dark: 48 %
    EXPECT_EQ(TMaskUtil::PenaltyRule1(FirstRowOverCheckerboard("1111111")), 5);  // run of 7
    EXPECT_EQ(TMaskUtil::PenaltyRule2(MatrixOf({"110", "110", "001"})), 3);
    // 7 of 25 dark = 28 %: 22 points off, four full steps of 5.
    EXPECT_EQ(TMaskUtil::PenaltyRule4(MatrixOf({"11100", "11100", "10000", "00000", "00000"})), 40);
    // 11 of 25 dark = 44 %: one full step.
    EXPECT_EQ(TMaskUtil::PenaltyRule4(MatrixOf({"11111", "11111", "10000", "00000", "00000"})), 10);
}

TEST(QrCodePenalty, FinderLikePatternsNeedFourLightModulesInsideTheSymbol) {
    struct Case { const char* row; int penalty; };
    const Case cases[] = {
        {"10111010000", 40},       // followed by four light modules
        {"00001011101", 40},       // preceded by four light modules
        {"000010111010000", 40},   // both: one occurrence
        {"1011101000", 0},         // only three light modules before the edge
        {"0001011101000", 0},      // three on each side
        {"10111011011101", 0},     // no light run at all
        {"101110100001011101", 80},  // two occurrences sharing the light run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(TMaskUtil::PenaltyRule3(FirstRowOverCheckerboard(c.row)), c.penalty);
    }
}

TEST(QrCodePenalty, LowestPenaltyWinsAndTiesGoToTheLowerMask) {
    EXPECT_EQ(TEncoder::ChooseMask({500, 420, 420, 600, 420, 700, 800, 900}), 1);
    EXPECT_EQ(TEncoder::ChooseMask({300, 300, 300, 300, 300, 300, 300, 300}), 0);
    EXPECT_EQ(TEncoder::ChooseMask({300, 300, 300, 300, 300, 300, 300, 299}), 7);

    // The finished symbol's format information names the mask it carries.
    const TQRCode code =
        TEncoder::Encode("HTTP://WWW.EXEMPLO.COM.BR/QRCODE?P=123", TQRCodeEncoding::Automatic);
    EXPECT_EQ(ReadFormatInfo(code.Matrix).first, TMatrixUtil::FormatInfoBits(code.MaskPattern));
}

TEST(QrCodeMask, ConditionsOfTheEightMasks) {
    // Row 1 of each mask over columns 0..5, from the standard's definitions.
    const char* row1[8] = {"010101", "000000", "100100", "001001", "111000", "100000", "111000", "000111"};
    for (int mask = 0; mask < 8; ++mask) {
        std::string got;
        for (int j = 0; j < 6; ++j) got += TMatrixUtil::MaskCondition(mask, 1, j) ? '1' : '0';
        EXPECT_EQ(got, row1[mask]) << mask;
    }
}

}  // namespace
