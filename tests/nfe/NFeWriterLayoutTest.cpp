/*
 * Checks the XML text that TNFeW writes into Gerador.ArquivoFormatoXML: escaping of hand-written
 * markup, the access key, the layouts from 1.10 to 4.00, the parties, the signature, the QR code,
 * the taxes and the optional groups. The fixture fills the document in SetUp and keeps one writer
 * bound to it. Its Build helper returns the XML whatever BuildXml reports, so a test can change
 * the model and build again with the same writer. Several tests also check what a build changes in
 * the model itself: Id, cDV, indIEDest, the ICMS CST and cEnq. The last suite is a table: each row
 * builds a fresh document and looks for one substring that must be present and one that must be
 * absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/codes/AccessKey.h"
#include "nfe/NFeWriter.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "tests/nfe/NFeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

using framework::TzorTagAssinatura;
using rtl::Currency;

// Lets tests write amounts as plain numbers, for example Money(12.5).
Currency Money(double value) { return Currency::FromDouble(value); }

// True when part occurs anywhere in xml.
bool Has(const std::string& xml, const std::string& part) { return xml.find(part) != std::string::npos; }

// Members are initialised in the order they are declared. The writer comes after nfe, so it is
// bound to an object that already exists. SetUp fills nfe after the writer is built, which works
// because the writer reads the document at build time.
class NFeWriterLayout : public ::testing::Test {
protected:
    void SetUp() override { test::FillValidDocument(nfe); }
    // The result of BuildXml is ignored, so tests can also inspect the XML written alongside
    // alerts, as in the failed-key test.
    std::string Build() {
        writer.BuildXml();
        return writer.Gerador.ArquivoFormatoXML;
    }
    test::PinnedTimeZone zone;
    TNFe nfe;
    TNFeW writer{nfe};
};

// ---- Faults mended -----------------------------------------------------------------

// The protocol is markup written by hand: its values are escaped.
TEST_F(NFeWriterLayout, ProtocolValuesAreEscaped) {
    // A filled protocol wraps the output in nfeProc, with protNFe after the NFe. verAplic and
    // xMotivo contain <, > and &, which must come out as entities because this markup is written
    // by hand.
    TProcNFe& proc = nfe.procNFe;
    proc.tpAmb = framework::TzorTipoAmbiente::taProducao;
    proc.verAplic = "SP_NFE_PL<008>";
    proc.chNFe = "35160511222333000181550010000043211123456785";
    proc.dhRecbto = rtl::EncodeDateTime(2016, 5, 10, 14, 31, 0);
    proc.nProt = "135160000000001";
    proc.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    proc.cStat = 100;
    proc.xMotivo = "Autorizado o uso da NF-e & <ok>";
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<xMotivo>Autorizado o uso da NF-e &amp; &lt;ok&gt;</xMotivo>")) << xml;
    EXPECT_TRUE(Has(xml, "<verAplic>SP_NFE_PL&lt;008&gt;</verAplic>"));
    // Under the pinned zone, the receipt time carries the -03:00 offset.
    EXPECT_TRUE(Has(xml, "<dhRecbto>2016-05-10T14:31:00-03:00</dhRecbto>"));
    // rfind with position 0 only matches at the start, so this is a starts-with check.
    EXPECT_EQ(xml.rfind("<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe", 0), 0u);
    // The document must end with the closing NFe tag, then protNFe, then infProt starting with
    // tpAmb, followed by everything from verAplic to the end.
    EXPECT_TRUE(rtl::EndsWith(xml, "</NFe><protNFe versao=\"3.10\"><infProt><tpAmb>1</tpAmb>" +
                                       xml.substr(xml.find("<verAplic>"))));
    // The schema check runs only where it is available. Each schema error is reported as its own
    // failure.
    VX_SKIP_UNLESS(test::SchemaCheckAvailable(), test::kNoSchemaCheck);
    for (const std::string& e : test::SchemaErrors(xml)) ADD_FAILURE() << e;
}

// A model that cannot give a key gets the alert and no key with a minus sign.
TEST_F(NFeWriterLayout, NoKeyFromInvalidParts) {
    // A negative number cannot form a key. cDV is set to 3 beforehand to show that the failed key
    // leaves it alone.
    nfe.Ide.nNF = -5;
    nfe.Ide.cDV = 3;
    const std::string xml = Build();
    EXPECT_EQ(nfe.infNFe.ID, "");
    // Fails only if an NFe Id is written and a minus sign also appears in the first 200
    // characters.
    EXPECT_FALSE(Has(xml, "Id=\"NFe") && Has(xml.substr(0, 200), "-"));
    EXPECT_TRUE(Has(xml, "<infNFe versao=\"3.10\" Id=\"\">"));
    EXPECT_EQ(nfe.Ide.cDV, 3);  // kept
    // cNF keeps the value the filled document gave it.
    EXPECT_EQ(nfe.Ide.cNF, 12345678);
    ASSERT_FALSE(writer.Gerador.ListaDeAlertas.empty());
    // No group is open when the key fails, so the prefix is "TAG:" followed directly by a space.
    EXPECT_EQ(writer.Gerador.ListaDeAlertas[0], "TAG: ID:A01/infNFe(Chave do DFe) - Erro ao gerar a chave da NFe!.");
}

// A model read from a later layout is written in 3.10, and says so.
TEST_F(NFeWriterLayout, LayoutFourIsWrittenAsThreeTen) {
    // The model claims layout 4.00. A protocol number is also set, so that the nfeProc and protNFe
    // version attributes can be checked too.
    nfe.infNFe.SetVersao(4.0);
    nfe.procNFe.nProt = "135160000000001";
    const std::string xml = Build();
    EXPECT_FALSE(Has(xml, "4.00"));
    EXPECT_TRUE(Has(xml, "<nfeProc versao=\"3.10\""));
    EXPECT_TRUE(Has(xml, "<infNFe versao=\"3.10\""));
    EXPECT_TRUE(Has(xml, "<protNFe versao=\"3.10\""));
    EXPECT_DOUBLE_EQ(writer.WrittenVersion(), 3.10);
    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 4.0);  // the model keeps its own
}

// ---- Versions -----------------------------------------------------------------------

TEST_F(NFeWriterLayout, LayoutThreeHundred) {
    // In layout 3.00, indIEDest is not written, and the build resets the model's value to
    // inContribuinte. The recipient's IE, cleared here, does not reappear. CST 70 with a relief
    // amount tests the vICMSDeson rule.
    nfe.infNFe.SetVersao(3.0);
    nfe.Dest.indIEDest = framework::TzorindIEDest::inNaoContribuinte;
    nfe.Dest.IE.clear();
    TICMS& icms = nfe.Det[0].Imposto.ICMS;
    icms.CST = framework::TzorCSTIcms::cst70;
    icms.vICMSDeson = Money(1);
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<dhEmi>2016-05-10T14:30:00-03:00</dhEmi>"));
    EXPECT_FALSE(Has(xml, "indIEDest"));
    EXPECT_FALSE(Has(xml, "<IE>803879214167</IE>"));
    EXPECT_EQ(nfe.Dest.indIEDest, framework::TzorindIEDest::inContribuinte);
    EXPECT_TRUE(Has(xml, "<pICMS>18.00</pICMS>"));          // two places before 3.10
    EXPECT_TRUE(Has(xml, "<vICMSDeson>1.00</vICMSDeson>"));  // CST 70 from 3.00 on
}

TEST_F(NFeWriterLayout, LayoutTwoHundred) {
    // In layout 2.00, the date and the exit time are written as separate elements, and dhCont is
    // written without an offset. The 3.10-only indFinal and idDest are left out, and vUnCom gets
    // ten decimal places.
    nfe.infNFe.SetVersao(2.0);
    nfe.Ide.hSaiEnt = rtl::EncodeTime(15, 0, 0, 0);
    TNFrefCollectionItem& ref = nfe.Ide.NFref.AddItem();
    ref.refNFe = "35160511222333000181550010000043211123456785";
    nfe.Ide.dhCont = rtl::EncodeDateTime(2016, 5, 10, 8, 0, 0);
    nfe.Ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<dEmi>2016-05-10</dEmi><dSaiEnt>2016-05-10</dSaiEnt><hSaiEnt>15:00:00</hSaiEnt>"));
    EXPECT_TRUE(Has(xml, "<cMunFG>3550308</cMunFG><NFref><refNFe>"));
    EXPECT_TRUE(Has(xml, "<dhCont>2016-05-10T08:00:00</dhCont>"));
    EXPECT_FALSE(Has(xml, "indFinal"));
    EXPECT_FALSE(Has(xml, "idDest"));
    EXPECT_TRUE(Has(xml, "<vUnCom>50.0000000000</vUnCom>"));
    // Switching the same model to 1.10 cuts vUnCom to four places, so 12.5 is written as 12.5000.
    nfe.infNFe.SetVersao(1.10);
    nfe.Det[0].Prod.vUnCom = 12.5;
    EXPECT_TRUE(Has(Build(), "<vUnCom>12.5000</vUnCom>"));
}

// ---- Access key ----------------------------------------------------------------------

// The key of the current layouts ends with the eight-digit code; the key
// before 2.00 has no emission type and a nine-digit code. A key that cannot
// be built leaves an empty Id and keeps cDV and cNF as they were.
TEST_F(NFeWriterLayout, AccessKeyOfEachLayoutAndTheFailedKey) {
    // The expected key is built independently by framework::BuildAccessKey from the same parts,
    // using the numeric emission-type code. cDV must equal the key's last digit; subtracting '0'
    // turns that character into its number.
    nfe.Ide.cNF = 12345678;
    Build();
    std::string expected;
    ASSERT_TRUE(framework::BuildAccessKey(expected, nfe.Ide.cUF, 12345678, nfe.Ide.modelo, nfe.Ide.serie,
                                          nfe.Ide.nNF, rtl::StrToInt(EncodeTipoEmissao(nfe.Ide.tpEmis)),
                                          nfe.Ide.dEmi, nfe.Emit.CNPJCPF));
    EXPECT_EQ(nfe.infNFe.ID, expected);
    EXPECT_EQ(nfe.Ide.cNF, 12345678);
    EXPECT_EQ(nfe.Ide.cDV, expected.back() - '0');

    // In layout 1.10 the key comes from BuildLegacyAccessKey, which takes a nine-digit code and no
    // emission type. The writer must store both the key and the code unchanged.
    nfe.infNFe.SetVersao(1.10);
    nfe.Ide.cNF = 123456789;
    Build();
    ASSERT_TRUE(framework::BuildLegacyAccessKey(expected, nfe.Ide.cUF, 123456789, nfe.Ide.modelo, nfe.Ide.serie,
                                                nfe.Ide.nNF, nfe.Ide.dEmi, nfe.Emit.CNPJCPF));
    EXPECT_EQ(nfe.infNFe.ID, expected);
    EXPECT_EQ(nfe.Ide.cNF, 123456789);
    EXPECT_EQ(nfe.Ide.cDV, expected.back() - '0');

    // A number of -1 makes the key fail. Id still holds the legacy key from the build before, and
    // both cNF and cDV keep their values, including the 7 set here.
    nfe.Ide.nNF = -1;
    nfe.Ide.cDV = 7;
    Build();
    EXPECT_EQ(nfe.infNFe.ID, expected);  // the Id it had: what is written reads back
    EXPECT_EQ(nfe.Ide.cNF, 123456789);
    EXPECT_EQ(nfe.Ide.cDV, 7);
}

// ---- Parties --------------------------------------------------------------------------

TEST_F(NFeWriterLayout, ConsumerReceiptRecipient) {
    // A consumer receipt (model 65) with an empty recipient writes no dest group at all. A
    // credit-card payment marked as not integrated gets a card group that holds only tpIntegra 2.
    nfe.Ide.modelo = 65;
    nfe.Dest = TDest();
    TpagCollectionItem& pag = nfe.pag.AddItem();
    pag.tPag = framework::TzorFormaPagamento::fpCartaoCredito;
    pag.vPag = Money(100);
    pag.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
    std::string xml = Build();
    EXPECT_FALSE(Has(xml, "<dest>"));
    EXPECT_TRUE(Has(xml, "<pag><tPag>03</tPag><vPag>100.00</vPag><card><tpIntegra>2</tpIntegra></card></pag>"));
    // Giving the receipt just a CPF brings the dest group back, with the CPF and indIEDest 1.
    nfe.Dest.CNPJCPF = "52998224725";
    xml = Build();
    EXPECT_TRUE(Has(xml, "<dest><CPF>52998224725</CPF><indIEDest>1</indIEDest></dest>")) << xml;
}

TEST_F(NFeWriterLayout, HomologationAndForeignRecipient) {
    // In homologation the recipient's name is replaced by the fixed warning text. Country 5860
    // forces cMun 9999999, xMun EXTERIOR and UF EX. An empty idEstrangeiro is written as an empty
    // element.
    nfe.Ide.tpAmb = framework::TzorTipoAmbiente::taHomologacao;
    nfe.Dest.EnderDest.cPais = 5860;
    nfe.Dest.EnderDest.xPais = "PARAGUAI";
    nfe.Dest.idEstrangeiro = "";
    nfe.Dest.indIEDest = framework::TzorindIEDest::inNaoContribuinte;
    nfe.Dest.IE.clear();
    // The issuer's street number "7" is written as 007.
    nfe.Emit.EnderEmit.nro = "7";
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<dest><idEstrangeiro/><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"));
    EXPECT_TRUE(Has(xml, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><CEP>01452000</CEP><cPais>5860</cPais>"));
    EXPECT_TRUE(Has(xml, "<nro>007</nro>"));
    // The issuer is always in Brazil.
    nfe.Emit.EnderEmit.cPais = 0;
    // An issuer country of 0 is still written as 1058.
    EXPECT_TRUE(Has(Build(), "<UF>EX</UF><CEP>01310100</CEP><cPais>1058</cPais>"));
}

TEST_F(NFeWriterLayout, MunicipalityNamesFromTheStateFile) {
    // The municipality file for the state holds one code and one name per line, with CRLF endings.
    // When NormatizarMunicipios is on, a written municipality name is replaced by the file's name
    // without accents, for example "São Paulo Capital" becomes "Sao Paulo Capital".
    vxtest::TempDir dir;
    rtl::WriteFileBytes(dir.Path() + "MunIBGE-UF35.txt", "3550308 São Paulo Capital\r\n3509502 CAMPINAS\r\n");
    writer.Opcoes.NormatizarMunicipios = true;
    writer.Opcoes.PathArquivoMunicipios = dir.Path();
    nfe.Dest.EnderDest.cMun = 3509502;
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<xMun>Sao Paulo Capital</xMun>"));
    EXPECT_TRUE(Has(xml, "<cMun>3509502</cMun><xMun>CAMPINAS</xMun>"));
    // The look-up returns the name it was given in two cases: when the code is not in the state's
    // file, and when there is no file for the state at all.
    EXPECT_EQ(writer.LookUpMunicipalityName("X", "SP", 1234567), "X");
    EXPECT_EQ(writer.LookUpMunicipalityName("X", "RJ", 3304557), "X");  // no file
}

// ---- Frame -----------------------------------------------------------------------------

TEST_F(NFeWriterLayout, SignatureByOption) {
    // With the fixture's defaults the Signature is written, and the model's signature URI takes
    // the key's digits.
    EXPECT_TRUE(Has(Build(), "<Signature"));
    EXPECT_EQ(nfe.signature.URI, "35160511222333000181550010000043211123456785");
    // taSomenteParaNaoAssinada and taNunca both leave the Signature out. After the digest is
    // cleared, taSomenteSeAssinada leaves it out too, while taSempre writes it anyway.
    writer.Opcoes.GerarTagAssinatura = TzorTagAssinatura::taSomenteParaNaoAssinada;
    EXPECT_FALSE(Has(Build(), "<Signature"));
    writer.Opcoes.GerarTagAssinatura = TzorTagAssinatura::taNunca;
    EXPECT_FALSE(Has(Build(), "<Signature"));
    nfe.signature.DigestValue.clear();
    writer.Opcoes.GerarTagAssinatura = TzorTagAssinatura::taSomenteSeAssinada;
    EXPECT_FALSE(Has(Build(), "<Signature"));
    writer.Opcoes.GerarTagAssinatura = TzorTagAssinatura::taSempre;
    EXPECT_TRUE(Has(Build(), "<Signature"));
}

TEST_F(NFeWriterLayout, QrCodeKeepsItsMarkersAndIsNotEscaped) {
    // The code is more than 500 characters long and contains & characters. It is written in CDATA
    // inside infNFeSupl right after infNFe, with no escaping. Unlike the 87-character code in the
    // alert test, it raises no alert.
    nfe.Ide.modelo = 65;
    nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=1&nVersao=100&tpAmb=2&" +
                            std::string(500, 'a');
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "</infNFe><infNFeSupl><qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=1&nVersao"));
    EXPECT_TRUE(writer.Gerador.ListaDeAlertas.empty());
}

// ---- Items and taxes --------------------------------------------------------------

TEST_F(NFeWriterLayout, TaxSituationsAdjustTheModel) {
    // CST 10 with a destination state and a base reduction is written as ICMSPart. The build also
    // changes the model's CST to cstPart10.
    TICMS& icms = nfe.Det[0].Imposto.ICMS;
    icms.CST = framework::TzorCSTIcms::cst10;
    icms.UFST = "SP";
    icms.pRedBC = Money(10);
    std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<ICMSPart><orig>0</orig><CST>10</CST>"));
    EXPECT_TRUE(Has(xml, "<pRedBC>10.00</pRedBC>"));
    EXPECT_EQ(icms.CST, framework::TzorCSTIcms::cstPart10);

    // For IPI CST 50 with a base, the empty enquadramento code becomes 999 both in the XML and in
    // the model. pIPI is written with four places.
    TIPI& ipi = nfe.Det[0].Imposto.IPI;
    ipi.CST = framework::TzorCstIpi::ipi50;
    ipi.vBC = Money(100);
    ipi.pIPI = Money(10);
    ipi.vIPI = Money(10);
    xml = Build();
    EXPECT_TRUE(Has(xml, "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI>"));
    EXPECT_EQ(ipi.cEnq, "999");
    // A non-taxed CST with GerarTagIPIparaNaoTributado off removes the IPI group altogether.
    ipi.CST = framework::TzorCstIpi::ipi52;
    writer.Opcoes.GerarTagIPIparaNaoTributado = false;
    EXPECT_FALSE(Has(Build(), "<IPI>"));
}

TEST_F(NFeWriterLayout, ServiceItemTakesTheServiceBranch) {
    // In 3.10, an item with a service-list code takes the ISSQN branch instead of ICMS, and indISS
    // and indIncentivo are written as 1. After the switch to 3.00 the same item is written with
    // ICMS and no ISSQN.
    TISSQN& iss = nfe.Det[0].Imposto.ISSQN;
    iss.cListServ = "01.07";
    iss.cMunFG = 3550308;
    iss.vBC = Money(100);
    iss.vAliq = Money(5);
    iss.vISSQN = Money(5);
    std::string xml = Build();
    EXPECT_FALSE(Has(xml, "<ICMS>"));
    EXPECT_TRUE(Has(xml, "<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
                         "<cListServ>01.07</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>"))
        << xml;
    nfe.infNFe.SetVersao(3.0);
    xml = Build();
    EXPECT_TRUE(Has(xml, "<ICMS>"));
    EXPECT_FALSE(Has(xml, "<ISSQN>"));
}

TEST_F(NFeWriterLayout, ContributionsOfAConsumerReceipt) {
    // On a consumer receipt, PIS CST 07 is written as PISNT. CST 01 with no values is left out,
    // but on model 55 the same PIS is written as PISAliq with zeros.
    nfe.Ide.modelo = 65;
    TPIS& pis = nfe.Det[0].Imposto.PIS;
    pis = TPIS();
    pis.CST = framework::TzorCstPis::pis07;
    EXPECT_TRUE(Has(Build(), "<PIS><PISNT><CST>07</CST></PISNT></PIS>"));
    pis.CST = framework::TzorCstPis::pis01;
    EXPECT_FALSE(Has(Build(), "<PIS>"));
    nfe.Ide.modelo = 55;
    EXPECT_TRUE(Has(Build(), "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"));
}

TEST_F(NFeWriterLayout, ItemsKeepTheirNumbersAndOrder) {
    // The second item is copied from the first with Assign and keeps nItem 1, so both det groups
    // carry nItem="1" in the order they were added. In homologation the warning text appears
    // twice, matching the two items.
    nfe.Ide.modelo = 65;
    nfe.Ide.tpAmb = framework::TzorTipoAmbiente::taHomologacao;
    TDetCollectionItem& second = nfe.Det.AddItem();
    second.Assign(nfe.Det[0]);
    const std::string xml = Build();
    const std::size_t first = xml.find("<det nItem=\"1\">");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(xml.find("<det nItem=\"1\">", first + 1), std::string::npos);
    std::size_t count = 0;
    for (std::size_t at = xml.find("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO"); at != std::string::npos;
         at = xml.find("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

TEST_F(NFeWriterLayout, TransportBillingAndObservations) {
    // The carrier's IE has its spaces trimmed. A volume with only a gross weight gets qVol 0 and a
    // weight with three places. A single instalment gives cobr without fat, and the leading spaces
    // are trimmed from the observation's field name.
    TTransp& t = nfe.Transp;
    t.Transporta.xNome = "TRANSPORTADORA";
    t.Transporta.IE = " ISENTO ";
    TVolCollectionItem& vol = t.Vol.AddItem();
    vol.pesoB = Money(12.5);
    TDupCollectionItem& dup = nfe.Cobr.Dup.AddItem();
    dup.vDup = Money(100);
    TobsFiscoCollectionItem& obs = nfe.InfAdic.obsFisco.AddItem();
    obs.xCampo = "  CAMPO";
    obs.xTexto = "TEXTO";
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<transporta><xNome>TRANSPORTADORA</xNome><IE>ISENTO</IE></transporta>"));
    EXPECT_TRUE(Has(xml, "<vol><qVol>0</qVol><pesoB>12.500</pesoB></vol>"));
    EXPECT_TRUE(Has(xml, "<cobr><dup><vDup>100.00</vDup></dup></cobr>"));
    EXPECT_TRUE(Has(xml, "<obsFisco xCampo=\"CAMPO\"><xTexto>TEXTO</xTexto></obsFisco>"));
}

// The observation's field name is an attribute written by hand: escaped.
TEST_F(NFeWriterLayout, ObservationFieldNamesAreEscaped) {
    // The quote, the ampersand and the angle brackets must each become an entity inside the
    // attribute, and the schema check (when available) must accept the result.
    TobsContCollectionItem& obs = nfe.InfAdic.obsCont.AddItem();
    obs.xCampo = "A\"B&<C>";
    obs.xTexto = "TEXTO";
    const std::string xml = Build();
    EXPECT_TRUE(Has(xml, "<obsCont xCampo=\"A&quot;B&amp;&lt;C&gt;\"><xTexto>TEXTO</xTexto></obsCont>")) << xml;
    VX_SKIP_UNLESS(test::SchemaCheckAvailable(), test::kNoSchemaCheck);
    for (const std::string& e : test::SchemaErrors(xml)) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace nfe

namespace nfe {
namespace {

// Small rules of the groups: what a model change writes, or leaves out.
TEST(NFeWriterGroups, WhatIsWrittenAndWhatIsLeftOut) {
    // An empty present or absent string skips that check. The loop tests the first character to
    // decide.
    const struct {
        const char* name;
        std::function<void(TNFe&)> change;
        const char* present;  // "" for none
        const char* absent;   // "" for none
    } cases[] = {
        {"AFRMM of a sea import",
         [](TNFe& d) {
             // A sea import writes vAFRMM as 0.00 even though no amount was set, while the road
             // import below writes no vAFRMM.
             TDICollectionItem& di = d.Det[0].Prod.DI.AddItem();
             di.tpViaTransp = framework::TzorTipoViaTransp::tvMaritima;
         },
         "<vAFRMM>0.00</vAFRMM>", ""},
        {"AFRMM of a road import",
         [](TNFe& d) { d.Det[0].Prod.DI.AddItem().tpViaTransp = framework::TzorTipoViaTransp::tvRodoviaria; },
         "<tpViaTransp>7</tpViaTransp>", "vAFRMM"},
        {"export without registration", [](TNFe& d) { d.Det[0].Prod.detExport.AddItem().nDraw = "20160000001"; },
         "<detExport><nDraw>20160000001</nDraw></detExport>", "exportInd"},
        {"vehicle without chassis", [](TNFe& d) { d.Det[0].Prod.veicProd.xCor = "AZUL"; }, "", "veicProd"},
        {"fuel without mix or temperature", [](TNFe& d) { d.Det[0].Prod.comb.cProdANP = 210203001; d.Det[0].Prod.comb.UFcons = "SP"; },
         "<comb><cProdANP>210203001</cProdANP><UFCons>SP</UFCons></comb>", ""},
        {"CSOSN 900 without values",
         [](TNFe& d) {
             // Under the Simples Nacional regime, CSOSN 900 with no values writes only orig and
             // CSOSN.
             d.Emit.CRT = framework::TzorCRT::crtSimplesNacional;
             d.Det[0].Imposto.ICMS = TICMS();
             d.Det[0].Imposto.ICMS.CSOSN = framework::TzorCSOSNIcms::csosn900;
         },
         "<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900>", ""},
        {"CST 51 without rates",
         [](TNFe& d) {
             // modBC is written as 0 next to the base, while the ICMS amount, left at zero, is not
             // written.
             d.Det[0].Imposto.ICMS = TICMS();
             d.Det[0].Imposto.ICMS.CST = framework::TzorCSTIcms::cst51;
             d.Det[0].Imposto.ICMS.vBC = rtl::Currency::FromDouble(10);
         },
         // modBC is optional, but its code "0" is not empty.
         "<ICMS51><orig>0</orig><CST>51</CST><modBC>0</modBC><vBC>10.00</vBC></ICMS51>", "<vICMS>0"},
        {"CST 40 with ICMS in 3.10",
         [](TNFe& d) {
             // In 3.10, CST 40 with an amount writes vICMS together with motDesICMS 1.
             d.Det[0].Imposto.ICMS = TICMS();
             d.Det[0].Imposto.ICMS.CST = framework::TzorCSTIcms::cst40;
             d.Det[0].Imposto.ICMS.vICMS = rtl::Currency::FromDouble(5);
         },
         "<ICMS40><orig>0</orig><CST>40</CST><vICMS>5.00</vICMS><motDesICMS>1</motDesICMS></ICMS40>", ""},
        {"no approximate taxes", [](TNFe&) {}, "<vNF>100.00</vNF></ICMSTot>", "vTotTrib"},
        {"service totals in 3.10",
         [](TNFe& d) {
             // Service totals write vServ and an empty dCompet. A regime of RTISSNenhum is left
             // out.
             d.Total.ISSQNtot.vServ = rtl::Currency::FromDouble(50);
             d.Total.ISSQNtot.cRegTrib = framework::TzorRegTribISSQN::RTISSNenhum;
         },
         "<ISSQNtot><vServ>50.00</vServ><dCompet/></ISSQNtot>", "cRegTrib"},
        {"instalments only", [](TNFe& d) { d.Cobr.Dup.AddItem().vDup = rtl::Currency::FromDouble(1); }, "<cobr><dup>",
         "<fat>"},
        {"credit card without data",
         [](TNFe& d) {
             // A card payment with no card data writes vPag 0.00 and no card group.
             d.Ide.modelo = 65;
             d.pag.AddItem().tPag = framework::TzorFormaPagamento::fpCartaoCredito;
         },
         "<pag><tPag>03</tPag><vPag>0.00</vPag></pag>", "<card>"},
        {"export of a 3.10 document with the old fields only", [](TNFe& d) { d.exporta.UFembarq = "SP"; }, "",
         "<exporta>"},
        {"carrier with a name only", [](TNFe& d) { d.Transp.Transporta.xNome = "TRANSPORTES"; },
         "<transporta><xNome>TRANSPORTES</xNome></transporta>", ""},
        {"carrier IE with punctuation", [](TNFe& d) { d.Transp.Transporta.xNome = "T"; d.Transp.Transporta.IE = "12.345-6"; },
         "<IE>123456</IE>", ""},
    };
    test::PinnedTimeZone zone;
    for (const auto& c : cases) {
        TNFe doc;
        test::FillValidDocument(doc);
        c.change(doc);
        // Here the writer is built after the change, and the result of BuildXml is ignored: only
        // the text is checked. xml refers to the writer's own string and is valid only while this
        // writer lives.
        TNFeW writer(doc);
        writer.BuildXml();
        const std::string& xml = writer.Gerador.ArquivoFormatoXML;
        if (*c.present) {
            EXPECT_NE(xml.find(c.present), std::string::npos) << c.name << "\n" << xml;
        }
        if (*c.absent) {
            EXPECT_EQ(xml.find(c.absent), std::string::npos) << c.name;
        }
    }
}

}  // namespace
}  // namespace nfe
