#include "cte/Conhecimentos.h"

#include "cte/CTeWriter.h"
#include "cte/OrqaCTe.h"
#include "framework/DFeUtil.h"
#include "framework/DocumentCollectionImpl.h"
#include "framework/DocumentPieces.h"
#include "framework/TimeZone.h"
#include "framework/Util.h"
#include "framework/XmlText.h"
#include "rtl/Convert.h"
#include "rtl/Files.h"
#include "rtl/OwnedList.h"
#include "rtl/Strings.h"

namespace cte {

namespace {

// The text of the first <tag> of a group; "" when it has none.
std::string_view FieldOf(std::string_view group, std::string_view tag) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::size_t start = group.find(open);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + open.size();
    const std::size_t end = group.find('<', from);
    return end == std::string_view::npos ? std::string_view() : rtl::TrimView(group.substr(from, end - from));
}

// A file may carry, beside its CT-e, the answers to its events: a
// cancellation registered for the CT-e's key (tpEvento 110111, cStat 135 or
// 136) makes that CT-e a cancelled one.
void MarkRegisteredCancellations(std::string_view text, TConhecimentos& documents, int first) {
    constexpr std::string_view kOpen = "<retEventoCTe", kClose = "</retEventoCTe>";
    for (std::size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
        const std::size_t end = text.find(kClose, at);
        const std::string_view answer = text.substr(at, end == std::string_view::npos ? end : end - at);
        const std::string_view status = FieldOf(answer, "cStat");
        if (FieldOf(answer, "tpEvento") != "110111" || (status != "135" && status != "136")) continue;
        const std::string_view key = FieldOf(answer, "chCTe");
        for (int i = first; i < documents.Count(); ++i) {
            TCTe& cte = documents.ItemAt(i).Document();
            if (!key.empty() && framework::ExtractDigits(cte.infCTe.Id) == key)
                cte.nProtCancelamento = std::string(FieldOf(answer, "nProt"));
        }
    }
}

}  // namespace

std::vector<std::string_view> CutCTeDocuments(std::string_view text) {
    return framework::CutDocuments(text, CTeDocumentKind::kTexts.tags);
}

// ---- The CT-e kind ----------------------------------------------------------

std::string CTeDocumentKind::KeyDigits(const TCTe& cte) { return rtl::Trim(framework::ExtractDigits(cte.infCTe.Id)); }

ICTePrinter* CTeDocumentKind::Printer(const TOrqaCTe& owner) { return owner.DACTE(); }

// ---- Conhecimento ---------------------------------------------------------

Conhecimento::Conhecimento(TConhecimentos& collection) : TDocumentItem(collection) {
    const TConfiguracoesCTe& c = collection.Configuracoes();
    TCTe& cte = *document_;
    cte.ide.modelo = rtl::StrToIntDef(EncodeModeloCTe(c.Geral().ModeloDF()), 0);
    cte.infCTe.versao = VersaoCTeToNumber(c.Geral().VersaoDF());
    cte.ide.tpCTe = TzorteTipoCTe::tcNormal;
    cte.ide.verProc = "OrqaCTe";
    cte.ide.tpAmb = c.WebServices().Ambiente();
    cte.ide.tpEmis = c.Geral().FormaEmissao();
    if (ICTePrinter* printer = collection.Owner().DACTE()) cte.ide.tpImp = printer->TipoDACTE();
}

std::string Conhecimento::BuildDocumentXml() {
    // The comparison base is what the writer wrote last (nothing before the
    // first build), not the text a file was read from.
    const std::string previous = writerOutput_;
    TConfiguracoesCTe& c = collection_.Configuracoes();
    TCTeW writer(*document_);
    framework::TGeradorOpcoes& options = writer.Gerador.Opcoes;
    options.FormatoAlerta = c.Geral().GetFormatoAlerta();
    options.RetirarAcentos = c.Geral().RetirarAcentos;
    options.RetirarEspacos = c.Geral().RetirarEspacos;
    framework::SharedTimeZoneSettings().Assign(c.WebServices().TimeZoneConf);
    writer.BuildXml();
    writerOutput_ = writer.Gerador.ArquivoFormatoXML;
    SetSourceXml(writerOutput_);
    if (!FileName.empty() && writerOutput_ != previous)
        FileName = ResolveDocumentFileName({}, rtl::ExtractFilePath(FileName));
    AlertText.clear();
    for (const std::string& alert : writer.Gerador.ListaDeAlertas) AlertText += alert + "\r\n";
    return SourceXml;
}

bool Conhecimento::SaveDocumentXml(const std::string& fileName, const std::string& folder) {
    FileName = ResolveDocumentFileName(fileName, folder);
    if (SourceXml.empty()) BuildDocumentXml();
    return collection_.Owner().SaveTextFile(FileName, SourceXml, true, {});
}

std::string Conhecimento::DefaultDocumentFolder() const {
    TConfiguracoesCTe& c = collection_.Configuracoes();
    const TCTe& cte = *document_;
    const rtl::TDateTime date = c.Arquivos().EmissaoPathCTe ? cte.ide.dhEmi : rtl::Now();
    return rtl::IncludeTrailingPathDelimiter(c.Arquivos().GetPathCTe(cte.Emit.CNPJ, date));
}

// ---- TConhecimentos -------------------------------------------------------

bool TConhecimentos::LoadDocumentsFromText(std::string_view text, bool rebuild) {
    const int first = Count();
    const bool loaded = TDocumentCollection::LoadDocumentsFromText(text, rebuild);
    MarkRegisteredCancellations(text, *this, first);
    return loaded;
}

}  // namespace cte

template class framework::TDocumentItem<cte::CTeDocumentKind>;
template class framework::TDocumentCollection<cte::CTeDocumentKind>;
