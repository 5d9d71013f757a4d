// Loading an NF-e and writing its portrait DANFE as PDF, the whole road of
// a print without the preview: 10, 100 and 990 items (the one-item sample
// with its det element repeated), and a real 41-item sample as it stands and
// grown to 990 items (its items in turn) in each layout. The time for 990
// items should stay within about ten times the time for 100. The "pdf"
// counter is the size of the file written.
#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "PdfSize.h"
#include "Samples.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "nfe_print/DANFeRetrato.h"
#include "rtl/Files.h"

namespace {

std::string DocumentWithItems(int items)
{
    const std::string text = rtl::ReadFileBytes(VX_DANFE_SMALL_SAMPLE);
    return bench::WithItems(text, items);
}

void PrintPdf(benchmark::State& state, const std::string& document, int items,
              framework::TzorTipoImpressao layout = framework::TzorTipoImpressao::tiRetrato)
{
    QTemporaryDir dir;
    nfe::TOrqaNFe component;
    nfe_print::TOrqaNFeDANFeRL danfe;
    danfe.ApplyTipoDANFE(layout);
    danfe.SetOrqaNFe(&component);
    danfe.ExibirResumoCanhoto = true;
    danfe.SetPathPDF(QDir(dir.path()).absolutePath().toStdString());
    for (auto _ : state) {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromText(document);
        if (component.Documents().ItemAt(0).Document().Det.Count() != items)
            state.SkipWithError("wrong item count");
        danfe.ImprimirDANFEPDF();
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["pdf"] = bench::PdfBytesIn(dir.path());
}

void BM_DanfePdf(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    PrintPdf(state, DocumentWithItems(items), items);
}
BENCHMARK(BM_DanfePdf)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

// The landscape and the simplified layout at 100 and 990 items.
void BM_DanfePdfLandscape(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    PrintPdf(state, DocumentWithItems(items), items, framework::TzorTipoImpressao::tiPaisagem);
}
BENCHMARK(BM_DanfePdfLandscape)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_DanfePdfSimplified(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    PrintPdf(state, DocumentWithItems(items), items, framework::TzorTipoImpressao::tiSimplificado);
}
BENCHMARK(BM_DanfePdfSimplified)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

// The parts of the road: reading the document, and laying its pages out
// without writing them.
void BM_DanfeLoadOnly(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    const std::string document = DocumentWithItems(items);
    nfe::TOrqaNFe component;
    for (auto _ : state) {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromText(document);
    }
}
BENCHMARK(BM_DanfeLoadOnly)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_DanfeLayoutOnly(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    nfe::TOrqaNFe component;
    component.Documents().LoadDocumentsFromText(DocumentWithItems(items));
    nfe_print::TOrqaNFeDANFeRL danfe;
    for (auto _ : state) {
        nfe_print::TfrlDANFeRLRetrato form(danfe);
        form.Setup(component.Documents().ItemAt(0).Document());
        benchmark::DoNotOptimize(form.RLNFe.Prepare(report::OutputKind::Pdf).PageCount());
    }
}
BENCHMARK(BM_DanfeLayoutOnly)->Arg(990)->Unit(benchmark::kMillisecond);

// The real 41-item sample, and that sample grown to 990 items.
void BM_DanfePdfSample(benchmark::State& state, framework::TzorTipoImpressao layout)
{
    if (!rtl::FileExists(VX_DANFE_SAMPLE_41)) {
        state.SkipWithError("the shared sample corpus is not there");
        return;
    }
    const int items = static_cast<int>(state.range(0));
    PrintPdf(state, bench::WithItemsInTurn(rtl::ReadFileBytes(VX_DANFE_SAMPLE_41), items), items, layout);
}
BENCHMARK_CAPTURE(BM_DanfePdfSample, portrait, framework::TzorTipoImpressao::tiRetrato)
    ->Arg(41)->Arg(990)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DanfePdfSample, landscape, framework::TzorTipoImpressao::tiPaisagem)
    ->Arg(41)->Arg(990)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DanfePdfSample, simplified, framework::TzorTipoImpressao::tiSimplificado)
    ->Arg(41)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace
