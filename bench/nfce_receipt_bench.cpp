// The NFC-e receipt written as PDF through its component, for documents of
// 10, 100 and 990 items and a real 4-item sample: layout of the roll, the QR
// code and the PDF file. The "pdf" counter is the size of the file written.
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include <benchmark/benchmark.h>

#include "PdfSize.h"
#include "nfe/NFeModel.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "rtl/Files.h"
#include "tests/nfe_print/NfceDocument.h"

namespace {

// The receipt of the document in `file`, written into `folder` at each run.
void PrintReceipts(benchmark::State& state, const std::string& file, const std::string& folder)
{
    nfe::TOrqaNFe component;
    component.Documents().LoadDocumentsFromFile(file);
    nfe_print::TOrqaNFeDANFCeFortes receipt;
    receipt.SetOrqaNFe(&component);
    receipt.MostrarPreview = false;
    receipt.SetPathPDF(folder);
    for (auto _ : state)
        receipt.ImprimirDANFEPDF();
    state.counters["pdf"] = bench::PdfBytesIn(QString::fromStdString(folder));
}

void BM_NfceReceiptPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    nfe_print_test::TNfceSpec spec;
    spec.items = static_cast<int>(state.range(0));
    rtl::WriteFileBytes(folder + "nfce.xml", nfe_print_test::NfceXml(spec));
    PrintReceipts(state, folder + "nfce.xml", folder);
    state.SetLabel(std::to_string(spec.items) + " items");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NfceReceiptPdf)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond)->Complexity();

void BM_NfceReceiptPdfSample(benchmark::State& state) {
    if (!rtl::FileExists(VX_NFCE_SAMPLE)) {
        state.SkipWithError("the shared sample corpus is not there");
        return;
    }
    QTemporaryDir dir;
    PrintReceipts(state, VX_NFCE_SAMPLE, dir.path().toStdString() + "/");
}
BENCHMARK(BM_NfceReceiptPdfSample)->Unit(benchmark::kMillisecond);

}  // namespace
