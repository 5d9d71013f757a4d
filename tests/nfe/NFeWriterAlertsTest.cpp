/*
 * Checks that the NF-e writer turns each broken rule into an alert and a failed build. Each table
 * row starts from a document filled by FillValidDocument, breaks one rule through a lambda that
 * may also switch on a writer option, runs BuildXml and searches the joined alert list for the
 * expected text. The two tests after it show three things: a valid document builds with no alerts,
 * alerts gathered by one writer stay across later builds, and each alert line is prefixed with the
 * groups open when it was raised. Every build runs under a pinned time zone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nfe/NFeWriter.h"
#include "tests/nfe/NFeWriterSupport.h"

namespace nfe {
namespace {

using rtl::Currency;

// Lets the cases write amounts as plain numbers, for example Money(10) for ten units.
Currency Money(double value) { return Currency::FromDouble(value); }

// Puts each alert on its own line, so one find can match an alert anywhere in the list and a
// failure message shows them all. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Each row breaks one rule of a valid document and expects its alert, in
// the form "ID:<id>/<tag>(<description>) - <message>.".
TEST(NFeWriterAlerts, EveryRuleGivesItsAlert) {
    // The lambda gets the writer as well as the document, so a case can set a check option such as
    // ValidarInscricoes or ValidarListaServicos. The alert text is matched as a substring, because
    // the stored line also carries a "TAG:" prefix with the open groups.
    const struct {
        const char* name;
        std::function<void(TNFe&, TNFeW&)> breakIt;
        std::string alert;
    } cases[] = {
        {"state code", [](TNFe& d, TNFeW&) { d.Ide.cUF = 99; },
         "ID:B02/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido."},
        {"municipality", [](TNFe& d, TNFeW&) { d.Ide.cMunFG = 3550307; },
         "ID:B12/cMunFG(Código do Município FG) - Conteúdo inválido."},
        {"no key", [](TNFe& d, TNFeW&) { d.Ide.nNF = -1; },
         "ID:A01/infNFe(Chave do DFe) - Erro ao gerar a chave da NFe!."},
        {"layout 4.00", [](TNFe& d, TNFeW&) { d.infNFe.SetVersao(4.0); },
         "ID:A02/versao(Versão do leiaute) - Versão 4.00 do leiaute gravada na versão 3.10."},
        {"issuer IE", [](TNFe& d, TNFeW& w) { w.Opcoes.ValidarInscricoes = true; d.Emit.IE = "110042490115"; },
         "ID:C17/IE(Inscrição Estadual) - Conteúdo inválido."},
        {"issuer IE missing", [](TNFe& d, TNFeW& w) { w.Opcoes.ValidarInscricoes = true; d.Emit.IE.clear(); },
         "ID:C17/IE(Inscrição Estadual) - Nenhum valor informado."},
        {"issuer UF", [](TNFe& d, TNFeW&) { d.Emit.EnderEmit.UF = "XX"; },
         "ID:C12/UF(Sigla da UF) - Conteúdo inválido."},
        {"issuer CNPJ", [](TNFe& d, TNFeW&) { d.Emit.CNPJCPF = "11222333000182"; },
         "ID:C02/CNPJ(CNPJ) - Conteúdo inválido."},
        {"recipient IE", [](TNFe& d, TNFeW& w) { w.Opcoes.ValidarInscricoes = true; d.Dest.IE = "803879214168"; },
         "ID:E17/IE(Inscrição Estadual) - Conteúdo inválido."},
        {"SUFRAMA", [](TNFe& d, TNFeW& w) { w.Opcoes.ValidarInscricoes = true; d.Dest.ISUF = "1234X6789"; },
         "ID:E18/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido."},
        {"recipient CPF", [](TNFe& d, TNFeW&) { d.Dest.CNPJCPF = "52998224726"; },
         "ID:E03/CPF(CPF) - Conteúdo inválido."},
        {"country", [](TNFe& d, TNFeW&) { d.Dest.EnderDest.cPais = 1236; },
         "ID:E14/cPais(Código do País) - Conteúdo inválido."},
        {"referenced key", [](TNFe& d, TNFeW&) { d.Ide.NFref.AddItem().refNFe = "35160511222333000181550010000043211123456780"; },
         "ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."},
        {"referenced period",
         [](TNFe& d, TNFeW&) {
             // The AAMM "1613" names month 13, which the writer reports as an invalid period. The
             // other fields are the same as in the model case below, which changes only AAMM to
             // "1605" and modelo to 2.
             TRefNF& nf = d.Ide.NFref.AddItem().RefNF;
             nf.cUF = 35, nf.AAMM = "1613", nf.CNPJ = "11222333000181", nf.modelo = 1, nf.nNF = 10;
         },
         "ID:B16/AAMM(Ano e Mês) - Periodo inválido."},
        {"referenced model",
         [](TNFe& d, TNFeW&) {
             // The period here is a real month, so the alert that is expected comes from model 2.
             TRefNF& nf = d.Ide.NFref.AddItem().RefNF;
             nf.cUF = 35, nf.AAMM = "1605", nf.CNPJ = "11222333000181", nf.modelo = 2, nf.nNF = 10;
         },
         "ID:B18/mod(Modelo) - Modelo de documento inválido."},
        {"501 references", [](TNFe& d, TNFeW&) { for (int i = 0; i < 501; ++i) d.Ide.NFref.AddItem(); },
         "ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo permitido - Máximo 500."},
        {"11 authorised", [](TNFe& d, TNFeW&) { for (int i = 0; i < 11; ++i) d.autXML.AddItem().CNPJCPF = "11222333000181"; },
         "ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10."},
        {"9 NVE", [](TNFe& d, TNFeW&) { for (int i = 0; i < 9; ++i) d.Det[0].Prod.NVE.AddItem().NVE = "AA0001"; },
         "ID:I05a/NVE(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 8."},
        {"no description", [](TNFe& d, TNFeW&) { d.Det[0].Prod.xProd.clear(); },
         "ID:I04/xProd(Descrição do Produto ou Serviço) - Nenhum valor informado."},
        {"RECOPI", [](TNFe& d, TNFeW&) { d.Det[0].Prod.nRECOPI = "12345678901234567890"; },
         "ID:L109/nRECOPI(Número do RECOPI) - Conteúdo inválido."},
        {"IPI both forms",
         [](TNFe& d, TNFeW&) {
             // CST 50 with both the value form (vBC, pIPI) and the unit form (qUnid, vUnid)
             // filled. The writer refuses the two forms together in IPITrib.
             TIPI& ipi = d.Det[0].Imposto.IPI;
             ipi.CST = framework::TzorCstIpi::ipi50, ipi.vBC = Money(10), ipi.pIPI = Money(5), ipi.qUnid = Money(1);
             ipi.vUnid = Money(1);
         },
         "ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>."},
        {"PIS both forms",
         [](TNFe& d, TNFeW&) {
             // Under CST 99 the PIS goes to PISOutr. Only the quantity pair is set here, on top of
             // the PIS that the filled document already has. The alert that is expected is the one
             // for mixing the two forms.
             TPIS& pis = d.Det[0].Imposto.PIS;
             pis.CST = framework::TzorCstPis::pis99, pis.qBCProd = Money(1), pis.vAliqProd = Money(1);
         },
         "ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."},
        {"COFINSST both forms",
         [](TNFe& d, TNFeW&) {
             // COFINSST has no CST. Filling both the base-and-rate pair and the quantity pair is
             // enough to raise the alert.
             TCOFINSST& st = d.Det[0].Imposto.COFINSST;
             st.vBC = Money(1), st.pCOFINS = Money(1), st.qBCProd = Money(1), st.vAliqProd = Money(1);
         },
         "ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."},
        {"service list",
         [](TNFe& d, TNFeW& w) {
             // The service-list check is on only because of this option. In the layout test,
             // "01.07" is written without any alert, while "07.14" is reported here.
             w.Opcoes.ValidarListaServicos = true;
             d.Det[0].Imposto.ISSQN.cListServ = "07.14";
             d.Det[0].Imposto.ISSQN.cMunFG = 3550308;
         },
         "ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido."},
        {"carrier IE",
         [](TNFe& d, TNFeW& w) {
             // The writer reports this dotted IE as invalid for SP when inscriptions are checked.
             // Without the check, the groups table shows that punctuation is simply stripped from
             // the carrier's IE.
             w.Opcoes.ValidarInscricoes = true;
             d.Transp.Transporta.xNome = "TRANSPORTES", d.Transp.Transporta.IE = "110.042.490.115", d.Transp.Transporta.UF = "SP";
         },
         "ID:X07/IE(Inscrição Estadual) - Conteúdo inválido."},
        {"6 trailers", [](TNFe& d, TNFeW&) { for (int i = 0; i < 6; ++i) d.Transp.Reboque.AddItem(); },
         "ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo permitido - Máximo 5."},
        {"121 instalments", [](TNFe& d, TNFeW&) { for (int i = 0; i < 121; ++i) d.Cobr.Dup.AddItem().vDup = Money(1); },
         "ID:Y07/dup(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 120."},
        {"long field name",
         [](TNFe& d, TNFeW&) {
             // The base text is twenty characters long, and the appended X makes it twenty-one,
             // which is more than xCampo allows.
             TobsContCollectionItem& o = d.InfAdic.obsCont.AddItem();
             o.xCampo = "CAMPO COM VINTE E UM", o.xTexto = "TEXTO";
             o.xCampo += "X";
         },
         "ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido."},
        {"short QR code", [](TNFe& d, TNFeW&) { d.infNFeSupl.qrCode = std::string(87, 'q'); },
         "ID:ZX02/qrCode(Texto com o QR-Code impresso no DANFE NFC-e.) - Tamanho menor que o mínimo permitido"},
        {"32 days",
         [](TNFe& d, TNFeW&) {
             // A harvest is set, and then days 1 to 32 are added, one more than the 31 allowed.
             d.cana.safra = "2016";
             for (int i = 0; i < 32; ++i) d.cana.fordia.AddItem().dia = i + 1;
         },
         "ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - Número de ocorrências maior que o máximo permitido - Máximo 31."},
    };
    // The zone stays pinned for the whole loop, so every case builds under the same offset.
    test::PinnedTimeZone zone;
    for (const auto& c : cases) {
        // Each case gets a fresh document and writer, so an alert from one row cannot leak into
        // the next (see the test below). The writer is built before the lambda runs. Its checks
        // still see the changes, because it reads the document when BuildXml is called.
        TNFe doc;
        test::FillValidDocument(doc);
        TNFeW writer(doc);
        c.breakIt(doc, writer);
        // BuildXml returns false once any alert has been raised.
        EXPECT_FALSE(writer.BuildXml()) << c.name;
        const std::string alerts = Joined(writer.Gerador.ListaDeAlertas);
        EXPECT_NE(alerts.find(c.alert), std::string::npos) << c.name << "\n" << alerts;
    }
}

// The valid document must pass even with inscription checks on. If it fails, the collected alerts
// are printed.
TEST(NFeWriterAlerts, AValidDocumentHasNoneAndAlertsAreNeverCleared) {
    test::PinnedTimeZone zone;
    TNFe doc;
    test::FillValidDocument(doc);
    TNFeW writer(doc);
    writer.Opcoes.ValidarInscricoes = true;
    EXPECT_TRUE(writer.BuildXml()) << Joined(writer.Gerador.ListaDeAlertas);
    // Setting cUF to 99 fails the build. Setting it back to 35 does not make the next build pass
    // on the same writer, because ListaDeAlertas is not emptied between builds.
    doc.Ide.cUF = 99;
    EXPECT_FALSE(writer.BuildXml());
    doc.Ide.cUF = 35;
    EXPECT_FALSE(writer.BuildXml());  // the earlier alert stays
}

// The alert line has the form "TAG:<open groups> ID:...". Here the description is cleared inside
// the first item, so the prefix is <det nItem="1"><prod>.
TEST(NFeWriterAlerts, TheAlertLineCarriesTheOpenGroups) {
    test::PinnedTimeZone zone;
    TNFe doc;
    test::FillValidDocument(doc);
    doc.Det[0].Prod.xProd.clear();
    TNFeW writer(doc);
    writer.BuildXml();
    // Clearing only the description must raise exactly one alert, so index 0 is that alert.
    ASSERT_EQ(writer.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(writer.Gerador.ListaDeAlertas[0],
              "TAG:<det nItem=\"1\"><prod> ID:I04/xProd(Descrição do Produto ou Serviço) - Nenhum valor informado.");
}

}  // namespace
}  // namespace nfe
