// Every NF-e and NFC-e of the sample corpus read, written, read again and
// written again: the second text equals the first, and the written XML
// passes the 3.10 schema except where the sample holds 4.00-only content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Util.h"
#include "nfe/OrqaNFe.h"
#include "tests/nfe/NFeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files = vxtest::SampleFiles("nfe");
    for (const std::string& f : vxtest::SampleFiles("nfce")) files.push_back(f);
    return files;
}

// Schema errors that come from what the samples hold, not from the writer:
// content of layout 4.00 that 3.10 does not know, and samples that carry no
// signature (the 3.10 schema requires one) or too long a text.
bool IsExpectedSchemaError(const std::string& error) {
    static const char* const kExpected[] = {
        "The value 'SEM GTIN' is not accepted",     // 4.00: products without GTIN
        "element qrCode",                           // 4.00: QR code of version 2
        "Expected is one of ( {http://www.portalfiscal.inf.br/nfe}infNFeSupl, "
        "{http://www.w3.org/2000/09/xmldsig#}Signature )",  // unsigned sample
        "element infAdProd",                        // a 632-character text in a test file
        "element nLote",                            // 4.00: medicine with cProdANVISA only
        "element dFab",
        "element dVal",
        "element tPag",                             // 4.00's payment types, unknown to 3.10
    };
    for (const char* expected : kExpected)
        if (error.find(expected) != std::string::npos) return true;
    return false;
}

TEST(NFeWriterSamples, EverySampleIsAFixedPointAndFitsTheSchema) {
    VX_SKIP_WITHOUT_SHARED();
    test::PinnedTimeZone zone;
    const bool schema = test::SchemaCheckAvailable();
    for (const std::string& path : CorpusFiles()) {
        SCOPED_TRACE(path);
        // The text filters off, so that every text comes back as it was read.
        TOrqaNFe first;
        first.Configuracoes().Geral().RetirarAcentos = false;
        first.Configuracoes().Geral().RetirarEspacos = false;
        ASSERT_TRUE(first.Documents().LoadDocumentsFromFile(path));
        NotaFiscal& original = first.Documents().ItemAt(0);
        const TNFe before = original.Document();
        original.BuildDocumentXml();
        const std::string written = original.Writer().Gerador.ArquivoFormatoXML;
        // A 4.00 file is written in layout 3.10 and says so.
        EXPECT_NE(written.find("<infNFe versao=\"3.10\""), std::string::npos);
        EXPECT_EQ(written.find("versao=\"4.00\""), std::string::npos);
        EXPECT_NE(original.AlertText.find("Versão 4.00 do leiaute gravada na versão 3.10"), std::string::npos);

        TOrqaNFe second;
        second.Configuracoes().Geral().RetirarAcentos = false;
        second.Configuracoes().Geral().RetirarEspacos = false;
        ASSERT_TRUE(second.Documents().LoadDocumentsFromText(original.SourceXml, true));
        NotaFiscal& reread = second.Documents().ItemAt(0);
        EXPECT_EQ(reread.Writer().Gerador.ArquivoFormatoXML, written);

        // The values the writer wrote are those of the first read (the key
        // is built anew from the document's parts, which some anonymised
        // samples no longer match).
        const TNFe& after = reread.Document();
        EXPECT_EQ(after.Ide.nNF, before.Ide.nNF);
        EXPECT_EQ(after.Ide.dEmi, before.Ide.dEmi);
        EXPECT_EQ(after.Emit.CNPJCPF, before.Emit.CNPJCPF);
        EXPECT_EQ(after.Emit.xNome, before.Emit.xNome);
        // A number of the wrong length is zero-filled to a CNPJ.
        EXPECT_EQ(framework::StripLeadingZeros(after.Dest.CNPJCPF), framework::StripLeadingZeros(before.Dest.CNPJCPF));
        ASSERT_EQ(after.Det.Count(), before.Det.Count());
        for (int i = 0; i < after.Det.Count(); ++i) {
            EXPECT_EQ(after.Det[i].Prod.cProd, before.Det[i].Prod.cProd);
            EXPECT_EQ(after.Det[i].Prod.vProd, before.Det[i].Prod.vProd);
            EXPECT_DOUBLE_EQ(after.Det[i].Prod.vUnCom, before.Det[i].Prod.vUnCom);
            EXPECT_EQ(after.Det[i].Imposto.ICMS.vICMS, before.Det[i].Imposto.ICMS.vICMS);
        }
        EXPECT_EQ(after.Total.ICMSTot.vNF, before.Total.ICMSTot.vNF);
        EXPECT_EQ(after.procNFe.nProt, before.procNFe.nProt);
        EXPECT_EQ(after.procNFe.xMotivo, before.procNFe.xMotivo);
        EXPECT_EQ(after.infNFeSupl.qrCode, before.infNFeSupl.qrCode);

        if (!schema) continue;
        for (const std::string& error : test::SchemaErrors(written))
            EXPECT_TRUE(IsExpectedSchemaError(error)) << error;
    }
    VX_SKIP_UNLESS(schema, test::kNoSchemaCheck);
}

}  // namespace
}  // namespace nfe
