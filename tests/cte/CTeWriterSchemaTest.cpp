// Documents built in code, one for each modal, service taker, ICMS group and
// document type, written and checked against the published 3.00 schemas.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cte/CTeWriter.h"
#include "rtl/DateTime.h"
#include "tests/cte/CTeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

using framework::TzorCSTIcms;
using framework::TzorteModal;
using rtl::Currency;

// Wraps Currency::FromDouble so that the case table below stays short, for example C(350) for an
// air tariff.
Currency C(double value) { return Currency::FromDouble(value); }

// One parameter of the schema test. CaseName turns name into the gtest name, os chooses both the
// filler and the base schema, and change is applied to a document that the filler has already made
// valid.
struct TSchemaCase {
    const char* name;
    bool os;  // a CT-e OS
    // Runs after FillValidCTe or FillValidCTeOS, so it only sets what its case differs in and
    // inherits everything else from the filler.
    std::function<void(TCTe&)> change;
};

// Each entry changes one modal, service taker, ICMS group or document type, so a schema error
// points at the group that entry writes.
const TSchemaCase kCases[] = {
    {"road", false, [](TCTe& c) {
         // Adds one collection order with its issuer to the road group that the filler already
         // holds (RNTRC only).
         auto& occ = c.infCTeNorm.rodo.occ.AddItem();
         occ.nOcc = 12;
         occ.dEmi = rtl::EncodeDate(2024, 3, 14);
         occ.emiOcc.CNPJ = "11444777000161";
         occ.emiOcc.IE = "110042490114";
         occ.emiOcc.UF = "SP";
     }},
    {"air", false, [](TCTe& c) {
         // Switching ide.modal is what selects the air group. The filler's road data stays in the
         // model but is a different group.
         c.ide.modal = TzorteModal::mdAereo;
         c.infCTeNorm.aereo.dPrevAereo = rtl::EncodeDate(2024, 3, 20);
         c.infCTeNorm.aereo.tarifa.CL = "G";
         c.infCTeNorm.aereo.tarifa.vTar = C(350);
         c.infCTeNorm.aereo.natCarga.cInfManu = 2;
     }},
    {"waterway", false, [](TCTe& c) {
         c.ide.modal = TzorteModal::mdAquaviario;
         // The barge, container and seal counts each stay at one, below the writer's limit of 3
         // that the alert tests exercise.
         TAquav& a = c.infCTeNorm.aquav;
         a.vPrest = C(1500);
         a.vAFRMM = C(375);
         a.xNavio = "Navio Exemplo";
         a.balsa.AddItem().xBalsa = "Balsa 1";
         a.direc = TzorteDirecao::drNorte;
         a.irin = "PP1234";
         auto& cont = a.detCont.AddItem();
         cont.nCont = "ABCU1234567";
         cont.Lacre.AddItem().nLacre = "L1";
         // The container's invoice key comes from ValidKey, so it passes the writer's key check.
         cont.infDoc.infNFe.AddItem().chave = test::ValidKey(55, 1234);
     }},
    {"rail", false, [](TCTe& c) {
         c.ide.modal = TzorteModal::mdFerroviario;
         TFerrov& f = c.infCTeNorm.ferrov;
         // Mutual traffic with one railway party and one wagon. The address repeats the filler's
         // municipality, name and CEP.
         f.tpTraf = TzorteTipoTrafego::ttMutuo;
         f.fluxo = "F123";
         f.vFrete = C(1500);
         auto& env = f.ferroEnv.AddItem();
         env.CNPJ = "11444777000161";
         env.xNome = "Ferrovia Exemplo";
         env.enderFerro.xLgr = "Rua da Estacao";
         env.enderFerro.cMun = 3550308;
         env.enderFerro.xMun = "Sao Paulo";
         env.enderFerro.UF = "SP";
         env.enderFerro.CEP = 1001000;
         auto& wagon = f.detVag.AddItem();
         wagon.nVag = 12345678;
         wagon.pesoR = C(60);
         wagon.pesoBC = C(60);
     }},
    {"pipeline", false, [](TCTe& c) {
         c.ide.modal = TzorteModal::mdDutoviario;
         // The tariff has six decimal places, unlike the other cases' whole amounts.
         c.infCTeNorm.duto.vTar = C(1.234567);
         c.infCTeNorm.duto.dIni = rtl::EncodeDate(2024, 3, 1);
         c.infCTeNorm.duto.dFim = rtl::EncodeDate(2024, 3, 31);
     }},
    {"multimodal", false, [](TCTe& c) {
         c.ide.modal = TzorteModal::mdMultimodal;
         // The multimodal modal is paired with the multimodal service type. The document test
         // shows that this service type also drops infDoc.
         c.ide.tpServ = TzorteTipoServico::tsMultimodal;
         c.infCTeNorm.multimodal.COTM = "COTM123";
         c.infCTeNorm.multimodal.indNegociavel = TzorindNegociavel::inNegociavel;
     }},
    {"taker named by role", false, [](TCTe& c) { c.ide.toma03.Toma = TzorteTomador::tmDestinatario; }},
    {"taker in full", false, [](TCTe& c) {
         TToma4& t = c.ide.toma4;
         // tmOutros with the whole identity and address of the taker filled in.
         t.toma = TzorteTomador::tmOutros;
         t.CNPJCPF = "11444777000161";
         t.IE = "ISENTO";
         t.xNome = "Tomador Exemplo";
         t.enderToma.xLgr = "Rua A";
         t.enderToma.nro = "1";
         t.enderToma.xBairro = "Centro";
         t.enderToma.cMun = 3550308;
         t.enderToma.xMun = "Sao Paulo";
         t.enderToma.UF = "SP";
     }},
    {"every party", false, [](TCTe& c) {
         c.exped.CNPJCPF = "11444777000161";
         c.exped.xNome = "Expedidor";
         // The expedidor and recebedor reuse the sender's address, so only their identities are
         // new.
         c.exped.enderExped = c.rem.enderReme;
         c.receb.CNPJCPF = "12345678909";
         c.receb.xNome = "Recebedor";
         c.receb.enderReceb = c.rem.enderReme;
         // A country code other than Brazil's, which makes the writer treat the recipient's
         // address as foreign.
         c.dest.enderDest.cPais = 5860;  // abroad
         c.dest.enderDest.xPais = "Paraguai";
     }},
    {"ICMS 20", false, [](TCTe& c) {
         c.imp.ICMS.SituTrib = TzorCSTIcms::cst20;
         // Positional initialisation: after the empty base, the values follow the member order of
         // the ICMS20 struct, so reordering those members changes what this case writes. The same
         // holds for the other brace-initialised groups.
         c.imp.ICMS.ICMS20 = {{}, TzorCSTIcms::cst20, C(10), C(1350), C(12), C(162)};
     }},
    {"ICMS 45", false, [](TCTe& c) {
         // Situation 41 is written through the ICMS45 group, whose CST is set to the same code.
         c.imp.ICMS.SituTrib = TzorCSTIcms::cst41;
         c.imp.ICMS.ICMS45.CST = TzorCSTIcms::cst41;
     }},
    {"ICMS 60", false, [](TCTe& c) {
         c.imp.ICMS.SituTrib = TzorCSTIcms::cst60;
         c.imp.ICMS.ICMS60 = {{}, TzorCSTIcms::cst60, C(1500), C(180), C(12), C(5)};
     }},
    {"ICMS 90", false, [](TCTe& c) {
         c.imp.ICMS.SituTrib = TzorCSTIcms::cst90;
         c.imp.ICMS.ICMS90 = {{}, TzorCSTIcms::cst90, C(10), C(1350), C(12), C(162), C(0)};
     }},
    {"ICMS other state", false, [](TCTe& c) {
         c.imp.ICMS.SituTrib = TzorCSTIcms::cstICMSOutraUF;
         // The situation selects the other-state group while the CST inside that group is 90.
         c.imp.ICMS.ICMSOutraUF = {{}, TzorCSTIcms::cst90, C(0), C(1500), C(12), C(180)};
     }},
    {"ICMS simples nacional", false, [](TCTe& c) {
         // Simples Nacional only needs its indicator set.
         c.imp.ICMS.SituTrib = TzorCSTIcms::cstICMSSN;
         c.imp.ICMS.ICMSSN.indSN = 1;
     }},
    {"complement", false, [](TCTe& c) {
         c.ide.tpCTe = TzorteTipoCTe::tcComplemento;
         // The complemented CT-e's key uses model 57, the model the filler gives its own CT-e.
         c.infCteComp.chave = test::ValidKey(57, 777);
     }},
    {"annulment", false, [](TCTe& c) {
         c.ide.tpCTe = TzorteTipoCTe::tcAnulacao;
         c.infCteAnu.chCTe = test::ValidKey(57, 777);
         c.infCteAnu.dEmi = rtl::EncodeDate(2024, 3, 15);
     }},
    {"substitute", false, [](TCTe& c) {
         c.ide.tpCTe = TzorteTipoCTe::tcSubstituto;
         // A substitute CT-e names the replaced CT-e and the taker's NF-e key (model 55).
         c.infCTeNorm.infCteSub.chCte = test::ValidKey(57, 777);
         c.infCTeNorm.infCteSub.tomaICMS.refNFe = test::ValidKey(55, 1234);
     }},
    {"CT-e OS", true, [](TCTe&) {}},
};

// An empty fixture: every case lives in its TSchemaCase parameter.
class CTeWriterSchema : public ::testing::TestWithParam<TSchemaCase> {};

TEST_P(CTeWriterSchema, WrittenDocumentValidates) {
    // Guarded first because SchemaErrors reads the schemas from under vxtest::SharedDir().
    VX_SKIP_WITHOUT_SHARED();
    const TSchemaCase& c = GetParam();
    TCTe cte;
    if (c.os) test::FillValidCTeOS(cte);
    else test::FillValidCTe(cte);
    c.change(cte);
    TCTeW writer(cte);
    // The document has to be written without any alert as well as validate. A failing case prints
    // the alert list.
    const bool clean = writer.BuildXml();
    const std::string& xml = writer.Gerador.ArquivoFormatoXML;
    std::string alerts;
    for (const auto& a : writer.Gerador.ListaDeAlertas) alerts += a + "\n";
    EXPECT_TRUE(clean) << alerts;
    // Besides the base schema, SchemaErrors checks the infModal content against the modal's own
    // schema, so each modal case is validated twice.
    EXPECT_EQ(test::SchemaErrors(xml, c.os ? "cteOS_v3.00.xsd" : "cte_v3.00.xsd"), "") << xml;
}

// gtest only accepts letters, digits and underscores in parameter names, so each other character
// becomes '_'. For example, "CT-e OS" becomes CT_e_OS. Two names that differ only in punctuation
// would therefore collide.
std::string CaseName(const ::testing::TestParamInfo<TSchemaCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// Runs one WrittenDocumentValidates for each entry of kCases, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Documents, CTeWriterSchema, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace cte
