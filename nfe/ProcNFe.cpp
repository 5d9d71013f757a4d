#include "nfe/ProcNFe.h"

#include <string_view>

#include "framework/XmlText.h"
#include "rtl/Files.h"

namespace nfe {

namespace {

constexpr std::string_view kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kArquivoNaoEncontrado = "Arquivo não encontrado";
constexpr const char* kNenhumValorInformado = "Nenhum valor informado";

// The first element <tag ...>...</tag> of the text, from the position `from`
// on; empty when it is not there. "<tag" must be followed by '>' or a blank,
// so <NFe does not match <NFeProc.
std::string_view FindElement(std::string_view text, std::string_view tag, size_t from = 0) {
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    for (size_t start = text.find(open, from); start != std::string_view::npos;
         start = text.find(open, start + 1)) {
        const size_t next = start + open.size();
        if (next >= text.size()) break;
        const char c = text[next];
        if (c != '>' && c != ' ' && c != '\t' && c != '\r' && c != '\n') continue;
        const size_t end = text.find(close, next);
        if (end == std::string_view::npos) return {};
        return text.substr(start, end + close.size() - start);
    }
    return {};
}

// The protNFe of an answer: the one that names the access key when a key is
// given and the answer holds it, else the first one.
std::string_view FindProtocol(std::string_view answer, std::string_view chNFe) {
    std::string_view first = FindElement(answer, "protNFe");
    if (chNFe.empty()) return first;
    for (size_t from = 0;;) {
        std::string_view prot = FindElement(answer, "protNFe", from);
        if (prot.empty()) return first;
        if (prot.find(chNFe) != std::string_view::npos) return prot;
        from = static_cast<size_t>(prot.data() - answer.data()) + prot.size();
    }
}

}  // namespace

TProcNFe::TProcNFe(const TProcNFe& source) { *this = source; }

TProcNFe& TProcNFe::operator=(const TProcNFe& source) {
    PathNFe = source.PathNFe;
    PathRetConsReciNFe = source.PathRetConsReciNFe;
    PathRetConsSitNFe = source.PathRetConsSitNFe;
    tpAmb = source.tpAmb;
    verAplic = source.verAplic;
    chNFe = source.chNFe;
    dhRecbto = source.dhRecbto;
    nProt = source.nProt;
    digVal = source.digVal;
    cStat = source.cStat;
    xMotivo = source.xMotivo;
    Versao = source.Versao;
    XML_NFe = source.XML_NFe;
    XML_prot = source.XML_prot;
    return *this;
}

bool TProcNFe::BuildProcessedXml() {
    framework::TGerador& g = gerador_;
    g.ArquivoFormatoXML.clear();
    const size_t alertsBefore = g.ListaDeAlertas.size();

    std::string documentText = XML_NFe;
    if (!PathNFe.empty()) {
        if (rtl::FileExists(PathNFe))
            documentText = framework::DecodeXmlBytes(rtl::ReadFileBytes(PathNFe));
        else
            g.AddAlert("XR04", "PathNFe", "", kArquivoNaoEncontrado);
    }

    std::string protocolText = XML_prot;
    const std::string& answerPath = !PathRetConsReciNFe.empty() ? PathRetConsReciNFe : PathRetConsSitNFe;
    if (!answerPath.empty()) {
        if (rtl::FileExists(answerPath))
            protocolText = framework::DecodeXmlBytes(rtl::ReadFileBytes(answerPath));
        else
            g.AddAlert("XR06", !PathRetConsReciNFe.empty() ? "PathRetConsReciNFe" : "PathRetConsSitNFe",
                       "", kArquivoNaoEncontrado);
    }

    // A file that was not found has been reported already.
    if (g.ListaDeAlertas.size() > alertsBefore) return false;
    const std::string_view document = FindElement(documentText, "NFe");
    const std::string_view protocol = FindProtocol(protocolText, chNFe);
    if (document.empty() || protocol.empty()) {
        g.AddAlert("XR01", document.empty() ? "NFe" : "protNFe", "", kNenhumValorInformado);
        return false;
    }

    std::string versionAttribute;
    if (!Versao.empty()) versionAttribute = " versao=\"" + Versao + "\"";
    g.AppendRawText("<nfeProc" + versionAttribute + " xmlns=\"" + std::string(kNFeNamespace) + "\">");
    g.AppendRawText(document);
    g.AppendRawText(protocol);
    g.AppendRawText("</nfeProc>");
    return g.ListaDeAlertas.empty();
}

}  // namespace nfe
