// The NFC-e receipt written as PDF through its component, for documents of
// 10, 100 and 990 items: layout of the roll, the QR code and the PDF file.
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include <benchmark/benchmark.h>

#include "nfe/NFeModel.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "rtl/Files.h"
#include "tests/nfe_print/NfceDocument.h"

namespace {

void BM_NfceReceiptPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    nfe_print_test::TNfceSpec spec;
    spec.items = static_cast<int>(state.range(0));
    rtl::WriteFileBytes(folder + "nfce.xml", nfe_print_test::NfceXml(spec));

    nfe::TOrqaNFe component;
    component.Documents().LoadDocumentsFromFile(folder + "nfce.xml");
    nfe_print::TOrqaNFeDANFCeFortes receipt;
    receipt.SetOrqaNFe(&component);
    receipt.MostrarPreview = false;
    receipt.SetPathPDF(folder);
    for (auto _ : state)
        receipt.ImprimirDANFEPDF();
    state.SetLabel(std::to_string(spec.items) + " items");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NfceReceiptPdf)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
