// The QR-code object the NFC-e receipt draws from: sizes with the quiet
// zone, module access, setters, and failures that leave it untouched.
#include <gtest/gtest.h>

#include <string>

#include "qrcode/TesseraQRCode.h"

namespace {

using qrcode::EQRCodeError;
using qrcode::TQRCodeEncoding;
using qrcode::TTesseraQRCode;

// A new object holds no symbol, so it reports zero rows and columns, a quiet zone of 4 and
// automatic encoding, and (0, 0) reads light. Setting the empty text again changes nothing, so no
// symbol is made.
TEST(TesseraQRCode, CreatingEncodesNothing) {
    TTesseraQRCode qr;
    EXPECT_EQ(qr.Rows(), 0);
    EXPECT_EQ(qr.Columns(), 0);
    EXPECT_EQ(qr.QuietZone(), 4);
    EXPECT_EQ(qr.Encoding(), TQRCodeEncoding::Automatic);
    EXPECT_FALSE(qr.IsDarkModule(0, 0));
    qr.SetText("");  // no change, no regeneration
    EXPECT_EQ(qr.Rows(), 0);
}

TEST(TesseraQRCode, SizeWithQuietZoneAndModulesInsideAndOutside) {
    TTesseraQRCode qr;
    qr.SetText("12345");
    // Five digits fit version 1, which is 21 modules per side. A quiet zone of 4 on each side adds
    // 8, giving 29.
    EXPECT_EQ(qr.Rows(), 21 + 8);
    EXPECT_EQ(qr.Columns(), 21 + 8);
    qr.SetQuietZone(1);
    ASSERT_EQ(qr.Rows(), 23);
    ASSERT_EQ(qr.Columns(), 23);

    EXPECT_FALSE(qr.IsDarkModule(0, 0));    // quiet zone
    EXPECT_TRUE(qr.IsDarkModule(1, 1));     // top-left corner of the finder
    EXPECT_TRUE(qr.IsDarkModule(1, 21));    // top-right finder
    EXPECT_TRUE(qr.IsDarkModule(21, 1));    // bottom-left finder
    EXPECT_FALSE(qr.IsDarkModule(2, 2));    // light ring of the finder
    // The symbol's dark module sits at row 4 * version + 9 = 13, column 8. A quiet zone of 1
    // shifts it to (14, 9).
    EXPECT_TRUE(qr.IsDarkModule(1 + 21 - 8, 1 + 8));  // the dark module
    for (int k = 0; k < 23; ++k) {          // the whole margin is light
        EXPECT_FALSE(qr.IsDarkModule(0, k));
        EXPECT_FALSE(qr.IsDarkModule(22, k));
        EXPECT_FALSE(qr.IsDarkModule(k, 0));
        EXPECT_FALSE(qr.IsDarkModule(k, 22));
    }
    // Coordinates outside the symbol, whether negative or past the last row or column, read as
    // light instead of failing.
    for (auto [r, c] : {std::pair{-1, 5}, {5, -1}, {23, 5}, {5, 23}, {1000, 1000}})
        EXPECT_FALSE(qr.IsDarkModule(r, c)) << r << "," << c;

    qr.SetQuietZone(0);
    EXPECT_EQ(qr.Rows(), 21);
    EXPECT_TRUE(qr.IsDarkModule(0, 0));
}

TEST(TesseraQRCode, QuietZoneSetterLimits) {
    TTesseraQRCode qr;
    qr.SetText("12345");
    // A quiet zone of 100 is still accepted: 21 + 2 * 100 = 221 rows.
    qr.SetQuietZone(100);
    EXPECT_EQ(qr.QuietZone(), 100);
    EXPECT_EQ(qr.Rows(), 221);
    // Values above 100 or below 0 are ignored, and the symbol stays as it was.
    for (int rejected : {101, -1, 1000}) {
        qr.SetQuietZone(rejected);
        EXPECT_EQ(qr.QuietZone(), 100) << rejected;
        EXPECT_EQ(qr.Rows(), 221) << rejected;
        // With a zone of 100, (100, 100) is the top-left corner of the finder pattern, so it must
        // stay dark.
        EXPECT_TRUE(qr.IsDarkModule(100, 100));
    }
    qr.SetQuietZone(0);
    EXPECT_EQ(qr.Rows(), 21);
    qr.SetQuietZone(-1);
    EXPECT_EQ(qr.QuietZone(), 0);
    EXPECT_EQ(qr.Rows(), 21);
}

TEST(TesseraQRCode, SettersRegenerateTheSymbol) {
    TTesseraQRCode qr;
    // Changing the quiet zone regenerates even an empty text, while SetText("") on a fresh object
    // did not.
    qr.SetQuietZone(0);  // regenerates the empty text: the byte-order mark alone
    EXPECT_EQ(qr.Rows(), 21);
    const std::string text(16, 'q');
    qr.SetText(text);
    EXPECT_EQ(qr.Rows(), 21);  // 16 bytes, ISO-8859-1
    qr.SetEncoding(TQRCodeEncoding::Utf8WithBom);
    EXPECT_EQ(qr.Rows(), 25);  // 19 bytes need version 2
    qr.SetEncoding(TQRCodeEncoding::Utf8);
    EXPECT_EQ(qr.Rows(), 21);
    qr.SetText(std::string(100, '9'));
    // Rows follow 17 + 4 * version. Forcing UTF-8 puts the digits in byte mode, giving 37 rows for
    // version 5.
    EXPECT_EQ(qr.Rows(), 37);  // byte mode by the selector: 100 bytes, version 5
    qr.SetEncoding(TQRCodeEncoding::Automatic);
    // Automatic encoding picks numeric mode, which packs the 100 digits into version 3, giving 29
    // rows.
    EXPECT_EQ(qr.Rows(), 29);  // numeric: 100 digits, version 3
    qr.Regenerate();
    EXPECT_EQ(qr.Rows(), 29);
}

// A text too long to encode throws, and the text, encoding, quiet zone and every module are kept
// as they were.
TEST(TesseraQRCode, TextThatDoesNotFitRaisesAndKeepsThePreviousSymbol) {
    TTesseraQRCode qr;
    qr.SetEncoding(TQRCodeEncoding::Utf8WithBom);
    qr.SetQuietZone(1);
    qr.SetText("https://exemplo.com.br/qrcode");
    const int rows = qr.Rows();
    std::string before;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < rows; ++c) before += qr.IsDarkModule(r, c) ? '1' : '0';

    const auto unchanged = [&] {
        EXPECT_EQ(qr.Text(), "https://exemplo.com.br/qrcode");
        EXPECT_EQ(qr.Encoding(), TQRCodeEncoding::Utf8WithBom);
        EXPECT_EQ(qr.QuietZone(), 1);
        ASSERT_EQ(qr.Rows(), rows);
        std::string after;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < rows; ++c) after += qr.IsDarkModule(r, c) ? '1' : '0';
        EXPECT_EQ(after, before);
    };

    try {
        qr.SetText(std::string(3000, 'x'));
        ADD_FAILURE() << "no exception";
    } catch (const EQRCodeError& e) {
        EXPECT_NE(e.Message().find("Texto longo demais para o QR Code"), std::string::npos);
    }
    unchanged();

    // 2 952 bytes fit only without the byte-order mark.
    TTesseraQRCode edge;
    edge.SetText(std::string(2952, 'x'));
    EXPECT_EQ(edge.Rows(), 177 + 8);
    // A failed encoding change keeps the old encoding along with the old symbol.
    EXPECT_THROW(edge.SetEncoding(TQRCodeEncoding::Utf8WithBom), EQRCodeError);
    EXPECT_EQ(edge.Encoding(), TQRCodeEncoding::Automatic);
    EXPECT_EQ(edge.Rows(), 177 + 8);

    EXPECT_THROW(qrcode::EncodeQrMatrix(std::string(3000, 'x'), TQRCodeEncoding::Automatic), EQRCodeError);
    // An encoding value outside the enumeration is refused with the same error.
    EXPECT_THROW(qrcode::EncodeQrMatrix("1", static_cast<TQRCodeEncoding>(9)), EQRCodeError);
}

TEST(TesseraQRCode, MatrixOfTheWholeSymbol) {
    // The matrix has no quiet zone. (0, 0) is the finder corner, (7, 7) is the light separator,
    // and (13, 8) is the dark module.
    const qrcode::T2DBooleanArray m = qrcode::EncodeQrMatrix("12345", TQRCodeEncoding::Automatic);
    ASSERT_EQ(m.size(), 21u);
    for (const auto& row : m) ASSERT_EQ(row.size(), 21u);
    EXPECT_TRUE(m[0][0]);
    EXPECT_FALSE(m[7][7]);
    EXPECT_TRUE(m[13][8]);
}

}  // namespace
