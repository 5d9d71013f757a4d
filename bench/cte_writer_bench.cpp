// Writing a CT-e that carries many originating documents: N electronic
// invoices (each in a transport unit with a seal) and N paper invoices.
// Writing must stay linear: 10 times the documents, about 10 times the time.
#include <string>

#include <benchmark/benchmark.h>

#include "cte/CTeWriter.h"
#include "framework/codes/AccessKey.h"
#include "rtl/DateTime.h"

namespace {

// Sets the identification, emitter, sender, cargo and road fields once. Then, for each n, it adds
// one electronic invoice with one transport unit and one seal, and one paper invoice. With 990,
// the document holds 990 of each.
void FillDocument(cte::TCTe& c, int documents) {
    c.infCTe.versao = 3.0;
    c.ide.cUF = 35;
    c.ide.cCT = 12345678;
    c.ide.modelo = 57;
    c.ide.serie = 1;
    c.ide.nCT = 4321;
    c.ide.dhEmi = rtl::EncodeDateTime(2024, 3, 15, 10, 30, 0);
    c.ide.natOp = "Prestacao de servico de transporte";
    c.Emit.CNPJ = "11222333000181";
    c.Emit.xNome = "Transportadora Exemplo Ltda";
    c.rem.CNPJCPF = "11444777000161";
    c.rem.xNome = "Remetente Exemplo SA";
    c.infCTeNorm.infCarga.proPred = "Pecas automotivas";
    c.infCTeNorm.rodo.RNTRC = "12345678";
    for (int n = 0; n < documents; ++n) {
        auto& nfe = c.infCTeNorm.infDoc.infNFe.AddItem();
        // BuildAccessKey writes the key into nfe.chave. Two of its arguments grow with n, so the
        // keys differ from one invoice to the next.
        framework::BuildAccessKey(nfe.chave, 35, 10000000 + n, 55, 1, n + 1, 1, rtl::EncodeDate(2024, 3, 1),
                                  "11444777000161");
        auto& unit = nfe.infUnidTransp.AddItem();
        unit.idUnidTransp = "ABC1234";
        unit.lacUnidTransp.AddItem().nLacre = "LACRE" + std::to_string(n);
        auto& nf = c.infCTeNorm.infDoc.infNF.AddItem();
        nf.serie = "1";
        nf.nDoc = std::to_string(1000 + n);
        nf.dEmi = rtl::EncodeDate(2024, 3, 1);
        nf.nCFOP = 5102;
    }
}

// The document is filled once. Each pass wraps it in a new writer and builds the XML, so only
// writing is timed.
void BM_CTeBuildXml(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    cte::TCTe document;
    FillDocument(document, documents);
    std::size_t size = 0;
    std::size_t alerts = 0;
    for (auto _ : state) {
        cte::TCTeW writer(document);
        writer.BuildXml();
        // Size and alert count come from the last pass, and every pass writes the same document.
        size = writer.Gerador.ArquivoFormatoXML.size();
        alerts = writer.Gerador.ListaDeAlertas.size();
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * documents);
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["alerts"] = static_cast<double>(alerts);
}
// The counts 990 and 9900 step tenfold, so the two times should differ by about ten.
BENCHMARK(BM_CTeBuildXml)->Arg(10)->Arg(100)->Arg(990)->Arg(9900)->Unit(benchmark::kMillisecond);

}  // namespace
