#include "framework/documents/ProcessedXml.h"

#include "framework/xml/XmlText.h"
#include "rtl/Files.h"

namespace framework {

namespace {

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

// The protocol of an answer: the one that names the access key when a key
// is given and the answer holds it, else the first one.
std::string_view FindProtocol(std::string_view answer, std::string_view tag,
                              std::string_view accessKey) {
    std::string_view first = FindElement(answer, tag);
    if (accessKey.empty()) return first;
    for (size_t from = 0;;) {
        std::string_view prot = FindElement(answer, tag, from);
        if (prot.empty()) return first;
        if (prot.find(accessKey) != std::string_view::npos) return prot;
        from = static_cast<size_t>(prot.data() - answer.data()) + prot.size();
    }
}

// The protocol with Id="id" on its infProt, unless infProt has an Id already.
std::string WithProtocolId(std::string_view protocol, std::string_view id) {
    std::string text(protocol);
    if (id.empty()) return text;
    const std::string_view infProt = FindElement(protocol, "infProt");
    if (infProt.empty()) return text;
    const size_t tagEnd = infProt.find('>');
    if (infProt.substr(0, tagEnd).find("Id=") != std::string_view::npos) return text;
    const size_t at = static_cast<size_t>(infProt.data() - protocol.data()) + 8;  // after "<infProt"
    text.insert(at, " Id=\"" + EscapeAttribute(id) + "\"");
    return text;
}

}  // namespace

bool BuildProcessedDocument(TGerador& g, const ProcessedDocumentKind& kind,
                            const ProcessedDocumentSource& source) {
    g.ArquivoFormatoXML.clear();
    const size_t alertsBefore = g.ListaDeAlertas.size();

    std::string documentText = source.documentXml;
    if (!source.documentPath.empty()) {
        if (rtl::FileExists(source.documentPath))
            documentText = DecodeXmlBytes(rtl::ReadFileBytes(source.documentPath));
        else
            g.AddAlert("XR04", kind.documentPathName, "", kArquivoNaoEncontrado);
    }

    std::string protocolText = source.protocolXml;
    const bool byReceipt = !source.receiptPath.empty();
    const std::string& answerPath = byReceipt ? source.receiptPath : source.situationPath;
    if (!answerPath.empty()) {
        if (rtl::FileExists(answerPath))
            protocolText = DecodeXmlBytes(rtl::ReadFileBytes(answerPath));
        else
            g.AddAlert("XR06", byReceipt ? kind.receiptPathName : kind.situationPathName, "",
                       kArquivoNaoEncontrado);
    }

    // A file that was not found has been reported already.
    if (g.ListaDeAlertas.size() > alertsBefore) return false;
    const std::string_view document = FindElement(documentText, kind.documentTag);
    const std::string_view protocol = FindProtocol(protocolText, kind.protocolTag, source.accessKey);
    if (document.empty() || protocol.empty()) {
        g.AddAlert("XR01", document.empty() ? kind.documentTag : kind.protocolTag, "",
                   kNenhumValorInformado);
        return false;
    }

    std::string versionAttribute;
    if (!source.versao.empty()) versionAttribute = " versao=\"" + EscapeAttribute(source.versao) + "\"";
    g.AppendRawText("<" + std::string(kind.wrapperTag) + versionAttribute + " xmlns=\"" +
                    std::string(kind.namespaceUri) + "\">");
    g.AppendRawText(document);
    g.AppendRawText(WithProtocolId(protocol, source.protocolId));
    g.AppendRawText("</" + std::string(kind.wrapperTag) + ">");
    return g.ListaDeAlertas.empty();
}

}  // namespace framework
