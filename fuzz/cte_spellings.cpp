// Real CT-e files spelt otherwise (fuzz/StructuralMutator.h) loaded into a
// CT-e collection: what it reads is what an XML parser reads from the same
// bytes (fuzz/ParserView.h).
#include "cte/OrqaCTe.h"
#include "fuzz/ParserView.h"
#include "fuzz/StructuralMutator.h"

namespace {

using vxfuzz::FieldKind;
using Row = vxfuzz::FieldRow<cte::TCTe>;

// The fields compared between what the CT-e collection loads and what the parser reads. Each row
// gives a label, a kind, a path of element names, an optional attribute or repeated-child name,
// and a getter that renders the same value from the loaded model as text.
const std::vector<Row>& Fields() {
    // Built once on the first call and shared by later calls. Integers are rendered with
    // std::to_string, amounts through Raw(), and counts as the number of list entries, so each
    // getter yields a string to set beside the parser's. The third value is true only on the rows
    // whose path starts at infProt.
    static const std::vector<Row> rows = {
        {"key", FieldKind::kText, false, {"infCte"}, "Id", [](const cte::TCTe& m) { return m.infCTe.Id; }},
        {"number", FieldKind::kInteger, false, {"infCte", "ide", "nCT"}, nullptr,
         [](const cte::TCTe& m) { return std::to_string(m.ide.nCT); }},
        {"series", FieldKind::kInteger, false, {"infCte", "ide", "serie"}, nullptr,
         [](const cte::TCTe& m) { return std::to_string(m.ide.serie); }},
        {"issuer", FieldKind::kText, false, {"infCte", "emit", "CNPJ"}, nullptr,
         [](const cte::TCTe& m) { return m.Emit.CNPJ; }},
        {"issuer name", FieldKind::kText, false, {"infCte", "emit", "xNome"}, nullptr,
         [](const cte::TCTe& m) { return m.Emit.xNome; }},
        {"total", FieldKind::kAmount, false, {"infCte", "vPrest", "vTPrest"}, nullptr,
         [](const cte::TCTe& m) { return std::to_string(m.vPrest.vTPrest.Raw()); }},
        {"receivable", FieldKind::kAmount, false, {"infCte", "vPrest", "vRec"}, nullptr,
         [](const cte::TCTe& m) { return std::to_string(m.vPrest.vRec.Raw()); }},
        {"components", FieldKind::kCount, false, {"infCte", "vPrest"}, "Comp",
         [](const cte::TCTe& m) { return std::to_string(m.vPrest.Comp.Count()); }},
        {"NF-e documents", FieldKind::kCount, false, {"infCte", "infCTeNorm", "infDoc"}, "infNFe",
         [](const cte::TCTe& m) { return std::to_string(m.infCTeNorm.infDoc.infNFe.Count()); }},
        {"NF documents", FieldKind::kCount, false, {"infCte", "infCTeNorm", "infDoc"}, "infNF",
         [](const cte::TCTe& m) { return std::to_string(m.infCTeNorm.infDoc.infNF.Count()); }},
        {"other documents", FieldKind::kCount, false, {"infCte", "infCTeNorm", "infDoc"}, "infOutros",
         [](const cte::TCTe& m) { return std::to_string(m.infCTeNorm.infDoc.infOutros.Count()); }},
        {"protocol", FieldKind::kText, true, {"infProt", "nProt"}, nullptr,
         [](const cte::TCTe& m) { return m.procCTe.nProt; }},
        {"protocol status", FieldKind::kInteger, true, {"infProt", "cStat"}, nullptr,
         [](const cte::TCTe& m) { return std::to_string(m.procCTe.cStat); }},
        {"protocol key", FieldKind::kText, true, {"infProt", "chCTe"}, nullptr,
         [](const cte::TCTe& m) { return m.procCTe.chCTe; }},
    };
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // Static, so one component is built for the process and every input is loaded into that same
    // one.
    static cte::TOrqaCTe component;
    // Fields() returns a reference to its static table, so no rows are rebuilt for each input.
    vxfuzz::LoadAndCompare(component, vxfuzz::Bytes(data, size), {"CTe", "infCte", "protCTe", "chCTe"}, Fields());
    return 0;
}

// libFuzzer calls this in place of its own mutation. The input is rewritten in place within
// maxSize bytes, the new size is returned, and the seed chooses the respelling.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    return vxfuzz::MutateSpelling(data, size, maxSize, seed);
}
