/*
 * Builds the in-memory fixtures that the NF-e writer tests share, and runs their schema check
 * through the external xmllint tool. FillValidDocument fills a layout-3.10 model field by field.
 * PinnedTimeZone saves the process-wide time-zone settings when it is built and restores them when
 * it is destroyed, so any offset written while it lives is -03:00. SchemaCheckAvailable tells
 * whether SchemaErrors can run. SchemaErrors writes the text to a temporary file, runs xmllint on
 * it and returns xmllint's error lines, so callers ask SchemaCheckAvailable first.
 */
#include "tests/nfe/NFeWriterSupport.h"

#include <cstdio>
#include <cstdlib>

#include "framework/xml/XmlText.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace nfe::test {

using namespace framework;

// The totals repeat the one item's figures so that the document's sums agree: products 100, ICMS
// 18 on a base of 100, PIS 1.65 and COFINS 7.6. The Id is left unset, and the writer builds it
// from these parts, as the first writer test checks.
void FillValidDocument(TNFe& nfe) {
    nfe.infNFe.SetVersao(3.10);
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = "VENDA DE MERCADORIA";
    ide.indPag = TzorIndicadorPagamento::ipVista;
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 4321;
    // Both times carry no offset of their own; the written text takes the pinned zone, and the
    // first writer test expects the emission time with -03:00.
    ide.dEmi = rtl::EncodeDateTime(2016, 5, 10, 14, 30, 0);
    ide.dSaiEnt = rtl::EncodeDateTime(2016, 5, 10, 15, 0, 0);
    ide.tpNF = TzorTipoNFe::tnSaida;
    ide.idDest = TzorDestinoOperacao::doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = TzorTipoImpressao::tiRetrato;
    ide.tpEmis = TzorTipoEmissao::teNormal;
    ide.tpAmb = TzorTipoAmbiente::taProducao;
    ide.finNFe = TzorFinalidadeNFe::fnNormal;
    ide.indFinal = TzorConsumidorFinal::cfNao;
    ide.indPres = TzorPresencaComprador::pcPresencial;
    ide.procEmi = TzorProcessoEmissao::peAplicativoContribuinte;
    ide.verProc = "1.0";

    TEmit& emit = nfe.Emit;
    emit.CNPJCPF = "11222333000181";
    emit.xNome = "EMPRESA EMITENTE LTDA";
    emit.EnderEmit.xLgr = "RUA DAS FLORES";
    emit.EnderEmit.nro = "100";
    emit.EnderEmit.xBairro = "CENTRO";
    emit.EnderEmit.cMun = 3550308;
    emit.EnderEmit.xMun = "SAO PAULO";
    emit.EnderEmit.UF = "SP";
    emit.EnderEmit.CEP = 1310100;
    emit.EnderEmit.cPais = 1058;
    emit.EnderEmit.xPais = "BRASIL";
    emit.IE = "110042490114";
    emit.CRT = TzorCRT::crtRegimeNormal;

    TDest& dest = nfe.Dest;
    dest.CNPJCPF = "34128745000152";
    dest.xNome = "CLIENTE DESTINATARIO SA";
    dest.EnderDest.xLgr = "AVENIDA BRASIL";
    dest.EnderDest.nro = "2000";
    dest.EnderDest.xBairro = "JARDIM";
    dest.EnderDest.cMun = 3550308;
    dest.EnderDest.xMun = "SAO PAULO";
    dest.EnderDest.UF = "SP";
    dest.EnderDest.CEP = 1452000;
    dest.EnderDest.cPais = 1058;
    dest.EnderDest.xPais = "BRASIL";
    dest.indIEDest = TzorindIEDest::inContribuinte;
    dest.IE = "803879214167";

    // AddItem appends the only item and returns it, so Det[0] in every test is this item with its
    // taxes.
    TDetCollectionItem& det = nfe.Det.AddItem();
    TProd& prod = det.Prod;
    prod.nItem = 1;
    prod.cProd = "P001";
    prod.xProd = "PRODUTO DE TESTE";
    prod.NCM = "84713012";
    prod.CFOP = "5102";
    prod.uCom = "UN";
    // Quantities and money go through rtl::Currency, while vUnCom and vUnTrib are plain numbers;
    // the writer test expects vUnCom written with ten decimals.
    prod.qCom = rtl::Currency::FromDouble(2);
    prod.vUnCom = 50;
    prod.vProd = rtl::Currency::FromDouble(100);
    prod.uTrib = "UN";
    prod.qTrib = rtl::Currency::FromDouble(2);
    prod.vUnTrib = 50;
    prod.IndTot = TzorIndicadorTotal::itSomaTotalNFe;
    TImposto& imp = det.Imposto;
    imp.ICMS.CST = TzorCSTIcms::cst00;
    imp.ICMS.vBC = rtl::Currency::FromDouble(100);
    imp.ICMS.pICMS = rtl::Currency::FromDouble(18);
    imp.ICMS.vICMS = rtl::Currency::FromDouble(18);
    imp.IPI.CST = TzorCstIpi::ipi53;
    imp.PIS.CST = TzorCstPis::pis01;
    imp.PIS.vBC = rtl::Currency::FromDouble(100);
    imp.PIS.pPIS = rtl::Currency::FromDouble(1.65);
    imp.PIS.vPIS = rtl::Currency::FromDouble(1.65);
    imp.COFINS.CST = TzorCstCofins::cof01;
    imp.COFINS.vBC = rtl::Currency::FromDouble(100);
    imp.COFINS.pCOFINS = rtl::Currency::FromDouble(7.6);
    imp.COFINS.vCOFINS = rtl::Currency::FromDouble(7.6);

    TICMSTot& tot = nfe.Total.ICMSTot;
    tot.vBC = rtl::Currency::FromDouble(100);
    tot.vICMS = rtl::Currency::FromDouble(18);
    tot.vProd = rtl::Currency::FromDouble(100);
    tot.vPIS = rtl::Currency::FromDouble(1.65);
    tot.vCOFINS = rtl::Currency::FromDouble(7.6);
    tot.vNF = rtl::Currency::FromDouble(100);
    nfe.Transp.modFrete = TzorModalidadeFrete::mfSemFrete;

    // Placeholder values give the writer a Signature element to write, which the 3.10 schema
    // requires, without any real signing.
    nfe.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    nfe.signature.SignatureValue = "AAAA";
    nfe.signature.X509Certificate = "AAAA";
}

// The shared settings are copied before they change, so the destructor can put back the caller's
// detection mode and zone; manual mode makes the fixed "-03:00" string the one in force.
PinnedTimeZone::PinnedTimeZone() {
    saved_.Assign(SharedTimeZoneSettings());
    SharedTimeZoneSettings().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    SharedTimeZoneSettings().SetTimeZoneStr("-03:00");
}

// Restoring on destruction returns the process-wide settings to their earlier state when the test
// ends, including when it ends through a failed assertion.
PinnedTimeZone::~PinnedTimeZone() { SharedTimeZoneSettings().Assign(saved_); }

namespace {

std::string SchemaFolder() { return vxtest::SharedDir() + "xsd/nfe-3.10/"; }

}  // namespace

// All three must hold: a shared directory, the document schema inside it, and an xmllint that
// exits with 0. Because && short-circuits, xmllint is never launched when the directory or the
// file is missing.
bool SchemaCheckAvailable() {
    return !vxtest::SharedDir().empty() && rtl::FileExists(SchemaFolder() + "nfe_v3.10.xsd") &&
           std::system("xmllint --version >/dev/null 2>&1") == 0;
}

// The TempDir keeps the file only for this call. A text holding "<nfeProc" is checked against the
// processed-document schema, and any other text against the bare document schema.
std::vector<std::string> SchemaErrors(const std::string& xml) {
    vxtest::TempDir temp;
    const std::string file = temp.Path() + "document.xml";
    // The text is encoded as UTF-8 before it is written, and xmllint reads the file in that
    // encoding.
    rtl::WriteFileBytes(file, EncodeXmlAsUtf8(xml));
    const bool processed = xml.find("<nfeProc") != std::string::npos;
    const std::string schema = SchemaFolder() + (processed ? "procNFe_v3.10.xsd" : "nfe_v3.10.xsd");
    // 2>&1 sends xmllint's diagnostics, which it prints on stderr, into the pipe read below,
    // together with its summary line.
    const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1";
    std::vector<std::string> errors;
    FILE* pipe = popen(command.c_str(), "r");
    // When the pipe cannot be opened, the caller still gets one error line, so the check fails
    // instead of passing with an empty list.
    if (!pipe) return {"xmllint did not start"};
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // The summary line, such as "…document.xml validates" or "…fails to validate", is dropped.
        // A valid file therefore yields an empty list, and each remaining line is one schema
        // error.
        if (line.find(" validates") == std::string::npos && line.find("fails to validate") == std::string::npos)
            errors.push_back(line);
        line.clear();
    }
    // The exit status from pclose is not used; the error list alone decides the result.
    pclose(pipe);
    return errors;
}

}  // namespace nfe::test
