// The XML primitives on documents with 10, 100 and 990 repeated groups (an
// NF-e holds up to 990 items): reading every item in turn, and writing them.
// The time per document should grow about tenfold from 100 to 990 groups.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "framework/xml/CanonicalXml.h"
#include "framework/xml/Gerador.h"
#include "framework/xml/Leitor.h"

namespace {

using framework::TXmlValueKind;

// The canonical text of a start tag of n attributes, or of n namespace
// declarations, from ten thousand to a million: no quoted value scans on
// to the tag's end, and a tag that the parser's chunks cut is read again a
// few times at most (chunks that double). The time per attribute still
// grows a little with n, as the parser's tables of n distinct names
// outgrow the caches (its own parse alone grows so).
void BM_CanonicalTextOfAWideStartTag(benchmark::State& state) {
    const bool declarations = state.range(1) != 0;
    std::string text = "<a";
    for (int n = 0; n < state.range(0); ++n)
        text += (declarations ? " xmlns:p" : " a") + std::to_string(n) + (declarations ? "=\"urn:x\"" : "=\"v\"");
    text += "><b>1</b></a>";
    for (auto _ : state) benchmark::DoNotOptimize(framework::CanonicalXmlOfBytes(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CanonicalTextOfAWideStartTag)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

std::string ItemText(int n) {
    const std::string i = std::to_string(n);
    return "<det nItem=\"" + i + "\"><prod><cProd>P" + i + "</cProd><cEAN>7891234567895</cEAN>"
           "<xProd>Produto " + i + " &amp; acess\xF3rios</xProd><NCM>84713012</NCM><CFOP>5102</CFOP>"
           "<uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>10.5000000000</vUnCom><vProd>21.00</vProd>"
           "</prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
           "<vBC>21.00</vBC><pICMS>18.00</pICMS><vICMS>3.78</vICMS></ICMS00></ICMS>"
           "<PIS><PISAliq><CST>01</CST><vBC>21.00</vBC><pPIS>1.65</pPIS><vPIS>0.35</vPIS>"
           "</PISAliq></PIS></imposto></det>\r\n";
}

std::string NoteWithItems(int items) {
    std::string text =
        "<nfeProc versao=\"3.10\"><NFe><infNFe versao=\"3.10\" Id=\"NFe35140512345678000195550010000000011000000019\">"
        "<ide><cUF>35</cUF><cNF>00000001</cNF><natOp>Venda</natOp><mod>55</mod><serie>1</serie>"
        "<nNF>1</nNF><dhEmi>2014-05-06T07:08:09-03:00</dhEmi></ide>"
        "<emit><CNPJ>12345678000195</CNPJ><xNome>Emitente</xNome></emit>\r\n";
    for (int n = 1; n <= items; ++n) text += ItemText(n);
    text += "<total><ICMSTot><vProd>21.00</vProd><vNF>21.00</vNF></ICMSTot></total>"
            "</infNFe></NFe></nfeProc>";
    return text;
}

// Cuts every item out in turn and reads its product and tax fields.
void BM_LeitorReadRepeatedGroups(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    framework::TLeitor leitor;
    leitor.SetArquivo(NoteWithItems(items));
    double total = 0;
    for (auto _ : state) {
        leitor.ExtractGroup(1, "infNFe");
        int n = 1;
        for (; !leitor.ExtractGroup(2, "det", "", n).empty(); ++n) {
            benchmark::DoNotOptimize(leitor.ReadAttribute("nItem=", "det"));
            leitor.ExtractGroup(3, "prod");
            benchmark::DoNotOptimize(leitor.ReadField(TXmlValueKind::vkText, "cProd"));
            benchmark::DoNotOptimize(leitor.ReadField(TXmlValueKind::vkText, "xProd"));
            benchmark::DoNotOptimize(leitor.ReadField(TXmlValueKind::vkDigits, "CFOP"));
            total += leitor.ReadField(TXmlValueKind::vkDecimal4, "qCom").AsFloat();
            total += leitor.ReadField(TXmlValueKind::vkDecimal10, "vUnCom").AsFloat();
            total += leitor.ReadField(TXmlValueKind::vkDecimal2, "vProd").AsFloat();
            leitor.ExtractGroup(3, "imposto");
            leitor.ExtractGroup(4, "ICMS00");
            benchmark::DoNotOptimize(leitor.ReadField(TXmlValueKind::vkText, "CST"));
            total += leitor.ReadField(TXmlValueKind::vkDecimal2, "vICMS").AsFloat();
        }
        if (n - 1 != items) state.SkipWithError("wrong item count");
    }
    benchmark::DoNotOptimize(total);
    state.SetComplexityN(items);
    state.counters["groups/s"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LeitorReadRepeatedGroups)->Arg(10)->Arg(100)->Arg(990)->Complexity(benchmark::oN);

// Writes the same items field by field.
void BM_GeradorWriteRepeatedGroups(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    using K = TXmlValueKind;
    for (auto _ : state) {
        framework::TGerador g;
        g.WriteGroupTag("infNFe versao=\"3.10\" Id=\"NFe1\"", "A01");
        for (int n = 1; n <= items; ++n) {
            g.WriteGroupTag("det nItem=\"" + std::to_string(n) + "\"", "H01");
            g.WriteGroupTag("prod", "I01");
            g.WriteField(K::vkText, "I02", "cProd", 1, 60, 1, "P" + std::to_string(n), "Código do produto");
            g.WriteField(K::vkText, "I04", "xProd", 1, 120, 1, "Produto & acessórios", "Descrição");
            g.WriteField(K::vkDigits, "I08", "CFOP", 4, 4, 1, "5102", "CFOP");
            g.WriteField(K::vkDecimal4, "I10", "qCom", 1, 15, 1, 2.0, "Quantidade");
            g.WriteField(K::vkDecimal10, "I10a", "vUnCom", 1, 21, 1, 10.5, "Valor unitário");
            g.WriteField(K::vkDecimal2, "I11", "vProd", 1, 15, 1, 21.0, "Valor total");
            g.WriteGroupTag("/prod");
            g.WriteGroupTag("/det");
        }
        g.WriteGroupTag("/infNFe");
        benchmark::DoNotOptimize(g.ArquivoFormatoXML.data());
    }
    state.SetComplexityN(items);
}
BENCHMARK(BM_GeradorWriteRepeatedGroups)->Arg(10)->Arg(100)->Arg(990)->Complexity(benchmark::oN);

}  // namespace
