// CT-e files loaded the way the window loads them (TConhecimentos::
// LoadDocumentsFromFile): a real multimodal CT-e grown to 100, 1,000 and
// 4,000 originating NF-e (infDoc/infNFe, each with its transport unit).
// Counters: bench/LoadBench.h.
#include <string>

#include <benchmark/benchmark.h>

#include "LoadBench.h"
#include "Samples.h"
#include "cte/CTeModel.h"
#include "cte/OrqaCTe.h"
#include "rtl/Files.h"

#ifndef VX_CTE_READER_SAMPLE
#error "VX_CTE_READER_SAMPLE must name the sample document"
#endif

namespace {

void BM_LoadCTeFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string bytes = bench::WithOriginatingNFe(rtl::ReadFileBytes(VX_CTE_READER_SAMPLE), count);
    const std::string& path = bench::Files().Path("cte-" + std::to_string(count) + ".xml", bytes);
    cte::TOrqaCTe component;
    cte::TConhecimentos& documents = component.Documents();
    bench::RunLoad(
        state, "cte", count, 1000, bytes,
        [&] {
            documents.Clear();
            documents.LoadDocumentsFromFile(path);
            return documents.Count() == 1 &&
                   documents.ItemAt(0).Document().infCTeNorm.infDoc.infNFe.Count() == count;
        },
        [&] { documents.Clear(); });
}
BENCHMARK(BM_LoadCTeFile)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_PUGIXML
// The yardstick: pugixml's DOM parse of the same bytes, held in memory.
void BM_DomParseCTe(benchmark::State& state) {
    const std::string bytes =
        bench::WithOriginatingNFe(rtl::ReadFileBytes(VX_CTE_READER_SAMPLE), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!bench::DomParse(bytes)) state.SkipWithError("not well-formed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DomParseCTe)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
