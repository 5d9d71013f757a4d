// Printing a document that holds one very long value, as PDF: the DANFE
// with an issuer name or an infCpl, the DACTE with an issuer name or
// observations, each of 1 and 4 MB without a blank (the hardest to wrap:
// every line is cut inside the one word). Each step of the road, from
// fitting the value's box to writing the pages it continues over, takes
// time linear in the value's length, so 4 MB should print within about 4.5
// times the time of 1 MB (the "BigO" line of each family gives the fit).
// The "pdf" counter is the size of the file written.
#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "PdfSize.h"
#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "rtl/Files.h"

namespace {

// A value of `length` characters without a blank.
std::string LongValue(benchmark::State& state)
{
    const auto length = static_cast<std::size_t>(state.range(0));
    std::string value;
    value.reserve(length + 10);
    while (value.size() < length)
        value += "ABCDEFGHIJ";
    value.resize(length);
    return value;
}

// `text` with the inner text of the first `open` ... `close` after `after`
// replaced by `value`.
std::string WithValue(std::string text, std::string_view after, std::string_view open, std::string_view close,
                      const std::string& value)
{
    const std::size_t start = text.find(open, text.find(after));
    if (start == std::string::npos)
        throw std::runtime_error("the sample has no such element");
    const std::size_t from = start + open.size();
    text.replace(from, text.find(close, from) - from, value);
    return text;
}

void PrintDanfe(benchmark::State& state, const std::string& document)
{
    QTemporaryDir dir;
    nfe::TOrqaNFe component;
    nfe_print::TOrqaNFeDANFeRL danfe;
    danfe.SetOrqaNFe(&component);
    danfe.SetPathPDF(QDir(dir.path()).absolutePath().toStdString());
    for (auto _ : state) {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromText(document);
        danfe.ImprimirDANFEPDF();
    }
    state.SetComplexityN(state.range(0));
    state.counters["pdf"] = bench::PdfBytesIn(dir.path());
}

void PrintDacte(benchmark::State& state, const std::string& document)
{
    QTemporaryDir dir;
    cte::TOrqaCTe component;
    cte_print::TOrqaCTeDACTeRL dacte;
    dacte.SetOrqaCTe(&component);
    dacte.MostrarStatus = false;
    dacte.SetPathPDF(QDir(dir.path()).absolutePath().toStdString());
    for (auto _ : state) {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromText(document);
        dacte.ImprimirPDF();
    }
    state.SetComplexityN(state.range(0));
    state.counters["pdf"] = bench::PdfBytesIn(dir.path());
}

void BM_DanfeIssuerName(benchmark::State& state)
{
    PrintDanfe(state, WithValue(rtl::ReadFileBytes(VX_LONG_VALUE_NFE), "<emit>", "<xNome>", "</xNome>",
                                LongValue(state)));
}

void BM_DanfeInfCpl(benchmark::State& state)
{
    PrintDanfe(state, WithValue(rtl::ReadFileBytes(VX_LONG_VALUE_NFE), "<infAdic>", "<infCpl>", "</infCpl>",
                                LongValue(state)));
}

void BM_DacteIssuerName(benchmark::State& state)
{
    PrintDacte(state, WithValue(rtl::ReadFileBytes(VX_LONG_VALUE_CTE), "<emit>", "<xNome>", "</xNome>",
                                LongValue(state)));
}

void BM_DacteObservations(benchmark::State& state)
{
    PrintDacte(state,
               WithValue(rtl::ReadFileBytes(VX_LONG_VALUE_CTE), "<compl>", "<xObs>", "</xObs>", LongValue(state)));
}

constexpr int kMegabyte = 1'000'000;

}  // namespace

BENCHMARK(BM_DanfeIssuerName)->Arg(kMegabyte)->Arg(4 * kMegabyte)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DanfeInfCpl)->Arg(kMegabyte)->Arg(4 * kMegabyte)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DacteIssuerName)->Arg(kMegabyte)->Arg(4 * kMegabyte)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DacteObservations)->Arg(kMegabyte)->Arg(4 * kMegabyte)->Unit(benchmark::kMillisecond)->Complexity();
