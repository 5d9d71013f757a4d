// The base form's data set of originating documents: two documents a row,
// in the order of their groups, values cut to their fields.
#include <gtest/gtest.h>

#include "cte_print/DACTeRLRetrato.h"
#include "tests/cte_print/DacteFixture.h"

namespace {

using cte_print::TfrmDACTeRL;

// One line of the documents table: the first three columns describe the row's left document and
// the last three its right one. The defaulted == lets a whole vector be checked in one EXPECT_EQ.
struct Row {
    std::string tipo1, cnpj1, doc1, tipo2, cnpj2, doc2;
    bool operator==(const Row&) const = default;
};

// Prepares an A4 portrait form with default settings and has it fill its documents table from the
// CT-e. It then reads every record from First to Eof by column name.
std::vector<Row> Rows(const cte::TCTe& c)
{
    auto form = cte_print::TfrmDACTeRLRetrato::Create();
    form->Setup(c, cte_print::TDACTeSettings{}, cte_print::TDACTePage::A4);
    form->LoadOriginatingDocuments();
    report::Table& t = form->cdsDocumentos;
    std::vector<Row> rows;
    for (t.First(); !t.Eof(); t.Next())
        rows.push_back({t.Value("TIPO_1"), t.Value("CNPJCPF_1"), t.Value("DOCUMENTO_1"), t.Value("TIPO_2"),
                        t.Value("CNPJCPF_2"), t.Value("DOCUMENTO_2")});
    return rows;
}

TEST(DACTeReportForm, DocumentsPairUpInTheOrderOfTheirGroups)
{
    auto c = dactetest::RoadCTe();
    auto& doc = c->infCTeNorm.infDoc;
    for (const char* n : {"101", "102", "103"}) {
        auto& nf = doc.infNF.AddItem();
        nf.serie = "1";
        nf.nDoc = n;
    }
    // An NF-e puts its key, in groups of four, in the CNPJ/CPF column and leaves the document
    // column empty.
    const std::string key = "35120178408960000182550010000012341000012345";
    doc.infNFe.AddItem().chave = key;
    auto& declaration = doc.infOutros.AddItem();
    declaration.tpDoc = cte::TzorteTipoDocumento::tdDeclaracao;
    // Twenty digits do not all fit: "Declaração Doc.: " takes 17 characters, which leaves room for
    // 16 digits in the 33 checked below.
    declaration.nDoc = "12345678901234567890";
    auto& other = doc.infOutros.AddItem();
    other.tpDoc = cte::TzorteTipoDocumento::tdOutros;
    // The blanks are trimmed before the cut, so the description keeps its first 20 characters,
    // "NOTA FISCAL MANUAL D".
    other.descOutros = "  NOTA FISCAL MANUAL DE PRODUTOR  ";
    other.nDoc = "77";
    auto& issuer = c->infCTeNorm.docAnt.emiDocAnt.AddItem();
    // Previous documents print their issuer's CPF, 123.456.789-09, not the sender's CNPJ.
    issuer.CNPJCPF = "12345678909";
    auto& group = issuer.idDocAnt.AddItem();
    auto& paper = group.idDocAntPap.AddItem();
    paper.tpDoc = cte::TzorteTipoDocumentoAnterior::daNF27;
    paper.serie = "2";
    paper.nDoc = 55;
    group.idDocAntEle.AddItem().chave = "43120178408960000182570010000000031000000030";

    const std::string sender = "11.111.111/0001-91";
    const std::vector<Row> expected = {
        {"NF", sender, "1-101", "NF", sender, "1-102"},
        {"NF", sender, "1-103", "NF-E 000001234", "3512 0178 4089 6000 0182 5500 1000 0012 3410 0001 2345", ""},
        {"DECLAR", sender, "Declara\xE7\xE3o Doc.: 1234567890123456", "Outros", sender,
         "NOTA FISCAL MANUAL D Doc.: 77"},
        {"NF M27", "123.456.789-09", "2-55", "CT-E", "4312 0178 4089 6000 0182 5700 1000 0000 0310 0000 0030", ""},
    };
    const std::vector<Row> rows = Rows(*c);
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].doc1.size(), 33u);  // cut to the field's size
}

TEST(DACTeReportForm, AnOddCountLeavesTheLastRowHalfFilled)
{
    auto c = dactetest::RoadCTe();
    // Three keys fill one row and half of the next. Serials count from 100000000, so the third key
    // shows as "NF-E 100000002".
    dactetest::AddInvoiceKeys(*c, 3);
    const std::vector<Row> rows = Rows(*c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].tipo1, "NF-E 100000002");
    EXPECT_EQ(rows[1].tipo2, "");
}

}  // namespace
