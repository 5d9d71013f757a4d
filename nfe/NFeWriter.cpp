#include "nfe/NFeWriter.h"

#include <algorithm>

#include "framework/Util.h"
#include "framework/codes/AccessKey.h"
#include "framework/codes/CodeChecks.h"
#include "framework/codes/DFeUtil.h"
#include "framework/codes/DocumentKey.h"
#include "framework/codes/TimeZone.h"
#include "framework/codes/UfCodes.h"
#include "framework/documents/ProtocolBlock.h"
#include "nfe/NFeWriterFields.h"
#include "rtl/Convert.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace nfe {

using namespace framework;
using writer::TField;
using K = TXmlValueKind;

namespace {

constexpr std::string_view kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";
constexpr std::string_view kInvalidContent = "Conteúdo inválido";
constexpr std::string_view kTooManyOccurrences = "Número de ocorrências maior que o máximo permitido - Máximo ";

// ide, in the layout's order. Fields written under a version rule are
// picked by the code below.
constexpr TField kCUF{"cUF", "B02", K::vkInteger, 2, 2, 1, "Código do UF (Unidade da Federação)"};
constexpr TField kNatOp{"natOp", "B04", K::vkText, 1, 60, 1, "Descrição da Natureza da Operação"};
constexpr TField kIndPag{"indPag", "B05", K::vkText, 1, 1, 1, "Indicador da forma de pagamento"};
constexpr TField kMod{"mod", "B06", K::vkInteger, 2, 2, 1, "Modelo"};
constexpr TField kSerie{"serie", "B07", K::vkInteger, 1, 3, 1, "Série do Documento Fiscal"};
constexpr TField kNNF{"nNF", "B08", K::vkInteger, 1, 9, 1, "Número do Documento Fiscal"};
constexpr TField kDhEmi{"dhEmi", "B09", K::vkText, 25, 25, 1, "Data de emissão"};
constexpr TField kDhSaiEnt{"dhSaiEnt", "B10", K::vkText, 25, 25, 0, "Data de saída ou entrada da mercadoria/produto"};
constexpr TField kDEmi{"dEmi", "B09", K::vkDate, 10, 10, 1, "Data de emissão"};
constexpr TField kDSaiEnt{"dSaiEnt", "B10", K::vkDate, 10, 10, 0, "Data de saída ou entrada da mercadoria/produto"};
constexpr TField kHSaiEnt{"hSaiEnt", "B10a", K::vkTime, 8, 8, 0, "Hora de saída ou entrada da mercadoria/produto"};
constexpr TField kTpNF{"tpNF", "B11", K::vkText, 1, 1, 1, "Tipo do Documento Fiscal"};
constexpr TField kIdDest{"idDest", "B11a", K::vkText, 1, 1, 1, "Destino da Operação"};
constexpr TField kCMunFG{"cMunFG", "B12", K::vkInteger, 7, 7, 1, "Código do Município FG"};
constexpr TField kTpImp{"tpImp", "B21", K::vkText, 1, 1, 1, "Formato de Impressão do Documento Auxiliar"};
constexpr TField kTpEmis{"tpEmis", "B22", K::vkText, 1, 1, 1, "Forma de Emissão do DF-e"};
constexpr TField kCDV{"cDV", "B23", K::vkInteger, 1, 1, 1, "Digito Verificador"};
constexpr TField kTpAmb{"tpAmb", "B24", K::vkText, 1, 1, 1, "Identificação do Ambiente"};
constexpr TField kFinNFe{"finNFe", "B25", K::vkText, 1, 1, 1, "Finalidade de emissão da NFe"};
constexpr TField kIndFinal{"indFinal", "B25a", K::vkText, 1, 1, 1, "Indicador de Operação com Consumidor Final"};
constexpr TField kIndPres{"indPres", "B25b", K::vkText, 1, 1, 1, "Indicador de Presença do Consumidor Final"};
constexpr TField kProcEmi{"procEmi", "B26", K::vkText, 1, 1, 1, "Processo de emissão do DF-e"};
constexpr TField kVerProc{"verProc", "B27", K::vkText, 1, 20, 1, "Versão do Processo de emissão do DF-e"};
constexpr TField kXJust{"xJust", "B29", K::vkText, 1, 256, 1, "Justificativa de entrada em contingencia"};
constexpr std::string_view kDhContDescription = "Data e Hora de entrada em contingencia";

// NFref.
constexpr TField kRefNFe{"refNFe", "B13", K::vkDigits, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
constexpr TField kRefCTe{"refCTe", "B20i", K::vkDigits, 44, 44, 1, "Chave de acesso do CT-e referenciado"};
constexpr TField kAAMM{"AAMM", "B16", K::vkDigits, 4, 4, 1, "Ano e Mês"};
constexpr TField kRefNFPAAMM{"AAMM", "B20c", K::vkDigits, 4, 4, 1, "Ano e Mês"};

}  // namespace

TNFeW::TNFeW(TNFe& nfe) : nfe_(nfe) {
    Gerador.PathSkipList = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
}

// ---- Shared steps ---------------------------------------------------------------

std::string TNFeW::DateTimeWithOffset(rtl::TDateTime value) const {
    return FormatXmlDateTime(value) + UtcOffsetForUf(UfCodeToAbbreviation(nfe_.Ide.cUF), value);
}

void TNFeW::OccurrenceAlert(std::string_view id, std::string_view tag, std::string_view description, int count,
                            int maximum) {
    if (count > maximum)
        Gerador.AddAlert(id, tag, description, std::string(kTooManyOccurrences) + rtl::IntToStr(maximum));
}

void TNFeW::InvalidContent(std::string_view id, std::string_view tag, std::string_view description) {
    Gerador.AddAlert(id, tag, description, kInvalidContent);
}

// ---- The run ----------------------------------------------------------------------

bool TNFeW::BuildXml() {
    const double modelVersion = nfe_.infNFe.GetVersao();
    version_ = modelVersion > kLatestWrittenVersion + 1e-9 ? kLatestWrittenVersion : modelVersion;
    v200_ = version_ >= 2.0 - 1e-9;
    v300_ = version_ >= 3.0 - 1e-9;
    v310_ = version_ >= 3.1 - 1e-9;
    versaoStr_ = "versao=\"" + FormatFloatWithDecimalChar('.', "#0.00", version_) + "\"";
    if (modelVersion != version_)
        Gerador.AddAlert("A02", "versao", "Versão do leiaute",
                         "Versão " + FormatFloatWithDecimalChar('.', "#0.00", modelVersion) +
                             " do leiaute gravada na versão " + FormatFloatWithDecimalChar('.', "#0.00", version_));

    BuildAccessKey();

    Gerador.LayoutArquivoTXT.clear();  // no TXT layout template ships with the program
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();

    const bool processed = !nfe_.procNFe.nProt.empty();
    if (processed) Gerador.WriteGroupTag("nfeProc " + versaoStr_ + " xmlns=\"" + std::string(kNFeNamespace) + "\"");
    Gerador.WriteGroupTag("NFe xmlns=\"" + std::string(kNFeNamespace) + "\"");
    Gerador.WriteGroupTag("infNFe " + versaoStr_ + " Id=\"" + EscapeAttribute(nfe_.infNFe.ID) + "\"", "A01");
    WriteIde();
    WriteEmit();
    WriteAvulsa();
    if (!nfe_.Dest.CNPJCPF.empty() || !nfe_.Dest.idEstrangeiro.empty() || nfe_.Dest.EnderDest.UF == "EX" ||
        !IsNFCe())
        WriteDest();
    WriteRetirada();
    WriteEntrega();
    WriteAutXml();
    WriteDet();
    WriteTotal();
    WriteTransp();
    WriteCobr();
    if (v300_ && !IsNFe()) WritePag();
    WriteInfAdic();
    WriteExporta();
    WriteCompra();
    WriteCana();
    Gerador.WriteGroupTag("/infNFe");
    WriteInfNFeSupl();
    WriteSignature();
    Gerador.WriteGroupTag("/NFe");
    if (processed) {
        WriteProtNFe();
        Gerador.WriteGroupTag("/nfeProc");
    }
    Gerador.FinishTxtOutput(nfe_.infNFe.ID);
    return Gerador.ListaDeAlertas.empty();
}

// The key from the model's parts. A model whose parts cannot give a key (a
// number of ten digits, say) gets the alert and keeps its Id (the one it was
// read with) and cDV, so that what is written reads back; a request for a
// numeric code is then written as no code (zeros), never as itself. An
// authorised document (one whose Id is exactly "NFe" and the key its
// protocol names) keeps its Id, cDV and cNF: built anew from parts that no
// longer give that key (an anonymised file, say), the key would be another
// document's, which the protocol written with it does not authorise.
void TNFeW::BuildAccessKey() {
    const std::string& protocolKey = nfe_.procNFe.chNFe;
    if (!nfe_.procNFe.nProt.empty() && !protocolKey.empty() && nfe_.infNFe.ID == "NFe" + protocolKey) return;
    const TIde& ide = nfe_.Ide;
    framework::TDocumentKeyFields fields{ide.cUF, ide.cNF, ide.modelo, ide.serie, ide.nNF, 0, ide.dEmi,
                                         nfe_.Emit.CNPJCPF};
    if (v200_) {
        if (!rtl::Trim(nfe_.Avulsa.CNPJ).empty()) fields.issuerCnpj = nfe_.Avulsa.CNPJ;
        fields.emissionType = rtl::StrToIntDef(EncodeTipoEmissao(ide.tpEmis), 0);
    } else {
        fields.legacyLayout = true;
    }
    framework::TDocumentKey key;
    const bool built = framework::BuildDocumentKey(key, "NFe", fields);
    nfe_.Ide.cNF = key.numericCode;
    if (!built) {
        Gerador.AddAlert("A01", "infNFe", "Chave do DFe", "Erro ao gerar a chave da NFe!");
        return;
    }
    nfe_.infNFe.ID = key.id;
    nfe_.Ide.cDV = key.checkDigit;
}

void TNFeW::WriteIde() {
    TIde& ide = nfe_.Ide;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    Gerador.WriteGroupTag("ide", "B01");
    field(kCUF, ide.cUF);
    if (!IsValidUfCode(ide.cUF)) InvalidContent(kCUF.id, kCUF.tag, kCUF.description);
    const int cNFWidth = v200_ ? 8 : 9;
    // A code the reader found absent (kept below zero) is written as zeros,
    // as the key builder reads it.
    Gerador.WriteField(K::vkText, "B03", "cNF", cNFWidth, cNFWidth, 1, ZeroFilledWhole(cNFWidth, std::max(ide.cNF, 0)),
                       "Número da Nota Fiscal Eletrônica");
    field(kNatOp, ide.natOp);
    field(kIndPag, EncodeIndicadorPagamento(ide.indPag));
    field(kMod, ide.modelo);
    field(kSerie, ide.serie);
    field(kNNF, ide.nNF);
    if (v300_) {
        field(kDhEmi, DateTimeWithOffset(ide.dEmi));
        if (IsNFe() && ide.dSaiEnt != 0) field(kDhSaiEnt, DateTimeWithOffset(ide.dSaiEnt));
    } else {
        field(kDEmi, TXmlValue::FromDateTime(ide.dEmi));
        field(kDSaiEnt, TXmlValue::FromDateTime(ide.dSaiEnt));
        if (ide.dSaiEnt > 0) field(kHSaiEnt, TXmlValue::FromDateTime(ide.hSaiEnt));
    }
    field(kTpNF, EncodeTipoNFe(ide.tpNF));
    if (v300_) field(kIdDest, EncodeDestinoOperacao(ide.idDest));
    field(kCMunFG, ide.cMunFG);
    if (!IsValidMunicipalityCode(ide.cMunFG)) InvalidContent(kCMunFG.id, kCMunFG.tag, kCMunFG.description);
    if (!v300_) WriteNFref();
    field(kTpImp, EncodeTipoImpressao(ide.tpImp));
    field(kTpEmis, EncodeTipoEmissao(ide.tpEmis));
    field(kCDV, ide.cDV);
    field(kTpAmb, EncodeTipoAmbiente(ide.tpAmb));
    field(kFinNFe, EncodeFinalidadeNFe(ide.finNFe));
    if (v300_) {
        field(kIndFinal, EncodeConsumidorFinal(ide.indFinal));
        field(kIndPres, EncodePresencaComprador(ide.indPres));
    }
    field(kProcEmi, EncodeProcessoEmissao(ide.procEmi));
    field(kVerProc, ide.verProc);
    if (ide.dhCont > 0 || !ide.xJust.empty()) {
        if (v300_)
            Gerador.WriteField(K::vkText, "B28", "dhCont", 25, 25, 1, DateTimeWithOffset(ide.dhCont), kDhContDescription);
        else
            Gerador.WriteField(K::vkText, "B28", "dhCont", 19, 19, 1, FormatXmlDateTime(ide.dhCont), kDhContDescription);
        field(kXJust, ide.xJust);
    }
    if (v300_) WriteNFref();
    Gerador.WriteGroupTag("/ide");
}

void TNFeW::WriteNFref() {
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    const TNFrefCollection& refs = nfe_.Ide.NFref;
    for (int i = 0; i < refs.Count(); ++i) {
        const TNFrefCollectionItem& ref = refs[i];
        Gerador.WriteGroupTag("NFref", "B12a");
        if (!ref.refNFe.empty()) {
            field(kRefNFe, ExtractDigits(ref.refNFe));
            if (!IsValidAccessKey(ref.refNFe)) InvalidContent(kRefNFe.id, kRefNFe.tag, kRefNFe.description);
        }
        if (ref.RefNF.nNF > 0) {
            const TRefNF& nf = ref.RefNF;
            Gerador.WriteGroupTag("refNF", "B14");
            field({"cUF", "B15", K::vkInteger, 2, 2, 1, kCUF.description}, nf.cUF);
            if (!IsValidUfCode(nf.cUF)) InvalidContent("B15", "cUF", kCUF.description);
            field(kAAMM, nf.AAMM);
            if (!IsValidYearMonth(nf.AAMM)) Gerador.AddAlert(kAAMM.id, kAAMM.tag, kAAMM.description, "Periodo inválido");
            Gerador.WriteCnpjCpfField("B17", "B17", nf.CNPJ, true, true);
            field({"mod", "B18", K::vkInteger, 2, 2, 1, "Modelo"}, nf.modelo);
            if (!IsValidReferencedInvoiceModel(nf.modelo))
                Gerador.AddAlert("B18", "mod", "Modelo", "Modelo de documento inválido");
            field({"serie", "B19", K::vkInteger, 1, 3, 1, kSerie.description}, nf.serie);
            field({"nNF", "B20", K::vkInteger, 1, 9, 1, kNNF.description}, nf.nNF);
            Gerador.WriteGroupTag("/refNF");
        }
        if (ref.RefNFP.nNF > 0) {
            const TRefNFP& nfp = ref.RefNFP;
            Gerador.WriteGroupTag("refNFP", "B20a");
            field({"cUF", "B20b", K::vkInteger, 2, 2, 1, kCUF.description}, nfp.cUF);
            if (!IsValidUfCode(nfp.cUF)) InvalidContent("B20b", "cUF", kCUF.description);
            field(kRefNFPAAMM, nfp.AAMM);
            if (!IsValidYearMonth(nfp.AAMM))
                Gerador.AddAlert(kRefNFPAAMM.id, kRefNFPAAMM.tag, kRefNFPAAMM.description, "Periodo inválido");
            Gerador.WriteCnpjCpfField("B20d", "B20e", nfp.CNPJCPF, true, true);
            field({"IE", "B20f", K::vkText, 1, 14, 1, "Modelo"}, nfp.IE);
            field({"mod", "B20f", K::vkInteger, 2, 2, 1, "Modelo"}, nfp.modelo);
            field({"serie", "B20g", K::vkInteger, 1, 3, 1, kSerie.description}, nfp.serie);
            field({"nNF", "B20h", K::vkInteger, 1, 9, 1, kNNF.description}, nfp.nNF);
            Gerador.WriteGroupTag("/refNFP");
        }
        if (!ref.refCTe.empty()) {
            field(kRefCTe, ExtractDigits(ref.refCTe));
            if (!IsValidAccessKey(ref.refCTe)) InvalidContent(kRefCTe.id, kRefCTe.tag, kRefCTe.description);
        }
        if (!ref.RefECF.nCOO.empty()) {
            const TRefECF& ecf = ref.RefECF;
            Gerador.WriteGroupTag("refECF", "B20j");
            field({"mod", "B20k", K::vkText, 2, 2, 1, "Modelo"}, EncodeECFModRef(ecf.modelo));
            field({"nECF", "B20l", K::vkInteger, 3, 3, 1, "Número de ordem seqüencial do ECF"}, ecf.nECF);
            field({"nCOO", "B20m", K::vkInteger, 6, 6, 1, "Número do Contador de Ordem de Operação - COO"}, ecf.nCOO);
            Gerador.WriteGroupTag("/refECF");
        }
        Gerador.WriteGroupTag("/NFref");
    }
    OccurrenceAlert("B12a", "NFref", "Quantidade de Documento Fiscal", refs.Count(), 500);
}

void TNFeW::WriteInfNFeSupl() {
    if (nfe_.infNFeSupl.qrCode.empty()) return;
    Gerador.WriteGroupTag("infNFeSupl");
    Gerador.WriteField(K::vkText, "ZX02", "qrCode", 100, 600, 1, framework::AsCDataSection(nfe_.infNFeSupl.qrCode),
                       "Texto com o QR-Code impresso no DANFE NFC-e.", false);
    Gerador.WriteGroupTag("/infNFeSupl");
}

void TNFeW::WriteSignature() {
    TSignature& sig = nfe_.signature;
    const int filled = !sig.DigestValue.empty() + !sig.SignatureValue.empty() + !sig.X509Certificate.empty();
    bool write = false;
    switch (Opcoes.GerarTagAssinatura) {
        case TzorTagAssinatura::taSempre: write = true; break;
        case TzorTagAssinatura::taNunca: write = false; break;
        case TzorTagAssinatura::taSomenteSeAssinada: write = filled == 3; break;
        case TzorTagAssinatura::taSomenteParaNaoAssinada: write = filled == 0; break;
    }
    if (!write) return;
    sig.URI = ExtractDigits(nfe_.infNFe.ID);
    sig.Gerador().Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    sig.WriteSignatureXml();
    Gerador.AppendRawText(sig.Gerador().ArquivoFormatoXML);
}

// The protocol block is markup written by hand, its values escaped
// (framework/documents/ProtocolBlock.h).
void TNFeW::WriteProtNFe() {
    const TProcNFe& proc = nfe_.procNFe;
    framework::TProtocolBlock block;
    block.protocolTag = "protNFe";
    block.keyTag = "chNFe";
    block.versaoAttribute = versaoStr_;
    block.tpAmb = EncodeTipoAmbiente(proc.tpAmb);
    block.verAplic = proc.verAplic;
    block.key = proc.chNFe;
    block.dhRecbto = proc.dhRecbto;
    if (v310_) block.dhRecbtoOffset = UtcOffsetForUf(UfCodeToAbbreviation(nfe_.Ide.cUF), proc.dhRecbto);
    block.nProt = proc.nProt;
    block.digVal = proc.digVal;
    block.cStat = proc.cStat;
    block.xMotivo = proc.xMotivo;
    Gerador.AppendRawText(framework::ProtocolBlockXml(block));
}

void TNFeW::AdjustAddressForCountry(int& cMun, std::string& xMun, std::string& uf, int country) const {
    if (country != 1058) {
        cMun = CMUN_EXTERIOR;
        xMun = XMUN_EXTERIOR;
        uf = UF_EXTERIOR;
    }
    xMun = LookUpMunicipalityName(xMun, uf, cMun);
}

std::string TNFeW::LookUpMunicipalityName(const std::string& name, const std::string& uf, int cMun) const {
    if (!Opcoes.NormatizarMunicipios || cMun == CMUN_EXTERIOR) return name;
    const std::string path =
        Opcoes.PathArquivoMunicipios + "MunIBGE-UF" + rtl::IntToStr(UfAbbreviationToCode(uf)) + ".txt";
    if (!rtl::FileExists(path)) return name;
    const std::string code = rtl::IntToStr(cMun);
    const std::string text = rtl::ReadFileBytes(path);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t at = line.find(code);
        if (at == std::string::npos) continue;
        line.erase(at, code.size());
        const std::string found = rtl::Trim(line);
        if (!found.empty()) return found;
    }
    return name;
}

}  // namespace nfe
