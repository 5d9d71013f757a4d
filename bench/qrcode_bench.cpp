// The QR code of the NFC-e receipt: a 400-character consultation address
// encoded in byte mode with the byte-order mark (version 13, all eight masks
// tried), as the receipt asks for it.
#include <string>

#include <benchmark/benchmark.h>

#include "qrcode/TesseraQRCode.h"
#include "tests/nfe_print/NfceAddress.h"

namespace {

using nfe_print_test::NfceAddress;

void BM_EncodeNfceAddress(benchmark::State& state) {
    const std::string address = NfceAddress();
    for (auto _ : state) {
        qrcode::T2DBooleanArray matrix =
            qrcode::EncodeQrMatrix(address, qrcode::TQRCodeEncoding::Utf8WithBom);
        benchmark::DoNotOptimize(matrix);
    }
    state.SetLabel(std::to_string(address.size()) + " characters");
}
BENCHMARK(BM_EncodeNfceAddress)->Unit(benchmark::kMicrosecond);

}  // namespace
