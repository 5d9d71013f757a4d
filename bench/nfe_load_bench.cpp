// NF-e files loaded the way the window loads them (TNotasFiscais::
// LoadDocumentsFromFile: read, decode, cut, read each document into its
// model): a real one-item NF-e grown to 100, 990 and 3,960 items, also as
// Windows programs write it. Counters: bench/LoadBench.h.
#include <string>

#include <benchmark/benchmark.h>

#include "LoadBench.h"
#include "Samples.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"

#ifndef VX_NFE_READER_SAMPLE
#error "VX_NFE_READER_SAMPLE must name the sample document"
#endif

namespace {

void LoadNFeFile(benchmark::State& state, bool windows) {
    const int items = static_cast<int>(state.range(0));
    const std::string sample = rtl::ReadFileBytes(VX_NFE_READER_SAMPLE);
    const std::string bytes = bench::WithItems(windows ? bench::WindowsStyle(sample) : sample, items);
    const std::string& path =
        bench::Files().Path("nfe-" + std::to_string(items) + (windows ? "-crlf.xml" : ".xml"), bytes);
    nfe::TOrqaNFe component;
    nfe::TNotasFiscais& documents = component.Documents();
    bench::RunLoad(
        state, windows ? "nfe-crlf" : "nfe", items, 990, bytes,
        [&] {
            documents.Clear();
            documents.LoadDocumentsFromFile(path);
            return documents.Count() == 1 && documents.ItemAt(0).Document().Det.Count() == items;
        },
        [&] { documents.Clear(); });
}

void BM_LoadNFeFile(benchmark::State& state) { LoadNFeFile(state, false); }
BENCHMARK(BM_LoadNFeFile)->Arg(100)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);

// The same files as Windows programs write them (CR LF, an entity per item).
void BM_LoadNFeFileWindowsStyle(benchmark::State& state) { LoadNFeFile(state, true); }
BENCHMARK(BM_LoadNFeFileWindowsStyle)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_PUGIXML
// The yardstick: pugixml's DOM parse of the same bytes, held in memory.
void BM_DomParseNFe(benchmark::State& state) {
    const std::string bytes =
        bench::WithItems(rtl::ReadFileBytes(VX_NFE_READER_SAMPLE), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!bench::DomParse(bytes)) state.SkipWithError("not well-formed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DomParseNFe)->Arg(100)->Arg(990)->Arg(3960)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
