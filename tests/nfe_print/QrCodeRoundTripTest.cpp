// Symbols rendered to an image decode with zbarimg to the text they carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "qrcode/TesseraQRCode.h"
#include "tests/nfe_print/NfceAddress.h"
#include "rtl/Cp1252.h"
#include "tests/support/TestSupport.h"

namespace {

using qrcode::TQRCodeEncoding;
using qrcode::TTesseraQRCode;

constexpr int kPixelsPerModule = 4;

// A square of `modules` modules as a binary PGM image, black where `dark`.
template <typename Dark>
void WritePgm(int modules, Dark dark, const std::string& path) {
    const int w = modules * kPixelsPerModule;
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << " " << w << "\n255\n";
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) out.put(dark(y / kPixelsPerModule, x / kPixelsPerModule) ? '\0' : '\xFF');
}

void WritePgm(const TTesseraQRCode& qr, const std::string& path) {
    WritePgm(qr.Rows(), [&qr](int r, int c) { return qr.IsDarkModule(r, c); }, path);
}

// What zbarimg reads from the image (UTF-8), without its closing newline.
std::string Decode(const std::string& path) {
    FILE* pipe = popen(("zbarimg --raw -q '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return "<zbarimg not run>";
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool HaveZbar() { return std::system("command -v zbarimg >/dev/null 2>&1") == 0; }

std::string RoundTrip(const std::string& text, TQRCodeEncoding encoding, int* version = nullptr) {
    vxtest::TempDir dir;
    TTesseraQRCode qr;
    qr.SetText(text);
    qr.SetEncoding(encoding);
    qr.SetQuietZone(4);
    if (qr.Rows() == 0) qr.Regenerate();
    if (version) *version = (qr.Rows() - 8 - 17) / 4;
    const std::string path = dir.Path() + "qr.pgm";
    WritePgm(qr, path);
    return Decode(path);
}

using nfe_print_test::NfceAddress;

TEST(QrCodeRoundTrip, TextsDecodeWithZbar) {
    VX_SKIP_UNLESS(HaveZbar(), "zbarimg is not installed");
    ASSERT_EQ(NfceAddress().size(), 400u);
    struct Case {
        std::string text;
        TQRCodeEncoding encoding;
    };
    const Case cases[] = {
        {"31415926535897932384626433832795028841971693993751", TQRCodeEncoding::Automatic},
        {"HTTP://WWW.FAZENDA.GOV.BR/NFCE $%*+-./: 0123456789", TQRCodeEncoding::Automatic},
        {NfceAddress(), TQRCodeEncoding::Utf8WithBom},
        {NfceAddress(), TQRCodeEncoding::Utf8},
        {"Avenida S\xE3o Jo\xE3o, 1000 - Cora\xE7\xE3o de Jesus - Goi\xE2nia - \x80 12,50",
         TQRCodeEncoding::Utf8WithBom},
        {"Pra\xE7" "a da Concei\xE7\xE3o - A\xE7" "a\xED - Pi\xE9 - R\xFA" "a", TQRCodeEncoding::Automatic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoundTrip(c.text, c.encoding), rtl::AnsiToUtf8(c.text));
    }
}

TEST(QrCodeRoundTrip, EveryVersionDecodes) {
    VX_SKIP_UNLESS(HaveZbar(), "zbarimg is not installed");
    // Byte-mode texts that just fit each version: exercises every version's
    // block structure, alignment centres and version information.
    for (int v = 1; v <= 40; ++v) {
        const int dataCodewords = qrcode::qr::VersionByNumber(v).DataCodewordsL();
        const int capacity = (dataCodewords * 8 - 4 - (v <= 9 ? 8 : 16)) / 8;
        std::string text;
        for (int i = 0; i < capacity; ++i) text += static_cast<char>('a' + (i * 7 + v) % 26);
        SCOPED_TRACE(v);
        int version = 0;
        EXPECT_EQ(RoundTrip(text, TQRCodeEncoding::Iso88591, &version), text);
        EXPECT_EQ(version, v);
    }
}

TEST(QrCodeRoundTrip, EveryMaskDecodes) {
    VX_SKIP_UNLESS(HaveZbar(), "zbarimg is not installed");
    using namespace qrcode::qr;
    // Version 7 (two blocks, version information) under each of the masks.
    const std::string text = "Mask test: " + std::string(130, 'm');
    const TPayload payload = TEncoder::BuildPayload(text, TQRCodeEncoding::Iso88591);
    const int version = TEncoder::ChooseVersion(payload.Mode, payload.DataBits.Size());
    ASSERT_EQ(version, 7);
    const TBitArray codewords =
        TEncoder::InterleaveWithECBytes(TEncoder::BuildDataCodewords(payload, version), version);
    vxtest::TempDir dir;
    for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        const TByteMatrix m = TMatrixUtil::BuildMatrix(codewords, version, mask);
        const int quiet = 4;
        const auto dark = [&m, quiet](int r, int c) {
            r -= quiet;
            c -= quiet;
            return r >= 0 && c >= 0 && r < m.Size() && c < m.Size() && m.Get(r, c) == 1;
        };
        const std::string path = dir.Path() + "mask" + std::to_string(mask) + ".pgm";
        WritePgm(m.Size() + 2 * quiet, dark, path);
        EXPECT_EQ(Decode(path), text);
    }
}

}  // namespace
