// Reading CT-e documents at several sizes: one document carrying 10, 100 and
// 1000 NF-e entries (each with a transport unit and two cargo units), and a
// file of 10, 100 and 1000 processed documents loaded by the collection.
// Reading must stay linear in the size of the text: ten times the entries
// or documents should take about ten times as long.
#include <string>

#include <benchmark/benchmark.h>

#include "cte/OrqaCTe.h"

namespace {

// Gives the opening of a complete CTe element, up to and including the opening infDoc tag. Only
// the nCT text depends on n, so every call gives the same tags, and the caller must follow it with
// entries and then kTrailer.
std::string Header(int n) {
    const std::string number = std::to_string(n);
    return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" "
           "Id=\"CTe42240302484555000343570020003396861082134657\"><ide><cUF>42</cUF><cCT>0111111</cCT>"
           "<CFOP>6353</CFOP><natOp>PRESTACAO DE SERVICO</natOp><mod>57</mod><serie>2</serie><nCT>" +
           number + "</nCT><dhEmi>2024-03-27T00:00:00-03:00</dhEmi><tpImp>1</tpImp><tpEmis>1</tpEmis>"
           "<modal>01</modal><tpServ>0</tpServ><indIEToma>1</indIEToma><toma3><toma>0</toma></toma3></ide>"
           "<compl><Entrega><semData><tpPer>0</tpPer></semData><semHora><tpHor>0</tpHor></semHora></Entrega>"
           "<ObsCont xCampo=\"Obs\"><xTexto>Texto</xTexto></ObsCont></compl>"
           "<emit><CNPJ>92382301841312</CNPJ><xNome>TRANSPORTES LTDA</xNome><enderEmit><xLgr>RUA</xLgr>"
           "<cMun>4216305</cMun><UF>SC</UF></enderEmit></emit>"
           "<rem><CNPJ>23924902942209</CNPJ><xNome>REMETENTE</xNome><enderReme><xLgr>RUA</xLgr>"
           "<cMun>4216305</cMun><UF>SC</UF></enderReme></rem>"
           "<dest><CNPJ>02394820392092</CNPJ><xNome>DESTINATARIO</xNome><enderDest><xLgr>RUA</xLgr>"
           "<cMun>3556453</cMun><UF>SP</UF></enderDest></dest>"
           "<vPrest><vTPrest>221.19</vTPrest><vRec>221.19</vRec><Comp><xNome>FRETE</xNome>"
           "<vComp>221.19</vComp></Comp></vPrest>"
           "<imp><ICMS><ICMS00><CST>00</CST><vBC>221.19</vBC><pICMS>12.00</pICMS><vICMS>26.54</vICMS>"
           "</ICMS00></ICMS></imp><infCTeNorm><infCarga><vCarga>3016.92</vCarga><proPred>CALCADOS</proPred>"
           "<infQ><cUnid>01</cUnid><tpMed>PESO REAL</tpMed><qCarga>209.8000</qCarga></infQ></infCarga><infDoc>";
}

// Gives one infNFe with one transport unit holding two cargo units. The chave ends in 100000 + n,
// so for n from 0 to 1000 the suffix runs 100000 to 101000, and every key keeps six trailing
// digits and the same length.
std::string NFeEntry(int n) {
    return "<infNFe><chave>4224030239491023234923493413849104089188" + std::to_string(100000 + n) +
           "</chave><infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>ABC1234</idUnidTransp>"
           "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga><qtdRat>1.50</qtdRat>"
           "</infUnidCarga><infUnidCarga><tpUnidCarga>2</tpUnidCarga><idUnidCarga>C2</idUnidCarga>"
           "</infUnidCarga><qtdRat>2.00</qtdRat></infUnidTransp></infNFe>";
}

// Closes infDoc and everything Header opened, in reverse order. After it the text is a whole CTe
// element.
constexpr const char* kTrailer =
    "</infDoc><infModal versaoModal=\"4.00\"><rodo><RNTRC>23920392</RNTRC></rodo></infModal>"
    "</infCTeNorm></infCte></CTe>";

// Each cteProc in the batch file carries this protCTe after its CTe. The text is the same for
// every document.
std::string Protocol() {
    return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chCTe>42240302484555000343570020003396861082134657"
           "</chCTe><dhRecbto>2024-03-27T20:17:16-03:00</dhRecbto><nProt>324240000000001</nProt>"
           "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

// The document is built once, outside the timed loop, as Header(1), then `entries` copies of
// NFeEntry and then kTrailer, so only the reading is timed. Each pass builds a fresh model and
// reader, so their construction counts in the time too.
void BM_CTeReadXml_NFeEntries(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    std::string document = Header(1);
    for (int n = 0; n < entries; ++n) document += NFeEntry(n);
    document += kTrailer;
    for (auto _ : state) {
        cte::TCTe model;
        cte::TCTeR reader(model);
        // The reader gets its text through Leitor before ReadXml. Without this step ReadXml would
        // have nothing to read.
        reader.Leitor().SetArquivo(document);
        reader.ReadXml();
        // A wrong count marks the run as an error, but the loop still runs to the end.
        if (model.infCTeNorm.infDoc.infNFe.Count() != entries) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(model.infCTeNorm.infDoc.infNFe.Count());
    }
    // Items count entries, so items per second can be compared directly across the three sizes
    // when checking that time stays linear.
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
    state.counters["bytes"] = static_cast<double>(document.size());
}
// The arguments step tenfold (10, 100, 1000), so each step should take about ten times the time of
// the one before.
BENCHMARK(BM_CTeReadXml_NFeEntries)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The file is an XML declaration and one lote element holding `documents` cteProc elements. Each
// holds a CTe with a single entry numbered like its document, then the protocol. A fresh component
// loads the whole text in each pass.
void BM_CTeLoadDocuments(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><lote>";
    for (int n = 1; n <= documents; ++n)
        file += "<cteProc versao=\"4.00\">" + Header(n) + NFeEntry(n) + kTrailer + Protocol() + "</cteProc>\n";
    file += "</lote>";
    for (auto _ : state) {
        cte::TOrqaCTe component;
        component.Documents().LoadDocumentsFromText(file);
        // Count shows how many documents the collection kept from the file.
        if (component.Documents().Count() != documents) state.SkipWithError("wrong document count");
        benchmark::DoNotOptimize(component.Documents().Count());
    }
    // Items are documents here, not entries, so per-item times compare with the entry benchmark
    // only loosely.
    state.SetItemsProcessed(state.iterations() * documents);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_CTeLoadDocuments)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
