// Every public CT-e and CT-e OS sample read, written, read and written again
// gives the same text twice; the 3.00 ones validate against the published
// schemas once written.
#include <gtest/gtest.h>

#include <string>

#include "cte/CTeReader.h"
#include "cte/CTeWriter.h"
#include "framework/documents/DocumentPieces.h"
#include "rtl/Files.h"
#include "tests/cte/CTeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

void Read(TCTe& cte, std::string_view text) {
    TCTeR reader(cte);
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(text).text);
    reader.ReadXml();
}

std::string Write(TCTe& cte, std::string* alerts = nullptr,
                  framework::TzorTagAssinatura signature = framework::TzorTagAssinatura::taSomenteSeAssinada) {
    TCTeW writer(cte);
    writer.Opcoes.GerarTagAssinatura = signature;
    writer.BuildXml();
    if (alerts)
        for (const auto& line : writer.Gerador.ListaDeAlertas) *alerts += line + "\n";
    return writer.Gerador.ArquivoFormatoXML;
}

TEST(CTeWriterSamples, ReadWriteReadWriteIsAFixedPointAndValidates) {
    VX_SKIP_WITHOUT_SHARED();
    std::vector<std::string> files = vxtest::SampleFiles("cte");
    for (const std::string& file : vxtest::SampleFiles("cteos")) files.push_back(file);
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        TCTe first;
        Read(first, rtl::ReadFileBytes(path));
        const double versao = first.infCTe.versao;
        const std::string sampleId = first.infCTe.Id;
        std::string alerts;
        const std::string once = Write(first, &alerts);

        TCTe second;
        Read(second, once);
        const std::string twice = Write(second);
        EXPECT_EQ(once, twice);

        // What the first read gave is what the document says again.
        EXPECT_EQ(second.infCTe.Id, sampleId);
        EXPECT_EQ(second.vPrest.vTPrest, first.vPrest.vTPrest);
        EXPECT_EQ(second.infCTeNorm.infDoc.infNFe.Count(), first.infCTeNorm.infDoc.infNFe.Count());
        EXPECT_EQ(second.ide.dhEmi, first.ide.dhEmi);

        if (versao == 3.0) {
            // Most samples are unsigned, which the schema does not allow: the
            // document checked carries the signature element in any case.
            const bool os = first.ide.modelo == 67;
            // Three samples carry tpServ 9, the valuables' transport guide's
            // code, which the 3.00 schema allows neither a CT-e nor a CT-e OS
            // (it is read and written back as it stands): they are checked
            // with a code of their own model.
            if (second.ide.tpServ == TzorteTipoServico::tsGTV)
                second.ide.tpServ = os ? TzorteTipoServico::tsTranspPessoas : TzorteTipoServico::tsNormal;
            const std::string signed_ = Write(second, nullptr, framework::TzorTagAssinatura::taSempre);
            const char* schema = signed_.rfind("<cteProc", 0) == 0 ? "procCTe_v3.00.xsd"
                                 : os                             ? "cteOS_v3.00.xsd"
                                                                  : "cte_v3.00.xsd";
            EXPECT_EQ(test::SchemaErrors(signed_, schema), "")
                << alerts << "\n" << signed_;
        } else {
            EXPECT_NE(alerts.find("Versão 4.00 do leiaute gravada na versão 3.00"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace cte
