// The CT-e document item's writer side: building, loading with rebuild,
// naming and saving its XML.
#include <gtest/gtest.h>

#include "cte/CTeWriter.h"
#include "cte/OrqaCTe.h"
#include "framework/codes/TimeZone.h"
#include "framework/xml/XmlText.h"
#include "rtl/Files.h"
#include "tests/cte/CTeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

class ConhecimentoXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.Assign(framework::SharedTimeZoneSettings());
        framework::TTimeZoneConf& zone = component.Configuracoes().WebServices().TimeZoneConf;
        zone.SetModoDeteccao(framework::TTimeZoneModoDeteccao::tzManual);
        zone.SetTimeZoneStr("-03:00");
        framework::SharedTimeZoneSettings().Assign(zone);  // what the builds will set
    }
    void TearDown() override { framework::SharedTimeZoneSettings().Assign(saved_); }

    // The complete test document as written once.
    static std::string Written() {
        TCTe model;
        test::FillValidCTe(model);
        TCTeW writer(model);
        writer.BuildXml();
        return writer.Gerador.ArquivoFormatoXML;
    }

    framework::TTimeZoneConf saved_;
    TOrqaCTe component;
    vxtest::TempDir dir;
};

TEST_F(ConhecimentoXmlTest, BuildTakesTheComponentsSettingsAndKeepsTheAlerts) {
    component.Documents().LoadDocumentsFromText(Written());
    Conhecimento& item = component.Documents().ItemAt(0);
    component.Configuracoes().Geral().SetFormatoAlerta("%TAG%: %MSG%");
    item.Document().ide.natOp.clear();
    const std::string xml = item.BuildDocumentXml();
    EXPECT_EQ(xml, item.SourceXml);
    EXPECT_TRUE(framework::IsUtf8Declared(xml));
    EXPECT_NE(xml.find("<dhEmi>2024-03-15T10:30:00-03:00</dhEmi>"), std::string::npos);
    EXPECT_EQ(item.AlertText, "natOp: Nenhum valor informado\r\n");
}

TEST_F(ConhecimentoXmlTest, LoadingWithRebuildWritesEveryDocument) {
    const std::string text = Written();
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(text + text, true));
    ASSERT_EQ(component.Documents().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const Conhecimento& item = component.Documents().ItemAt(i);
        EXPECT_EQ(item.SourceXml, framework::EncodeXmlAsUtf8(text));
        EXPECT_EQ(item.AlertText, "");
    }
}

TEST_F(ConhecimentoXmlTest, NamesAndSavingAsUtf8) {
    component.Documents().LoadDocumentsFromText(Written());
    Conhecimento& item = component.Documents().ItemAt(0);
    const std::string name = item.KeyDigits() + "-cte.xml";
    EXPECT_EQ(item.ResolveDocumentFileName("", dir.Path()), dir.Path() + name);
    EXPECT_EQ(item.ResolveDocumentFileName("conhecimento.xml", "/pasta"), "/pasta/conhecimento.xml");
    EXPECT_EQ(item.ResolveDocumentFileName("/outra/c.xml", "/pasta"), "/outra/c.xml");

    // A document from a file whose text a build changes takes its default
    // name in the same folder.
    item.FileName = dir.Path() + "recebido.xml";
    item.Document().Emit.xNome = "TRANSPORTES SÃO JOÃO";
    component.Configuracoes().Geral().RetirarAcentos = false;
    item.BuildDocumentXml();
    EXPECT_EQ(item.FileName, dir.Path() + name);
    ASSERT_TRUE(item.SaveDocumentXml("", dir.Path()));
    const std::string saved = rtl::ReadFileBytes(dir.Path() + name);
    EXPECT_TRUE(framework::IsUtf8Declared(saved));
    EXPECT_NE(saved.find("TRANSPORTES S\xC3\x83O JO\xC3\x83O"), std::string::npos);
}

TEST_F(ConhecimentoXmlTest, ARebuiltFileTakesItsDefaultNameEvenWhenUnchanged) {
    // A file read and rebuilt: the first build compares with nothing written
    // before, so the item takes its default name even though the text is the
    // file's own; a second build that writes the same text keeps the name.
    const std::string path = dir.Path() + "recebido.xml";
    rtl::WriteFileBytes(path, Written());
    ASSERT_TRUE(component.Documents().LoadDocumentsFromFile(path));
    Conhecimento& item = component.Documents().ItemAt(0);
    const std::string renamed = dir.Path() + item.KeyDigits() + "-cte.xml";
    ASSERT_EQ(item.FileName, path);
    item.BuildDocumentXml();
    EXPECT_EQ(item.SourceXml, framework::EncodeXmlAsUtf8(Written()));  // unchanged
    EXPECT_EQ(item.FileName, renamed);
    item.FileName = path;
    item.BuildDocumentXml();
    EXPECT_EQ(item.FileName, path);
    item.Document().ide.natOp = "OUTRA PRESTACAO";
    item.BuildDocumentXml();
    EXPECT_EQ(item.FileName, renamed);
}

}  // namespace
}  // namespace cte
