// Whole-document writes of NF-e documents with 10, 100 and 990 items: a real
// one-item document read once, its item repeated, then written by the NF-e
// writer. Writing must stay linear in the items: 990 items should take
// about ten times as long as 100.
#include <string>

#include <benchmark/benchmark.h>

#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "nfe/NFeReader.h"
#include "nfe/NFeWriter.h"
#include "rtl/Files.h"

#ifndef VX_NFE_WRITER_SAMPLE
#error "VX_NFE_WRITER_SAMPLE must name the sample document"
#endif

namespace {

void ReadSampleWithItems(nfe::TNFe& nfe, int items) {
    const std::string bytes = rtl::ReadFileBytes(VX_NFE_WRITER_SAMPLE);
    nfe::TNFeR reader(nfe);
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(bytes).text);
    reader.ReadXml();
    for (int n = 2; n <= items; ++n) {
        nfe::TDetCollectionItem& item = nfe.Det.AddItem();
        item.Assign(nfe.Det[0]);
        item.Prod.nItem = n;
    }
}

void BM_NFeBuildXml(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    nfe::TNFe nfe;
    ReadSampleWithItems(nfe, items);
    std::size_t size = 0;
    for (auto _ : state) {
        // A fresh alert list each run, also for the signature's own writer,
        // which keeps its alerts in the model.
        nfe.signature.Gerador().ListaDeAlertas.clear();
        nfe::TNFeW writer(nfe);
        writer.BuildXml();
        size = writer.Gerador.ArquivoFormatoXML.size();
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_NFeBuildXml)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace
