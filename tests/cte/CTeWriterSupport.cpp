/*
 * Support for the CT-e writer tests. FillValidCTe builds a complete 3.00 road CT-e in memory,
 * FillValidCTeOS turns it into a CT-e OS, and ValidKey makes access keys that pass the writer's
 * checks. SchemaErrors writes a document to a temporary file, runs the xmllint tool on it against
 * the base schema, then cuts out the infModal content and runs xmllint again against that modal's
 * own schema. Element is the plain text search that both SchemaErrors and the tests use to isolate
 * one group.
 */
#include "tests/cte/CTeWriterSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "framework/codes/AccessKey.h"
#include "rtl/DateTime.h"
#include "tests/support/TestSupport.h"

namespace cte::test {

using framework::TzorCSTIcms;
using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;

namespace {

// A single address is shared by sender, recipient and OS taker. The recipient then overrides
// municipality, name and state.
void FillAddress(TEndereco& a) {
    a.xLgr = "Rua das Flores";
    a.nro = "100";
    a.xBairro = "Centro";
    a.cMun = 3550308;
    a.xMun = "Sao Paulo";
    a.CEP = 1001000;
    a.UF = "SP";
}

// Returns "" when xmllint exits with 0. Otherwise it returns xmllint's combined stdout and stderr,
// or "xmllint failed" when the tool printed nothing.
std::string RunXmllint(const std::string& xml, const std::string& schemaPath) {
    // Both files live in the TempDir, and Path() is joined directly to the file names.
    vxtest::TempDir dir;
    const std::string file = dir.Path() + "doc.xml";
    const std::string out = dir.Path() + "out.txt";
    {
        std::ofstream f(file, std::ios::binary);
        // The declaration is prepended to the text as given, so xmllint decodes the bytes as
        // windows-1252 (the native code page that the header mentions). The inner scope closes the
        // stream so the file is flushed before xmllint reads it.
        f << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" << xml;
    }
    const std::string command =
        "xmllint --noout --schema '" + schemaPath + "' '" + file + "' > '" + out + "' 2>&1";
    const int rc = std::system(command.c_str());
    if (rc == 0) return {};
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().empty() ? "xmllint failed" : text.str();
}

}  // namespace

std::string ValidKey(int model, int number) {
    std::string key;
    // The key is issued in state 35 on 2024-03-01 with a fixed CNPJ. The number also feeds the
    // code argument as 10000000 + number, so different numbers give different keys.
    framework::BuildAccessKey(key, 35, 10000000 + number, model, 1, number, 1, rtl::EncodeDate(2024, 3, 1),
                              "11444777000161");
    // Only the last 44 characters are kept, the length of an access key as the header states.
    return key.substr(key.size() - 44);
}

// Every field that the 3.00 base and road schemas require gets a value here, so each test changes
// only what it is about.
void FillValidCTe(TCTe& c) {
    c.infCTe.versao = 3.0;
    TIde& ide = c.ide;
    ide.cUF = 35;
    ide.cCT = 12345678;
    ide.CFOP = 5353;
    ide.natOp = "Prestacao de servico de transporte";
    ide.modelo = 57;
    ide.serie = 1;
    ide.nCT = 4321;
    ide.dhEmi = rtl::EncodeDateTime(2024, 3, 15, 10, 30, 0);
    ide.tpImp = framework::TzorTipoImpressao::tiRetrato;
    ide.tpEmis = TzorTipoEmissao::teNormal;
    ide.tpAmb = TzorTipoAmbiente::taProducao;
    ide.tpCTe = TzorteTipoCTe::tcNormal;
    ide.procEmi = framework::TzorProcessoEmissao::peAplicativoContribuinte;
    ide.verProc = "1.0";
    ide.indGlobalizado = TIndicador::tiNao;
    ide.cMunEnv = 3550308;
    ide.xMunEnv = "Sao Paulo";
    ide.UFEnv = "SP";
    ide.modal = framework::TzorteModal::mdRodoviario;
    ide.tpServ = TzorteTipoServico::tsNormal;
    ide.cMunIni = 3550308;
    ide.xMunIni = "Sao Paulo";
    ide.UFIni = "SP";
    ide.cMunFim = 3304557;
    ide.xMunFim = "Rio de Janeiro";
    ide.UFFim = "RJ";
    ide.retira = TzorteRetira::rtNao;
    ide.indIEToma = framework::TzorindIEDest::inContribuinte;
    // The sender is the taker through the short form, which the writer outputs as toma3 with toma
    // 0.
    ide.toma03.Toma = TzorteTomador::tmRemetente;

    c.Emit.CNPJ = "11222333000181";
    c.Emit.IE = "110042490114";
    c.Emit.xNome = "Transportadora Exemplo Ltda";
    c.Emit.enderEmit.xLgr = "Avenida Paulista";
    c.Emit.enderEmit.nro = "1000";
    c.Emit.enderEmit.xBairro = "Bela Vista";
    c.Emit.enderEmit.cMun = 3550308;
    c.Emit.enderEmit.xMun = "Sao Paulo";
    c.Emit.enderEmit.CEP = 1310100;
    c.Emit.enderEmit.UF = "SP";

    c.rem.CNPJCPF = "11444777000161";
    c.rem.IE = "110042490114";
    c.rem.xNome = "Remetente Exemplo SA";
    FillAddress(c.rem.enderReme);
    c.dest.CNPJCPF = "12345678909";
    c.dest.xNome = "Destinatario Exemplo";
    FillAddress(c.dest.enderDest);
    c.dest.enderDest.cMun = 3304557;
    c.dest.enderDest.xMun = "Rio de Janeiro";
    c.dest.enderDest.UF = "RJ";

    // The total, the amount received and the single component all equal 1500, so the values agree
    // with one another.
    c.vPrest.vTPrest = rtl::Currency::FromDouble(1500.0);
    c.vPrest.vRec = rtl::Currency::FromDouble(1500.0);
    auto& comp = c.vPrest.Comp.AddItem();
    comp.xNome = "FRETE PESO";
    comp.vComp = rtl::Currency::FromDouble(1500.0);

    // ICMS 00 with base 1500 at 12% gives 1500 × 12 / 100 = 180, the value set for vICMS.
    c.imp.ICMS.SituTrib = TzorCSTIcms::cst00;
    c.imp.ICMS.ICMS00.CST = TzorCSTIcms::cst00;
    c.imp.ICMS.ICMS00.vBC = rtl::Currency::FromDouble(1500.0);
    c.imp.ICMS.ICMS00.pICMS = rtl::Currency::FromDouble(12.0);
    c.imp.ICMS.ICMS00.vICMS = rtl::Currency::FromDouble(180.0);

    TInfCTeNorm& n = c.infCTeNorm;
    n.infCarga.vCarga = rtl::Currency::FromDouble(25000.0);
    n.infCarga.proPred = "Pecas automotivas";
    auto& q = n.infCarga.infQ.AddItem();
    q.cUnid = framework::TUnidMed::uKG;
    q.tpMed = "PESO BRUTO";
    q.qCarga = rtl::Currency::FromDouble(1250.5);
    // The one carried NF-e has a model 55 key made by ValidKey, so the check on carried keys
    // passes.
    n.infDoc.infNFe.AddItem().chave = ValidKey(55, 1234);
    n.rodo.RNTRC = "12345678";
    // The substitute indicator is set to 'no' in the model. The substitute group itself is only
    // written for tpCTe tcSubstituto, as the document tests show.
    c.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiNao;

    // Non-empty signature values make the default option taSomenteSeAssinada write the Signature
    // element. A blank DigestValue makes the writer leave it out, as the frame test shows.
    c.signature.DigestValue = "ZGlnZXN0";
    c.signature.SignatureValue = "c2lnbmF0dXJl";
    c.signature.X509Certificate = "Y2VydGlmaWNhdGU=";
}

void FillValidCTeOS(TCTe& c) {
    // Starts from the full CT-e, then changes the model, the CFOP and the service, and adds the
    // OS-only taker, service description and rodoOS vehicle. The writer leaves out the sender, the
    // toma3 and infCarga for model 67.
    FillValidCTe(c);
    c.ide.modelo = 67;
    c.ide.CFOP = 5357;
    c.ide.tpServ = TzorteTipoServico::tsTranspPessoas;
    c.toma.CNPJCPF = "11444777000161";
    c.toma.indIEToma = framework::TzorindIEDest::inContribuinte;
    c.toma.IE = "110042490114";
    c.toma.xNome = "Tomador Exemplo SA";
    FillAddress(c.toma.enderToma);
    c.infCTeNorm.infServico.xDescServ = "Fretamento eventual";
    c.infCTeNorm.rodoOS.TAF = "123456789012";
    c.infCTeNorm.rodoOS.veic.placa = "ABC1234";
    c.infCTeNorm.rodoOS.veic.RENAVAM = "123456789";
    c.infCTeNorm.rodoOS.veic.UF = "SP";
}

std::string Element(const std::string& xml, const std::string& tag) {
    // The tag is matched only when followed by '>' or a space, so <rem> is not found inside
    // <remX>, and a self-closing <tag/> is never found. The search ends at the first </tag> after
    // the opening, so Element(xml, "veic") on "<veic><placa>A</placa></veic>" returns that whole
    // text.
    std::size_t start = xml.find("<" + tag + ">");
    if (start == std::string::npos) start = xml.find("<" + tag + " ");
    if (start == std::string::npos) return {};
    const std::string close = "</" + tag + ">";
    const std::size_t end = xml.find(close, start);
    if (end == std::string::npos) return {};
    return xml.substr(start, end + close.size() - start);
}

std::string SchemaErrors(const std::string& xml, const std::string& schemaFile) {
    // Schema files are looked up in the xsd/cte-3.00 folder of the shared test directory.
    const std::string folder = vxtest::SharedDir() + "xsd/cte-3.00/";
    std::string errors = RunXmllint(xml, folder + schemaFile);
    const std::string modal = Element(xml, "infModal");
    if (modal.empty()) return errors;
    // modal begins with the <infModal ...> opening tag, so the content runs from just past its
    // first '>' up to the closing tag.
    const std::size_t open = modal.find('>') + 1;
    const std::size_t close = modal.rfind("</infModal>");
    std::string content = modal.substr(open, close - open);
    // For content "<rodo><RNTRC>1</RNTRC></rodo>", nameEnd is 5 and name is "rodo". Content
    // without any space or '>' gives npos, which is reported as an empty infModal.
    const std::size_t nameEnd = content.find_first_of(" >");
    if (nameEnd == std::string::npos) return errors + "\nempty infModal";
    const std::string name = content.substr(1, nameEnd - 1);
    static const std::map<std::string, std::string> schemas{
        {"rodo", "cteModalRodoviario_v3.00.xsd"}, {"rodoOS", "cteModalRodoviarioOS_v3.00.xsd"},
        {"aereo", "cteModalAereo_v3.00.xsd"},     {"aquav", "cteModalAquaviario_v3.00.xsd"},
        {"ferrov", "cteModalFerroviario_v3.00.xsd"}, {"duto", "cteModalDutoviario_v3.00.xsd"},
        {"multimodal", "cteMultiModal_v3.00.xsd"}};
    const auto schema = schemas.find(name);
    // A modal without a schema in the table is reported instead of being skipped, so a new modal
    // shows up as an error.
    if (schema == schemas.end()) return errors + "\nunknown modal " + name;
    // The modal element is validated on its own, outside its parent. The default namespace is
    // inserted right after its name so it is read in the CT-e namespace, for example <rodo
    // xmlns="...">.
    content.insert(nameEnd, " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
    // The modal's messages are appended to the base schema's messages, so the result is empty only
    // when both checks pass.
    return errors + RunXmllint(content, folder + schema->second);
}

}  // namespace cte::test
