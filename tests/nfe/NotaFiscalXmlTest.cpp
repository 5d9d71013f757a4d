// The document item's writer side: building, naming and saving its XML.
#include <gtest/gtest.h>

#include "framework/xml/XmlText.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"
#include "tests/nfe/NFeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

// The access key of the complete test document. Default file names are this key plus "-nfe.xml".
constexpr const char* kKey = "35160511222333000181550010000043211123456785";

class NotaFiscalXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The web-service time zone is set to a fixed manual offset, so the dates written by each
        // build do not follow the machine's zone.
        framework::TTimeZoneConf& zoneConf = component.Configuracoes().WebServices().TimeZoneConf;
        zoneConf.SetModoDeteccao(framework::TTimeZoneModoDeteccao::tzManual);
        zoneConf.SetTimeZoneStr("-03:00");
    }
    // An item whose model is the complete test document, as written once.
    NotaFiscal& Item() {
        // The model is written once to XML and that text is loaded. The item therefore holds both
        // the parsed document and its source. Each call appends another item but still returns the
        // first one.
        TNFe model;
        test::FillValidDocument(model);
        TNFeW writer(model);
        writer.BuildXml();
        component.Documents().LoadDocumentsFromText(writer.Gerador.ArquivoFormatoXML);
        return component.Documents().ItemAt(0);
    }
    test::PinnedTimeZone zone;  // the build sets the process-wide zone; restored afterwards
    TOrqaNFe component;
    vxtest::TempDir dir;
};

TEST_F(NotaFiscalXmlTest, BuildTakesTheComponentsSettingsAndKeepsTheAlerts) {
    NotaFiscal& item = Item();
    // The alert format is set after loading, so the build reads the configuration when it runs,
    // not when the item was made.
    component.Configuracoes().Geral().SetFormatoAlerta("%TAG%: %MSG%");
    item.Document().Det[0].Prod.xProd.clear();
    const std::string xml = item.BuildDocumentXml();
    // BuildDocumentXml returns the new XML and also stores it as the item's SourceXml. An empty
    // xProd adds a formatted alert line ending in CRLF.
    EXPECT_EQ(xml, item.SourceXml);
    EXPECT_TRUE(framework::IsUtf8Declared(xml));
    EXPECT_EQ(item.AlertText, "xProd: Nenhum valor informado\r\n");
}

TEST_F(NotaFiscalXmlTest, LoadingWithRebuildWritesEveryDocument) {
    TNFe model;
    test::FillValidDocument(model);
    TNFeW writer(model);
    writer.BuildXml();
    const std::string text = writer.Gerador.ArquivoFormatoXML;
    // Passing true rebuilds each loaded document. Two copies with nothing between them give two
    // items, and each stores the text re-encoded as UTF-8 with no alerts.
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(text + text, true));
    ASSERT_EQ(component.Documents().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const NotaFiscal& item = component.Documents().ItemAt(i);
        EXPECT_EQ(item.SourceXml, framework::EncodeXmlAsUtf8(text));
        EXPECT_EQ(item.AlertText, "");
    }
}

TEST_F(NotaFiscalXmlTest, FileNames) {
    NotaFiscal& item = Item();
    // An empty name gives the default name in the folder, a relative name is joined to the folder,
    // and an absolute name is kept as given.
    EXPECT_EQ(item.ResolveDocumentFileName("", dir.Path()), dir.Path() + kKey + "-nfe.xml");
    EXPECT_EQ(item.ResolveDocumentFileName("nota.xml", "/pasta"), "/pasta/nota.xml");
    EXPECT_EQ(item.ResolveDocumentFileName("/outra/nota.xml", "/pasta"), "/outra/nota.xml");

    // A document from a file whose text a build changes takes its default
    // name in the same folder (the first build always counts as a change);
    // an unchanged one keeps its name.
    item.FileName = dir.Path() + "recebida.xml";
    item.BuildDocumentXml();
    EXPECT_EQ(item.FileName, dir.Path() + kKey + "-nfe.xml");
    item.FileName = dir.Path() + "recebida.xml";
    item.BuildDocumentXml();
    EXPECT_EQ(item.FileName, dir.Path() + "recebida.xml");
    item.Document().Ide.natOp = "OUTRA OPERACAO";
    item.BuildDocumentXml();
    EXPECT_EQ(item.FileName, dir.Path() + kKey + "-nfe.xml");
}

TEST_F(NotaFiscalXmlTest, SaveWritesTheDocumentAsUtf8) {
    NotaFiscal& item = Item();
    item.Document().Emit.xNome = "EMPRESA SÃO JOÃO";
    // Accents are kept, so the saved file must hold the issuer name as UTF-8 bytes.
    component.Configuracoes().Geral().RetirarAcentos = false;
    item.BuildDocumentXml();
    ASSERT_TRUE(item.SaveDocumentXml("", dir.Path()));
    EXPECT_EQ(item.FileName, dir.Path() + kKey + "-nfe.xml");
    const std::string saved = rtl::ReadFileBytes(item.FileName);
    EXPECT_TRUE(framework::IsUtf8Declared(saved));
    EXPECT_NE(saved.find("EMPRESA S\xC3\x83O JO\xC3\x83O"), std::string::npos);
    // The decoded contents are compared rather than the bytes, since the file and SourceXml may
    // differ in encoding detail but not in content.
    EXPECT_EQ(framework::DecodeXmlBytes(saved), framework::DecodeXmlBytes(item.SourceXml));
}

}  // namespace
}  // namespace nfe
