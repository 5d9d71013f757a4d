// The CT-e writer's behaviour: the frame and version rules, the service
// taker, parties and addresses, version-dependent groups, the alerts, and
// the faults mended in the writer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cte/CTeReader.h"
#include "cte/CTeWriter.h"
#include "framework/codes/TimeZone.h"
#include "framework/documents/DocumentPieces.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "tests/cte/CTeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

using framework::TzorCSTIcms;
using framework::TzorTagAssinatura;
using framework::TzorTipoAmbiente;
using rtl::Currency;
using test::Element;

// The search resumes one character after each match, so overlapping matches count: Count("aaa",
// "aa") is 2.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Joins the writer's alerts one per line. Tests search this text for an alert and print it when an
// expectation fails.
std::string Alerts(const TCTeW& w) {
    std::string all;
    for (const auto& line : w.Gerador.ListaDeAlertas) all += line + "\n";
    return all;
}

struct Written {
    bool clean;
    std::string xml;
    std::string alerts;
};

// The options callback runs before BuildXml, so it can set Opcoes. Each call uses a new writer on
// the same model, and changes that the writer makes to the model (the Id, the country code 1058)
// persist into the next call.
Written Write(TCTe& cte, const std::function<void(TCTeW&)>& options = {}) {
    TCTeW w(cte);
    if (options) options(w);
    const bool clean = w.BuildXml();
    return {clean, w.Gerador.ArquivoFormatoXML, Alerts(w)};
}

// Returns the same model so that a test can chain a single change, as in Valid(cte).ide.serie =
// -1.
TCTe& Valid(TCTe& cte) {
    test::FillValidCTe(cte);
    return cte;
}

// ---- Mended faults -----------------------------------------------------------

TEST(CTeWriterFaults, ServiceTakerIsWrittenOnce) {
    TCTe cte;
    Valid(cte);
    // A full taker with an IE and no name: toma4 alone (its empty name is reported).
    cte.ide.toma4.IE = "ISENTO";
    Written w = Write(cte);
    EXPECT_EQ(Count(w.xml, "<toma4>"), 1);
    EXPECT_EQ(Count(w.xml, "<toma3>"), 0);
    // The missing name does not drop toma4: the writer writes the group and reports the empty
    // field as alert #042.
    EXPECT_NE(w.alerts.find("ID:#042/xNome(Razão Social ou Nome) - Nenhum valor informado."), std::string::npos)
        << w.alerts;
    // No full taker: the role alone.
    cte.ide.toma4.IE.clear();
    w = Write(cte);
    EXPECT_EQ(Count(w.xml, "<toma4>"), 0);
    // The filler's taker is the sender (tmRemetente), written as code 0.
    EXPECT_EQ(Count(w.xml, "<toma3><toma>0</toma></toma3>"), 1);
}

TEST(CTeWriterFaults, IcmsSituationWithoutGroupIsReportedNotWrittenEmpty) {
    TCTe cte;
    // Situation 10 has no group in the CT-e layout. The writer returns false, reports the
    // situation, and writes imp without an ICMS element.
    Valid(cte).imp.ICMS.SituTrib = TzorCSTIcms::cst10;
    const Written w = Write(cte);
    EXPECT_FALSE(w.clean);
    EXPECT_EQ(w.xml.find("<ICMS>"), std::string::npos);
    EXPECT_NE(w.alerts.find("ID:#215/ICMS(Informações relativas ao ICMS) - Situação tributária sem grupo no "
                            "leiaute do CT-e [10]."),
              std::string::npos)
        << w.alerts;
    EXPECT_NE(Element(w.xml, "imp"), "");
}

TEST(CTeWriterFaults, ProtocolValuesAreEscaped) {
    // A fixed offset of −3 h makes the receipt time end in -03:00 on any machine. The Restore
    // destructor passes an empty source back when the test ends, so later tests see the system
    // offset again.
    framework::SetSystemUtcOffsetSource([] { return -3L * 3600; });
    struct Restore {
        ~Restore() { framework::SetSystemUtcOffsetSource({}); }
    } restore;
    TCTe cte;
    Valid(cte);
    TProcCTe& p = cte.procCTe;
    p.nProt = "135240000001234";
    p.tpAmb = TzorTipoAmbiente::taHomologacao;
    p.verAplic = "SP<1>";
    // chCTe is a short string rather than a real key, and it is written unchanged.
    p.chCTe = "351";
    p.dhRecbto = rtl::EncodeDateTime(2024, 3, 15, 10, 31, 5);
    p.digVal = "a\"b";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso do CT-e & <outros>";
    const Written w = Write(cte);
    // Each of <, >, & and " in the protocol values is written as an entity. With a protocol number
    // set, the protocol closes the cteProc element.
    EXPECT_NE(w.xml.find("<protCTe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP&lt;1&gt;</verAplic>"
                         "<chCTe>351</chCTe><dhRecbto>2024-03-15T10:31:05-03:00</dhRecbto><nProt>135240000001234</nProt>"
                         "<digVal>a&quot;b</digVal><cStat>100</cStat>"
                         "<xMotivo>Autorizado o uso do CT-e &amp; &lt;outros&gt;</xMotivo></infProt></protCTe>"
                         "</cteProc>"),
              std::string::npos)
        << w.xml;
    // rfind(..., 0) == 0 is a starts-with test: the output begins with the cteProc wrapper, ahead
    // of the CTe element.
    EXPECT_EQ(w.xml.rfind("<cteProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe ", 0), 0u);
    // The observation's field name, an attribute written by hand as well.
    cte.Compl.ObsCont.AddItem() = {{}, "Campo \"A\" & B", "Texto"};
    EXPECT_NE(Write(cte).xml.find("<ObsCont xCampo=\"Campo &quot;A&quot; &amp; B\"><xTexto>Texto</xTexto></ObsCont>"),
              std::string::npos);
    p.Id = "ID135\"x";
    EXPECT_NE(Write(cte).xml.find("<infProt Id=\"ID135&quot;x\">"), std::string::npos);
}

// The XML is the same text whatever the machine's separators: the
// protocol's receipt time keeps its colons under a "." time separator.
TEST(CTeWriterFaults, TheMachinesSeparatorsNeverReachTheText) {
    TCTe cte;
    Valid(cte);
    cte.procCTe.nProt = "135240000001234";
    cte.procCTe.cStat = 100;
    cte.procCTe.dhRecbto = rtl::EncodeDateTime(2024, 3, 15, 10, 31, 5);
    std::string brazilian;
    {
        // The Brazilian settings apply only inside this block. The foreign settings then last
        // until the end of the test, and both writes have to give byte-identical text.
        const rtl::ScopedFormatSettings settings(vxtest::BrazilianSettings());
        brazilian = Write(cte).xml;
    }
    const rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    const std::string xml = Write(cte).xml;
    EXPECT_NE(xml.find("<dhRecbto>2024-03-15T10:31:05"), std::string::npos) << xml;
    EXPECT_EQ(xml, brazilian);
}

TEST(CTeWriterFaults, LayoutFourIsWrittenAsThreeAndSaysSo) {
    TCTe cte;
    // Only the version changes. The protocol number adds the cteProc wrapper, so the counted
    // versao attributes are those of cteProc, infCte and protCTe.
    Valid(cte).infCTe.versao = 4.0;
    cte.procCTe.nProt = "135240000001234";
    TCTeW w(cte);
    // The layout change is itself an alert, so BuildXml returns false even though the document is
    // complete.
    EXPECT_FALSE(w.BuildXml());
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(w.VersaoDF, TVersaoCTe::ve300);
    EXPECT_EQ(xml.find("4.00"), std::string::npos) << xml;
    EXPECT_EQ(Count(xml, "versao=\"3.00\""), 3);  // cteProc, infCte, protCTe
    EXPECT_NE(xml.find("<infModal versaoModal=\"3.00\">"), std::string::npos);
    EXPECT_NE(xml.find("<toma3>"), std::string::npos);
    // It is exactly one alert: the valid model gives no other alert when written as 3.00.
    ASSERT_EQ(w.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(w.Gerador.ListaDeAlertas[0].find(
                  "ID:#001/versao(Versão do leiaute) - Versão 4.00 do leiaute gravada na versão 3.00."),
              std::string::npos);
    EXPECT_EQ(cte.infCTe.versao, 4.0);  // the model keeps what it read
}

// ---- Alerts ----------------------------------------------------------------------

struct TAlertCase {
    const char* name;
    std::function<void(TCTe&)> change;
    const char* alert;  // the end of one alert line
};

const TAlertCase kAlertCases[] = {
    {"key", [](TCTe& c) { c.ide.serie = -1; }, "ID:#001/infCte(Chave do DFe) - Erro ao gerar a chave da NFe!."},
    {"state code", [](TCTe& c) { c.ide.cUF = 99; }, "ID:#005/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido."},
    {"municipality", [](TCTe& c) { c.ide.cMunIni = 3550309; },
     "ID:#027/cMunIni(Código do Município onde o CT-e está sendo emitido) - Conteúdo inválido."},
    {"state abbreviation", [](TCTe& c) { c.ide.UFFim = "XX"; }, "ID:#032/UFFim(Sigla da UF) - Conteúdo inválido."},
    {"referenced key", [](TCTe& c) { c.ide.refCTe = "35240311222333000181570010000004321123456789"; },
     "ID:#021/refCTE(Chave de acesso do CT-e referenciado) - Conteúdo inválido."},
    {"carried NF-e key", [](TCTe& c) { c.infCTeNorm.infDoc.infNFe.ItemAt(0).chave = "123"; },
     "ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."},
    {"address municipality", [](TCTe& c) { c.rem.enderReme.cMun = 1234567; },
     "ID:#124/cMun(Código do Município) - Conteúdo inválido."},
    {"observations", [](TCTe& c) { for (int i = 0; i < 11; ++i) c.Compl.ObsCont.AddItem() = {{}, "C", "T"}; },
     "ID:#091/ObsCont(Observações de interesse do contribuite) - Número de ocorrências maior que o máximo "
     "permitido - Máximo 10."},
    {"tax observations", [](TCTe& c) { for (int i = 0; i < 11; ++i) c.Compl.ObsFisco.AddItem() = {{}, "C", "T"}; },
     "ID:#094/ObsFisco(Observações de interesse do fisco) - Número de ocorrências maior que o máximo permitido - "
     "Máximo 10."},
    {"authorised parties", [](TCTe& c) { for (int i = 0; i < 11; ++i) c.autXML.AddItem().CNPJCPF = "11444777000161"; },
     "ID:#415/autXML(Autorizados para download do XML do DF-e) - Número de ocorrências maior que o máximo "
     "permitido - Máximo 10."},
    {"previous documents", [](TCTe& c) {
         auto& issuer = c.infCTeNorm.docAnt.emiDocAnt.AddItem();
         issuer.CNPJCPF = "11444777000161";
         issuer.IE = "ISENTO";
         issuer.UF = "SP";
         issuer.xNome = "Emissor";
         // Three previous-document groups under one issuer, one more than the limit of 02.
         for (int i = 0; i < 3; ++i) issuer.idDocAnt.AddItem().idDocAntEle.AddItem().chave = test::ValidKey(57, i + 1);
     },
     "ID:#351/idDocAnt(Documentos de transporte anterior) - Número de ocorrências maior que o máximo permitido - "
     "Máximo 02."},
    {"collection orders", [](TCTe& c) {
         // Eleven collection orders, each one complete, so only the count goes over the limit of
         // 10.
         for (int i = 0; i < 11; ++i) {
             auto& occ = c.infCTeNorm.rodo.occ.AddItem();
             occ.nOcc = i + 1;
             occ.dEmi = rtl::EncodeDate(2024, 3, 1);
             occ.emiOcc.CNPJ = "11444777000161";
             occ.emiOcc.IE = "110042490114";
             occ.emiOcc.UF = "SP";
         }
     },
     "ID:#06/occ(Ordens de Coleta associados) - Número de ocorrências maior que o máximo permitido - Máximo 10."},
    {"barges", [](TCTe& c) {
         // The ship's other fields are filled, and four barges exceed the limit of 3. The seal
         // case below does the same with four seals on one container.
         c.ide.modal = framework::TzorteModal::mdAquaviario;
         c.infCTeNorm.aquav.xNavio = "N";
         c.infCTeNorm.aquav.irin = "I";
         c.infCTeNorm.aquav.vPrest = Currency::FromDouble(1);
         c.infCTeNorm.aquav.vAFRMM = Currency::FromDouble(1);
         for (int i = 0; i < 4; ++i) c.infCTeNorm.aquav.balsa.AddItem().xBalsa = "B";
     },
     "ID:#07/balsa(Identificador da Balsa) - Número de ocorrências maior que o máximo permitido - Máximo 3."},
    {"container seals", [](TCTe& c) {
         c.ide.modal = framework::TzorteModal::mdAquaviario;
         c.infCTeNorm.aquav.xNavio = "N";
         c.infCTeNorm.aquav.irin = "I";
         c.infCTeNorm.aquav.vPrest = Currency::FromDouble(1);
         c.infCTeNorm.aquav.vAFRMM = Currency::FromDouble(1);
         auto& cont = c.infCTeNorm.aquav.detCont.AddItem();
         cont.nCont = "C1";
         for (int i = 0; i < 4; ++i) cont.Lacre.AddItem().nLacre = "L";
     },
     "ID:#18/Lacre(Número dos Lacres) - Número de ocorrências maior que o máximo permitido - Máximo 3."},
    {"vehicles", [](TCTe& c) {
         // Vehicles are only written for a full load in layout 2.00, as the layout test shows, so
         // the lota flag and version 2.0 are set before the five vehicles that exceed the limit of
         // 4.
         c.infCTeNorm.rodo.lota = TzorteLotacao::ltSim;
         for (int i = 0; i < 5; ++i) c.infCTeNorm.rodo.veic.AddItem();
         c.infCTeNorm.rodo.moto.AddItem() = {{}, "Motorista", "12345678909"};
         c.infCTeNorm.rodo.dPrev = rtl::EncodeDate(2024, 3, 20);
         c.infCTeNorm.rodo.RNTRC = "ISENTO";
         c.infCTe.versao = 2.0;
     },
     "ID:#21/veic(Veiculos) - Número de ocorrências maior que o máximo permitido - Máximo 4."},
    {"empty required field", [](TCTe& c) { c.ide.natOp.clear(); },
     "ID:#008/natOp(Descrição da Natureza da Operação) - Nenhum valor informado."},
    {"RNTRC in lower case", [](TCTe& c) { c.infCTeNorm.rodo.RNTRC = "isento"; },
     "ID:#02/RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - Nenhum valor informado."},
};

class CTeWriterAlerts : public ::testing::TestWithParam<TAlertCase> {};

TEST_P(CTeWriterAlerts, EachRuleGivesItsAlert) {
    TCTe cte;
    Valid(cte);
    GetParam().change(cte);
    const Written w = Write(cte);
    // Every rule makes BuildXml return false. The line searched for only needs to appear somewhere
    // in the alert text.
    EXPECT_FALSE(w.clean);
    EXPECT_NE(w.alerts.find(GetParam().alert), std::string::npos) << w.alerts;
    // An alert does not stop the writer: the closing tag of the root is still there.
    EXPECT_NE(w.xml.find("</CTe>"), std::string::npos);  // the document is still written whole
}

// The same renaming as the schema test's CaseName, for gtest parameter names.
std::string AlertName(const ::testing::TestParamInfo<TAlertCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rules, CTeWriterAlerts, ::testing::ValuesIn(kAlertCases), AlertName);

TEST(CTeWriterAlerts, RegistrationsAreCheckedOnlyWhenAsked) {
    TCTe cte;
    Valid(cte).rem.IE = "110042490115";  // wrong check digit
    cte.dest.ISUF = "12345678";          // no SUFRAMA code
    // Without ValidarInscricoes the wrong check digit and the missing SUFRAMA code give no alert
    // at all.
    const Written plain = Write(cte);
    EXPECT_TRUE(plain.clean) << plain.alerts;
    const Written w = Write(cte, [](TCTeW& writer) { writer.Opcoes.ValidarInscricoes = true; });
    EXPECT_NE(w.alerts.find("ID:#115/IE(Inscrição Estadual) - Conteúdo inválido."), std::string::npos) << w.alerts;
    EXPECT_NE(w.alerts.find("ID:#184/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido."), std::string::npos);
}

// ---- Frame, identification and versions ---------------------------------------------

TEST(CTeWriterFrame, KeyAndIdentificationComeFromTheModel) {
    TCTe cte;
    const Written w = Write(Valid(cte));
    ASSERT_TRUE(w.clean) << w.alerts;
    // The Id is "CTe" followed by the 44-digit key the writer builds from the model, 47 characters
    // in all. Its last digit is the check digit the writer stores in ide.cDV.
    EXPECT_EQ(cte.infCTe.Id.size(), 47u);
    EXPECT_EQ(cte.infCTe.Id.substr(0, 3), "CTe");
    EXPECT_EQ(cte.ide.cCT, 12345678);
    EXPECT_EQ(cte.infCTe.Id.back() - '0', cte.ide.cDV);
    EXPECT_EQ(w.xml.rfind("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"3.00\" Id=\"" +
                              cte.infCTe.Id + "\"><ide><cUF>35</cUF><cCT>12345678</cCT>",
                          0),
              0u);
    // In 3.00 dhEmi carries the offset: "2024-03-15T10:30:00" is 19 characters and ±hh:mm adds 6,
    // giving 25. Layout 2.00 writes the same time without an offset.
    EXPECT_EQ(Element(w.xml, "dhEmi").size(), std::string("<dhEmi></dhEmi>").size() + 25);
    EXPECT_EQ(w.xml.find("<forPag>"), std::string::npos);
    // The signature follows infCte directly and references the Id with a leading '#'.
    EXPECT_NE(w.xml.find("</infCte><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos);
    EXPECT_NE(w.xml.find("<Reference URI=\"#" + cte.infCTe.Id + "\">"), std::string::npos);
}

TEST(CTeWriterFrame, LayoutTwoWritesItsOwnGroups) {
    TCTe cte;
    Valid(cte).infCTe.versao = 2.0;
    cte.infCTeNorm.seg.AddItem().respSeg = framework::TzorteRspSeg::rsEmitenteCTe;
    cte.infCTeNorm.peri.AddItem().nONU = "1203";
    cte.infCTeNorm.rodo.lota = TzorteLotacao::ltNao;
    cte.infCTeNorm.rodo.veic.AddItem().placa = "ABC1234";
    cte.infCTeNorm.rodo.moto.AddItem().xNome = "Motorista";
    const Written two = Write(cte);
    // 2.00 writes the short taker as toma03, 3.00 as toma3, and forPag is only written in 2.00.
    EXPECT_NE(two.xml.find("<toma03><toma>0</toma></toma03>"), std::string::npos);
    EXPECT_NE(two.xml.find("<forPag>0</forPag>"), std::string::npos);
    EXPECT_NE(two.xml.find("<dhEmi>2024-03-15T10:30:00</dhEmi>"), std::string::npos);
    EXPECT_NE(two.xml.find("<seg><respSeg>4</respSeg></seg>"), std::string::npos);
    EXPECT_NE(two.xml.find("<peri><nONU>1203</nONU>"), std::string::npos);
    // The road group of 2.00 writes an empty dPrev and the lota flag. Vehicles and drivers are
    // left out because lota is ltNao.
    EXPECT_NE(two.xml.find("<infModal versaoModal=\"2.00\"><rodo><RNTRC>12345678</RNTRC><dPrev/><lota>0</lota></rodo>"), std::string::npos)
        << two.xml;
    EXPECT_EQ(two.xml.find("<veic>"), std::string::npos);  // not a full load
    EXPECT_EQ(two.xml.find("<moto>"), std::string::npos);

    // The same model written as 3.00 drops seg and peri, and keeps only the RNTRC in rodo.
    cte.infCTe.versao = 3.0;
    const Written three = Write(cte);
    EXPECT_EQ(three.xml.find("<seg>"), std::string::npos);
    EXPECT_EQ(three.xml.find("<peri>"), std::string::npos);
    EXPECT_NE(three.xml.find("<rodo><RNTRC>12345678</RNTRC></rodo>"), std::string::npos);
}

TEST(CTeWriterFrame, CTeOSHasItsOwnRootTakerAndTaxes) {
    TCTe cte;
    test::FillValidCTeOS(cte);
    const Written w = Write(cte);
    ASSERT_TRUE(w.clean) << w.alerts;
    // The CT-e OS puts the version on its root, while the CT-e puts it on infCte.
    EXPECT_EQ(w.xml.rfind("<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infCte ", 0), 0u);
    // tsTranspPessoas is written as 6, and the OS carries indIEToma inside ide right after the
    // service type.
    EXPECT_NE(w.xml.find("<tpServ>6</tpServ><indIEToma>1</indIEToma><cMunIni>"), std::string::npos);
    EXPECT_EQ(w.xml.find("<retira>"), std::string::npos);
    EXPECT_EQ(w.xml.find("<toma3>"), std::string::npos);
    EXPECT_EQ(w.xml.find("<rem>"), std::string::npos);
    EXPECT_NE(w.xml.find("<toma><CNPJ>11444777000161</CNPJ><IE>110042490114</IE>"), std::string::npos);
    // The OS always closes imp with an empty infTribFed group when the model has no federal taxes.
    EXPECT_NE(w.xml.find("<infTribFed></infTribFed></imp>"), std::string::npos);
    EXPECT_NE(w.xml.find("<infCTeNorm><infServico>"), std::string::npos);
    EXPECT_EQ(w.xml.find("<infCarga>"), std::string::npos);
    EXPECT_NE(w.xml.find("<rodoOS><TAF>123456789012</TAF><veic><placa>ABC1234</placa>"), std::string::npos);
}

TEST(CTeWriterFrame, SignatureFollowsTheOption) {
    TCTe cte;
    Valid(cte);
    const auto hasSignature = [&](TzorTagAssinatura option) {
        return Write(cte, [&](TCTeW& w) { w.Opcoes.GerarTagAssinatura = option; }).xml.find("<Signature") !=
               std::string::npos;
    };
    // With the signature values from the filler, only taSomenteSeAssinada and taSempre write the
    // element.
    EXPECT_TRUE(hasSignature(TzorTagAssinatura::taSomenteSeAssinada));
    EXPECT_FALSE(hasSignature(TzorTagAssinatura::taSomenteParaNaoAssinada));
    EXPECT_FALSE(hasSignature(TzorTagAssinatura::taNunca));
    // A DigestValue of a single space counts as unsigned, so only taSempre still writes the
    // Signature element.
    cte.signature.DigestValue = " ";
    EXPECT_FALSE(hasSignature(TzorTagAssinatura::taSomenteSeAssinada));
    EXPECT_TRUE(hasSignature(TzorTagAssinatura::taSempre));
}

// The QR code's address goes after infCte, before the signature, and reads
// back as it was.
TEST(CTeWriterFrame, QrCodeAddressRoundTrips) {
    TCTe cte;
    Valid(cte);
    EXPECT_EQ(Write(cte).xml.find("infCTeSupl"), std::string::npos);
    // The address is built from the key, which is the Id without its three-letter prefix.
    cte.infCTeSupl.qrCodCTe =
        "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + cte.infCTe.Id.substr(3) + "&tpAmb=2";
    const Written written = Write(cte);
    // infCTeSupl sits between the closing infCte and the signature.
    EXPECT_LT(written.xml.find("</infCte><infCTeSupl>"), written.xml.find("<Signature"));
    TCTe back;
    TCTeR reader(back);
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(written.xml).text);
    reader.ReadXml();
    EXPECT_EQ(back.infCTeSupl.qrCodCTe, cte.infCTeSupl.qrCodCTe);
}

// Every attribute is written escaped: an Id kept as it was read (its parts
// give no key) and an observation's field name read back as they were,
// whatever they hold, and the protocol's Id is escaped too.
TEST(CTeWriterFrame, AttributesAreWrittenEscaped) {
    TCTe cte;
    // With a failing key the writer keeps the Id that is set on the model instead of building one.
    Valid(cte).ide.serie = -1;
    // This Id holds a quote, a tab, a comment opener and an entity. All of them have to come back
    // unchanged after escaping and reading.
    const std::string id = "CTe35190602427026001207570040000522031000522031\"/>\t<!--&amp;";
    cte.infCTe.Id = id;
    TObsContCollectionItem& obs = cte.Compl.ObsCont.AddItem();
    obs.xCampo = "<![CDATA[a\"b]]>";
    obs.xTexto = "texto";
    cte.procCTe.nProt = "135190000000001";
    cte.procCTe.Id = "ID<![CDATA[x]]>";
    const Written written = Write(cte);
    EXPECT_NE(written.xml.find("<infProt Id=\"ID&lt;![CDATA[x]]&gt;\">"), std::string::npos) << written.xml;
    TCTe back;
    TCTeR reader(back);
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(written.xml).text);
    reader.ReadXml();
    EXPECT_EQ(back.infCTe.Id, id);
    ASSERT_EQ(back.Compl.ObsCont.Count(), 1);
    // CDATA markers inside an attribute are plain text and read back literally.
    EXPECT_EQ(back.Compl.ObsCont[0].xCampo, "<![CDATA[a\"b]]>");
}

// ---- Parties, addresses and documents ------------------------------------------------

TEST(CTeWriterParties, HomologationAbroadAndRegistrations) {
    TCTe cte;
    Valid(cte).ide.tpAmb = TzorTipoAmbiente::taHomologacao;
    cte.rem.enderReme.cPais = 5860;
    cte.rem.enderReme.xPais = "Paraguai";
    cte.rem.IE = "ISENTO";
    cte.dest.IE = "110.042.490.114";
    cte.exped.CNPJCPF = "11444777000161";
    cte.exped.xNome = "Expedidor";
    cte.exped.enderExped = cte.dest.enderDest;
    cte.ide.toma4.xNome = "Tomador";
    cte.ide.toma4.enderToma = cte.dest.enderDest;
    const Written w = Write(cte);
    const std::string homologation = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    // In homologation the writer replaces the names of rem, exped and dest. The issuer's name and
    // the toma4 name stay as set.
    EXPECT_EQ(Count(w.xml, "<xNome>" + homologation + "</xNome>"), 3);  // rem, exped, dest
    EXPECT_NE(w.xml.find("<xNome>Transportadora Exemplo Ltda</xNome>"), std::string::npos);
    EXPECT_NE(w.xml.find("<xNome>Tomador</xNome>"), std::string::npos);
    // The sender abroad gets a CNPJ of fourteen zeros while keeping its IE.
    EXPECT_NE(Element(w.xml, "rem").find("<CNPJ>00000000000000</CNPJ><IE>ISENTO</IE>"), std::string::npos);
    // A foreign address gets municipality 9999999, EXTERIOR and UF EX. The CEP 1001000 is padded
    // to eight digits: 01001000.
    EXPECT_NE(Element(w.xml, "enderReme").find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><CEP>01001000</CEP>"
                                               "<UF>EX</UF><cPais>5860</cPais><xPais>Paraguai</xPais>"),
              std::string::npos)
        << w.xml;
    EXPECT_NE(Element(w.xml, "dest").find("<IE>110042490114</IE>"), std::string::npos);
    // An exped without IE writes the empty element without an alert.
    EXPECT_NE(Element(w.xml, "exped").find("<IE/>"), std::string::npos);
    EXPECT_EQ(w.alerts.find("#145"), std::string::npos);
    // A country 0 is taken as Brazil, in the model too.
    EXPECT_EQ(cte.dest.enderDest.cPais, 1058);
    EXPECT_NE(Element(w.xml, "enderDest").find("<cPais>1058</cPais>"), std::string::npos);
}

TEST(CTeWriterParties, MunicipalityNamesFromTheStateFile) {
    vxtest::TempDir dir;
    // The file name carries the state code 35, which is the filler's cUF. Each line is a code
    // followed by a name, and the padding around "SAO PAULO" is trimmed.
    rtl::WriteFileBytes(dir.Path() + "MunIBGE-UF35.txt", "3550307 Outro\n3550308   SAO PAULO  \n");
    TCTe cte;
    Valid(cte);
    const Written w = Write(cte, [&](TCTeW& writer) {
        writer.Opcoes.NormatizarMunicipios = true;
        writer.Opcoes.PathArquivoMunicipios = dir.Path();
    });
    EXPECT_NE(Element(w.xml, "enderEmit").find("<xMun>SAO PAULO</xMun>"), std::string::npos);
    // No file exists for the recipient's state, so the name from the model is kept.
    EXPECT_NE(Element(w.xml, "enderDest").find("<xMun>Rio de Janeiro</xMun>"), std::string::npos);  // no RJ file
}

TEST(CTeWriterDocuments, CarriedDocumentsAndTheirUnits) {
    TCTe cte;
    Valid(cte).infCTeNorm.infDoc.infNFe.Clear();
    auto& nf = cte.infCTeNorm.infDoc.infNF.AddItem();
    nf.serie = "1";
    nf.nDoc = "123/A";
    nf.dEmi = rtl::EncodeDate(2024, 3, 1);
    nf.nCFOP = 5102;
    auto& transport = nf.infUnidTransp.AddItem();
    transport.tpUnidTransp = framework::TzorUnidTransp::utRodoTracao;
    transport.idUnidTransp = "ABC1234";
    transport.lacUnidTransp.AddItem().nLacre = "S1";
    transport.lacUnidTransp.AddItem().nLacre = "S2";
    transport.infUnidCarga.AddItem().idUnidCarga = "CONT1";
    auto& other = cte.infCTeNorm.infDoc.infOutros.AddItem();
    other.tpDoc = TzorteTipoDocumento::tdOutros;
    other.nDoc = "77/B";
    const Written w = Write(cte);
    // The NF's "123/A" is written as 123, while the infOutros number keeps its "77/B".
    EXPECT_NE(w.xml.find("<nDoc>123</nDoc>"), std::string::npos);
    // Unit types left at their defaults are written as 1, and each seal gets its own
    // lacUnidTransp.
    EXPECT_NE(w.xml.find("<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>ABC1234</idUnidTransp>"
                         "<lacUnidTransp><nLacre>S1</nLacre></lacUnidTransp><lacUnidTransp><nLacre>S2</nLacre>"
                         "</lacUnidTransp><infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>CONT1</idUnidCarga>"
                         "</infUnidCarga></infUnidTransp></infNF>"),
              std::string::npos)
        << w.xml;
    EXPECT_NE(w.xml.find("<infOutros><tpDoc>99</tpDoc><nDoc>77/B</nDoc></infOutros>"), std::string::npos);

    // The multimodal service leaves out infDoc even though the documents are still in the model.
    cte.ide.tpServ = TzorteTipoServico::tsMultimodal;
    EXPECT_EQ(Write(cte).xml.find("<infDoc>"), std::string::npos);
}

TEST(CTeWriterDocuments, SubstituteWritesOneWayOfTheTaker) {
    TCTe cte;
    Valid(cte).ide.tpCTe = TzorteTipoCTe::tcSubstituto;
    TInfCteSub& s = cte.infCTeNorm.infCteSub;
    s.chCte = test::ValidKey(57, 5);
    s.refCteAnu = test::ValidKey(57, 6);
    // The annulment reference is written right after the replaced key.
    EXPECT_NE(Write(cte).xml.find("</chCte><refCteAnu>" + s.refCteAnu + "</refCteAnu></infCteSub>"),
              std::string::npos);
    s.refCteAnu.clear();
    // With refCteAnu cleared, the taker's NF reference is written under tomaICMS.
    s.tomaICMS.refNF.CNPJCPF = "11444777000161";
    s.tomaICMS.refNF.modelo = "01";
    const Written w = Write(cte);
    EXPECT_NE(w.xml.find("<tomaICMS><refNF><CNPJ>11444777000161</CNPJ><mod>01</mod>"), std::string::npos);
    // The writer leaves the document type in the model as it was.
    EXPECT_EQ(cte.ide.tpCTe, TzorteTipoCTe::tcSubstituto);
    cte.ide.tpCTe = TzorteTipoCTe::tcComplemento;
    // A complement CT-e writes no infCTeNorm, even with the substitute data still set.
    EXPECT_EQ(Write(cte).xml.find("<infCTeNorm>"), std::string::npos);
}

}  // namespace
}  // namespace cte

namespace cte {
namespace {

TEST(CTeWriterModals, GroupsWrittenOnlyWithContent) {
    TCTe cte;
    Valid(cte).infCTe.versao = 2.0;
    // A vehicle owner with an IE only gets no prop group.
    TRodo& r = cte.infCTeNorm.rodo;
    r.lota = TzorteLotacao::ltSim;
    // A vehicle owner holding only an IE writes no prop group. Once a name is added, prop is
    // written with a CNPJ of fourteen zeros.
    r.veic.AddItem().Prop.IE = "110042490114";
    EXPECT_EQ(Element(Write(cte).xml, "veic").find("<prop>"), std::string::npos);
    r.veic.ItemAt(0).Prop.xNome = "Proprietario";
    EXPECT_NE(Element(Write(cte).xml, "veic").find("<prop><CNPJ>00000000000000</CNPJ>"), std::string::npos);

    // An air CT-e of 2.00 with the handling code alone.
    cte.ide.modal = framework::TzorteModal::mdAereo;
    // Only the handling code is set: in 2.00 natCarga follows tarifa with cInfManu alone.
    cte.infCTeNorm.aereo.natCarga.cInfManu = 2;
    EXPECT_NE(Write(cte).xml.find("</tarifa><natCarga><cInfManu>2</cInfManu></natCarga></aereo>"),
              std::string::npos);

    // A container without invoices has no infDoc.
    cte.ide.modal = framework::TzorteModal::mdAquaviario;
    // A container without invoices writes only nCont, with no infDoc inside detCont.
    cte.infCTeNorm.aquav.detCont.AddItem().nCont = "C1";
    EXPECT_NE(Write(cte).xml.find("<detCont><nCont>C1</nCont></detCont>"), std::string::npos);
}

}  // namespace
}  // namespace cte
