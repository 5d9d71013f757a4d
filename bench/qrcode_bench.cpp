// The QR code of the NFC-e receipt: a 400-character consultation address
// encoded in byte mode with the byte-order mark (version 13, all eight masks
// tried), as the receipt asks for it.
#include <string>

#include <benchmark/benchmark.h>

#include "nfe_print/TesseraQRCode.h"

namespace {

std::string NfceAddress() {
    std::string url =
        "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?chNFe=43150612345678000190650010000001231000001238"
        "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=323031352d30362d31305431353a33303a31352d30333a3030"
        "&vNF=1234.56&vICMS=222.22&digVal=6e47474e6f4a6f4f3943566f6f6e4d68374e6c4e2b5a6b513d"
        "&cIdToken=000001&cHashQRCode=";
    const std::string hex = "0123456789ABCDEF";
    for (size_t i = 0; url.size() < 400; ++i) url += hex[(i * 7) % 16];
    return url;
}

void BM_EncodeNfceAddress(benchmark::State& state) {
    const std::string address = NfceAddress();
    for (auto _ : state) {
        nfe_print::T2DBooleanArray matrix =
            nfe_print::EncodeQrMatrix(address, nfe_print::TQRCodeEncoding::Utf8WithBom);
        benchmark::DoNotOptimize(matrix);
    }
    state.SetLabel(std::to_string(address.size()) + " characters");
}
BENCHMARK(BM_EncodeNfceAddress)->Unit(benchmark::kMicrosecond);

}  // namespace
