// The signature skeleton and the protocol record.
#include <gtest/gtest.h>

#include <string>

#include "nfe/NFeModel.h"
#include "nfe/ProcNFe.h"
#include "nfe/Signature.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace {

using nfe::TProcNFe;
using nfe::TSignature;

const std::string kKey = "35150112345678000199550010000000011000000010";

// The skeleton around the three values, with "#NFe" + uri as the reference.
std::string Skeleton(const std::string& uri, const std::string& digest, const std::string& value,
                     const std::string& certificate) {
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
           "<SignedInfo>"
           "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
           "<Reference URI=\"#NFe" + uri + "\">"
           "<Transforms>"
           "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
           "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "</Transforms>"
           "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
           "<DigestValue>" + digest + "</DigestValue>"
           "</Reference>"
           "</SignedInfo>"
           "<SignatureValue>" + value + "</SignatureValue>"
           "<KeyInfo><X509Data><X509Certificate>" + certificate + "</X509Certificate></X509Data></KeyInfo>"
           "</Signature>";
}

TEST(SignatureTest, EmptyValuesGiveTheWholeSkeletonWithLongEmptyElements) {
    TSignature signature;
    signature.URI = kKey;
    EXPECT_TRUE(signature.WriteSignatureXml());
    EXPECT_EQ(signature.Gerador().ArquivoFormatoXML, Skeleton(kKey, "", "", ""));
    EXPECT_TRUE(signature.Gerador().ListaDeAlertas.empty());
    EXPECT_EQ(signature.Gerador().Opcoes.IndentLevel(), 0);
}

TEST(SignatureTest, ValuesAreWrittenAsTheyStandWithoutTheTextFilter) {
    TSignature signature;
    signature.URI = kKey;
    signature.DigestValue = "q3x/Ab+0=";
    signature.SignatureValue = "a  b ção";  // the filter would collapse and strip these
    signature.X509Certificate = "MIIH\nZz==";
    EXPECT_TRUE(signature.WriteSignatureXml());
    EXPECT_EQ(signature.Gerador().ArquivoFormatoXML,
              Skeleton(kKey, "q3x/Ab+0=", "a  b ção", "MIIH\nZz=="));
}

TEST(SignatureTest, OverlongCertificateIsWrittenWholeAndRaisesOneAlert) {
    TSignature signature;
    signature.URI = kKey;
    const std::string certificate(1500, 'M');
    signature.X509Certificate = certificate;

    EXPECT_FALSE(signature.WriteSignatureXml());
    EXPECT_EQ(signature.Gerador().ArquivoFormatoXML, Skeleton(kKey, "", "", certificate));
    ASSERT_EQ(signature.Gerador().ListaDeAlertas.size(), 1u);
    const std::string tail = " ID:XS21/X509Certificate(X509 Certificate) - "
                             "Tamanho maior que o máximo permitido [" + certificate + "].";
    const std::string& alert = signature.Gerador().ListaDeAlertas[0];
    ASSERT_GE(alert.size(), tail.size());
    EXPECT_EQ(alert.substr(0, 4), "TAG:");
    EXPECT_EQ(alert.substr(alert.size() - tail.size()), tail);
}

TEST(SignatureTest, WritingTwiceGivesTheSameTextButKeepsEarlierAlerts) {
    TSignature signature;
    signature.URI = kKey;
    signature.Gerador().Opcoes.IdentarXML = true;  // indentation must come back to where it was
    ASSERT_TRUE(signature.WriteSignatureXml());
    const std::string first = signature.Gerador().ArquivoFormatoXML;
    ASSERT_TRUE(signature.WriteSignatureXml());
    EXPECT_EQ(signature.Gerador().ArquivoFormatoXML, first);
    EXPECT_EQ(signature.Gerador().Opcoes.IndentLevel(), 0);

    TSignature plain;
    plain.URI = kKey;
    plain.X509Certificate = std::string(1000, 'x');
    EXPECT_FALSE(plain.WriteSignatureXml());
    plain.X509Certificate = "short";
    EXPECT_FALSE(plain.WriteSignatureXml());  // the first call's alert is still there
    EXPECT_EQ(plain.Gerador().ArquivoFormatoXML, Skeleton(kKey, "", "", "short"));
    EXPECT_EQ(plain.Gerador().ListaDeAlertas.size(), 1u);
}

TEST(SignatureTest, AssignCopiesTheValuesAndKeepsTheTargetsWriter) {
    TSignature source;
    source.URI = kKey;
    source.DigestValue = "d";
    source.SignatureValue = "s";
    source.X509Certificate = std::string(1000, 'c');
    ASSERT_FALSE(source.WriteSignatureXml());

    TSignature target;
    target.Gerador().ArquivoFormatoXML = "target output";
    target.Assign(source);
    EXPECT_EQ(target.URI, kKey);
    EXPECT_EQ(target.DigestValue, "d");
    EXPECT_EQ(target.SignatureValue, "s");
    EXPECT_EQ(target.X509Certificate, source.X509Certificate);
    EXPECT_EQ(target.Gerador().ArquivoFormatoXML, "target output");
    EXPECT_TRUE(target.Gerador().ListaDeAlertas.empty());

    const TSignature copy(source);
    EXPECT_EQ(copy.DigestValue, "d");
    EXPECT_TRUE(copy.Gerador().ArquivoFormatoXML.empty());
    EXPECT_TRUE(copy.Gerador().ListaDeAlertas.empty());
}

TEST(ProcNFeTest, FreshRecordHasNoProtocolAndAssignCopiesEveryField) {
    TProcNFe fresh;
    EXPECT_EQ(fresh.nProt, "");
    EXPECT_EQ(fresh.cStat, 0);
    EXPECT_EQ(fresh.tpAmb, framework::TzorTipoAmbiente::taProducao);

    TProcNFe source;
    source.PathNFe = "/tmp/a-nfe.xml";
    source.PathRetConsReciNFe = "/tmp/a-rec.xml";
    source.PathRetConsSitNFe = "/tmp/a-sit.xml";
    source.tpAmb = framework::TzorTipoAmbiente::taHomologacao;
    source.verAplic = "SP_NFE_PL_008i2";
    source.chNFe = kKey;
    source.dhRecbto = 42005.75;
    source.nProt = "135150000000001";
    source.digVal = "abc=";
    source.cStat = 100;
    source.xMotivo = "Autorizado o uso da NF-e";
    source.Versao = "3.10";
    source.XML_NFe = "<NFe/>";
    source.XML_prot = "<protNFe/>";

    ASSERT_FALSE(source.BuildProcessedXml());  // "<NFe/>" holds no document

    TProcNFe target;
    target.Assign(source);
    EXPECT_TRUE(target.Gerador().ListaDeAlertas.empty());  // each record keeps its own writer
    EXPECT_EQ(target.PathNFe, source.PathNFe);
    EXPECT_EQ(target.PathRetConsReciNFe, source.PathRetConsReciNFe);
    EXPECT_EQ(target.PathRetConsSitNFe, source.PathRetConsSitNFe);
    EXPECT_EQ(target.tpAmb, source.tpAmb);
    EXPECT_EQ(target.verAplic, source.verAplic);
    EXPECT_EQ(target.chNFe, source.chNFe);
    EXPECT_EQ(target.dhRecbto, source.dhRecbto);
    EXPECT_EQ(target.nProt, source.nProt);
    EXPECT_EQ(target.digVal, source.digVal);
    EXPECT_EQ(target.cStat, 100);
    EXPECT_EQ(target.xMotivo, source.xMotivo);
    EXPECT_EQ(target.Versao, "3.10");
    EXPECT_EQ(target.XML_NFe, "<NFe/>");
    EXPECT_EQ(target.XML_prot, "<protNFe/>");
}

const std::string kDocument =
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + kKey +
    "\" versao=\"3.10\"><ide/></infNFe></NFe>";
const std::string kProtocol =
    "<protNFe versao=\"3.10\"><infProt><chNFe>" + kKey + "</chNFe><nProt>1</nProt></infProt></protNFe>";

TEST(ProcNFeTest, BuildProcessedXmlFromTheGivenTexts) {
    TProcNFe proc;
    proc.Versao = "3.10";
    proc.XML_NFe = "<?xml version=\"1.0\"?>" + kDocument;
    proc.XML_prot = "<retConsReciNFe><protNFe><infProt><chNFe>other</chNFe></infProt></protNFe>" +
                    kProtocol + "</retConsReciNFe>";
    proc.chNFe = kKey;
    EXPECT_TRUE(proc.BuildProcessedXml());
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML,
              "<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + kDocument +
                  kProtocol + "</nfeProc>");

    TProcNFe empty;
    EXPECT_FALSE(empty.BuildProcessedXml());
    ASSERT_EQ(empty.Gerador().ListaDeAlertas.size(), 1u);
    EXPECT_NE(empty.Gerador().ListaDeAlertas[0].find("ID:XR01/"), std::string::npos);
    EXPECT_NE(empty.Gerador().ListaDeAlertas[0].find("Nenhum valor informado"), std::string::npos);
    EXPECT_EQ(empty.Gerador().ArquivoFormatoXML, "");
}

TEST(ProcNFeTest, BuildProcessedXmlFromFilesAndMissingFiles) {
    vxtest::TempDir dir;
    const std::string documentPath = dir.Path() + "doc-nfe.xml";
    const std::string answerPath = dir.Path() + "doc-pro-sit.xml";
    rtl::WriteFileBytes(documentPath, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kDocument);
    rtl::WriteFileBytes(answerPath, "<retConsSitNFe>" + kProtocol + "</retConsSitNFe>");

    TProcNFe proc;
    proc.PathNFe = documentPath;
    proc.PathRetConsSitNFe = answerPath;
    EXPECT_TRUE(proc.BuildProcessedXml());
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML,
              "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + kDocument + kProtocol +
                  "</nfeProc>");

    TProcNFe missing;
    missing.PathNFe = dir.Path() + "none-nfe.xml";
    missing.PathRetConsReciNFe = dir.Path() + "none-rec.xml";
    EXPECT_FALSE(missing.BuildProcessedXml());
    const auto& alerts = missing.Gerador().ListaDeAlertas;
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].find("ID:XR04/"), std::string::npos);
    EXPECT_NE(alerts[0].find("Arquivo não encontrado"), std::string::npos);
    EXPECT_NE(alerts[1].find("ID:XR06/"), std::string::npos);
    EXPECT_EQ(missing.Gerador().ArquivoFormatoXML, "");
}

}  // namespace
