// Real NF-e and NFC-e files spelt otherwise (fuzz/StructuralMutator.h)
// loaded into an NF-e collection: what it reads is what an XML parser reads
// from the same bytes (fuzz/ParserView.h).
#include "fuzz/ParserView.h"
#include "fuzz/StructuralMutator.h"
#include "nfe/OrqaNFe.h"

namespace {

using vxfuzz::FieldKind;
using Row = vxfuzz::FieldRow<nfe::TNFe>;

// The NF-e fields checked against the parser's reading, one row each: label, kind, element path,
// optional attribute or repeated-child name, and a getter that renders the loaded model's value as
// text. The issuer row's last step lists CNPJ and CPF with a bar, and both are read back through
// the model's single CNPJCPF field.
const std::vector<Row>& Fields() {
    // Built on the first call. The item count comes from the det entries directly under infNFe,
    // and only the three infProt rows carry true as their third value.
    static const std::vector<Row> rows = {
        {"key", FieldKind::kText, false, {"infNFe"}, "Id", [](const nfe::TNFe& m) { return m.infNFe.ID; }},
        {"number", FieldKind::kInteger, false, {"infNFe", "ide", "nNF"}, nullptr,
         [](const nfe::TNFe& m) { return std::to_string(m.Ide.nNF); }},
        {"series", FieldKind::kInteger, false, {"infNFe", "ide", "serie"}, nullptr,
         [](const nfe::TNFe& m) { return std::to_string(m.Ide.serie); }},
        {"issuer", FieldKind::kText, false, {"infNFe", "emit", "CNPJ|CPF"}, nullptr,
         [](const nfe::TNFe& m) { return m.Emit.CNPJCPF; }},
        {"issuer name", FieldKind::kText, false, {"infNFe", "emit", "xNome"}, nullptr,
         [](const nfe::TNFe& m) { return m.Emit.xNome; }},
        {"total", FieldKind::kAmount, false, {"infNFe", "total", "ICMSTot", "vNF"}, nullptr,
         [](const nfe::TNFe& m) { return std::to_string(m.Total.ICMSTot.vNF.Raw()); }},
        {"products", FieldKind::kAmount, false, {"infNFe", "total", "ICMSTot", "vProd"}, nullptr,
         [](const nfe::TNFe& m) { return std::to_string(m.Total.ICMSTot.vProd.Raw()); }},
        {"items", FieldKind::kCount, false, {"infNFe"}, "det",
         [](const nfe::TNFe& m) { return std::to_string(m.Det.Count()); }},
        {"protocol", FieldKind::kText, true, {"infProt", "nProt"}, nullptr,
         [](const nfe::TNFe& m) { return m.procNFe.nProt; }},
        {"protocol status", FieldKind::kInteger, true, {"infProt", "cStat"}, nullptr,
         [](const nfe::TNFe& m) { return std::to_string(m.procNFe.cStat); }},
        {"protocol key", FieldKind::kText, true, {"infProt", "chNFe"}, nullptr,
         [](const nfe::TNFe& m) { return m.procNFe.chNFe; }},
    };
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // One static component serves every input, as in the CT-e target.
    static nfe::TOrqaNFe component;
    vxfuzz::LoadAndCompare(component, vxfuzz::Bytes(data, size), {"NFe", "infNFe", "protNFe", "chNFe"}, Fields());
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    // The same respelling mutator as the CT-e target; libFuzzer reads the returned size as the new
    // input's length.
    return vxfuzz::MutateSpelling(data, size, maxSize, seed);
}
