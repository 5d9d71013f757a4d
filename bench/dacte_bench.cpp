// Loading a CT-e and writing its DACTE as PDF, the whole road of a print
// without the preview: the real road sample, and that sample carrying 10,
// 100 and 1000 electronic invoices (its originating documents run over
// pages). The time for 1000 should stay within about ten times the time for
// 100. The "pdf" counter is the size of the file written.
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include <benchmark/benchmark.h>

#include "PdfSize.h"
#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "rtl/Files.h"

namespace {

// The sample with `count` invoices in its infDoc.
std::string DocumentWithInvoices(int count)
{
    std::string text = rtl::ReadFileBytes(VX_DACTE_SAMPLE);
    std::string invoices;
    for (int n = 0; n < count; ++n)
        invoices += "<infNFe><chave>4224030239491023234923493413849104089188" + std::to_string(100000 + n) +
                    "</chave></infNFe>";
    const std::size_t end = text.find("</infDoc>");
    const std::size_t start = text.find("<infDoc>");
    text.replace(start + 8, end - start - 8, invoices);
    return text;
}

void PrintPdf(benchmark::State& state, const std::string& document, framework::TzorTamanhoPapel paper)
{
    QTemporaryDir dir;
    cte::TOrqaCTe component;
    cte_print::TOrqaCTeDACTeRL dacte;
    dacte.SetOrqaCTe(&component);
    dacte.MostrarStatus = false;
    dacte.TamanhoPapel = paper;
    dacte.SetPathPDF(QDir(dir.path()).absolutePath().toStdString());
    for (auto _ : state) {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromText(document);
        dacte.ImprimirPDF();
    }
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["pdf"] = bench::PdfBytesIn(dir.path());
}

bool SampleThere(benchmark::State& state)
{
    if (rtl::FileExists(VX_DACTE_SAMPLE))
        return true;
    state.SkipWithError("the shared sample corpus is not there");
    return false;
}

void BM_DactePdfSample(benchmark::State& state)
{
    if (SampleThere(state))
        PrintPdf(state, rtl::ReadFileBytes(VX_DACTE_SAMPLE), framework::TzorTamanhoPapel::tpA4);
}
BENCHMARK(BM_DactePdfSample)->Unit(benchmark::kMillisecond);

void BM_DactePdfSampleA5(benchmark::State& state)
{
    if (SampleThere(state))
        PrintPdf(state, rtl::ReadFileBytes(VX_DACTE_SAMPLE), framework::TzorTamanhoPapel::tpA5);
}
BENCHMARK(BM_DactePdfSampleA5)->Unit(benchmark::kMillisecond);

void BM_DactePdfInvoices(benchmark::State& state)
{
    if (SampleThere(state))
        PrintPdf(state, DocumentWithInvoices(static_cast<int>(state.range(0))), framework::TzorTamanhoPapel::tpA4);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DactePdfInvoices)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Loading alone, for comparison.
void BM_DacteLoadOnly(benchmark::State& state)
{
    if (!SampleThere(state))
        return;
    const std::string document = DocumentWithInvoices(static_cast<int>(state.range(0)));
    cte::TOrqaCTe component;
    for (auto _ : state) {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromText(document);
    }
}
BENCHMARK(BM_DacteLoadOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
