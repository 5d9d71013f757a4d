// Whole-document reads of NF-e documents with 10, 100 and 990 items, made
// from a real one-item document by repeating its det element. Reading must
// stay linear in the size of the document: the time for 990 items should be
// about ten times the time for 100.
#include <string>

#include <benchmark/benchmark.h>

#include "Samples.h"

#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "nfe/NFeReader.h"
#include "rtl/Files.h"

#ifndef VX_NFE_READER_SAMPLE
#error "VX_NFE_READER_SAMPLE must name the sample document"
#endif

namespace {

// The sample as the document collection hands it to the reader, with its
// one det element repeated `items` times.
std::string DocumentWithItems(int items) {
    const std::string bytes = rtl::ReadFileBytes(VX_NFE_READER_SAMPLE);
    return bench::WithItems(framework::CanonicalXmlOfBytes(bytes).text, items);
}

void BM_NFeReadXml(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const std::string document = DocumentWithItems(items);
    for (auto _ : state) {
        nfe::TNFe nfe;
        nfe::TNFeR reader(nfe);
        reader.Leitor().SetDocumentText(document);
        reader.ReadXml();
        if (nfe.Det.Count() != items) state.SkipWithError("wrong item count");
        benchmark::DoNotOptimize(nfe.Det.Count());
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
    state.counters["bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_NFeReadXml)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace
