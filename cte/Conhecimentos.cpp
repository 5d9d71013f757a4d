/*
 * Builds CT-e documents for the shared document collection: each item's model is preset from the
 * component's configuration, written to XML, saved and given a folder. The kind struct supplies
 * the CT-e specifics that the collection template calls: key digits, print component and
 * cancellation marking. A build replaces SourceXml and AlertText and can rename the item's file,
 * so saving builds first only when no text exists yet.
 */
#include "cte/Conhecimentos.h"

#include "cte/CTeWriter.h"
#include "cte/OrqaCTe.h"
#include "framework/AsciiSearch.h"
#include "framework/Util.h"
#include "framework/codes/DFeUtil.h"
#include "framework/codes/TimeZone.h"
#include "framework/documents/CancellationEvents.h"
#include "framework/documents/DocumentCollectionImpl.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "rtl/Convert.h"
#include "rtl/Files.h"
#include "rtl/OwnedList.h"
#include "rtl/Strings.h"

namespace cte {

// ---- The CT-e kind ----------------------------------------------------------

std::string CTeDocumentKind::KeyDigits(const TCTe& cte) { return rtl::Trim(framework::ExtractDigits(cte.infCTe.Id)); }

// May be null when no print component is linked.
ICTePrinter* CTeDocumentKind::Printer(const TOrqaCTe& owner) { return owner.DACTE(); }

// ---- Conhecimento ---------------------------------------------------------

Conhecimento::Conhecimento(TConhecimentos& collection) : TDocumentItem(collection) {
    const TConfiguracoesCTe& c = collection.Configuracoes();
    TCTe& cte = *document_;
    // A model code that does not parse as an integer leaves modelo at 0.
    cte.ide.modelo = rtl::StrToIntDef(EncodeModeloCTe(c.Geral().ModeloDF()), 0);
    cte.infCTe.versao = VersaoCTeToNumber(c.Geral().VersaoDF());
    cte.ide.tpCTe = TzorteTipoCTe::tcNormal;
    cte.ide.verProc = "OrqaCTe";
    cte.ide.tpAmb = c.WebServices().Ambiente();
    cte.ide.tpEmis = c.Geral().FormaEmissao();
    // tpImp keeps its default unless a print component is linked when the item is created.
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
    // The time-zone setting is process-wide, so it must be copied before BuildXml for the writer
    // to use it, and every later writer sees it too.
    framework::SharedTimeZoneSettings().Assign(c.WebServices().TimeZoneConf);
    writer.BuildXml();
    writerOutput_ = writer.Gerador.ArquivoFormatoXML;
    // previous still holds the earlier output, so the comparison below sees the text before this
    // build.
    SetSourceXml(writerOutput_);
    // On the first build previous is empty, so any non-empty output counts as changed; an item
    // with no file name is never renamed.
    if (!FileName.empty() && writerOutput_ != previous)
        FileName = ResolveDocumentFileName({}, rtl::ExtractFilePath(FileName));
    AlertText.clear();
    // Each alert, including the last, ends with CRLF, so two alerts give "a\r\nb\r\n".
    for (const std::string& alert : writer.Gerador.ListaDeAlertas) AlertText += alert + "\r\n";
    return SourceXml;
}

bool Conhecimento::SaveDocumentXml(const std::string& fileName, const std::string& folder) {
    FileName = ResolveDocumentFileName(fileName, folder);
    // A text read from a file or built earlier is saved as it stands, without a rebuild.
    if (SourceXml.empty()) BuildDocumentXml();
    return collection_.Owner().SaveTextFile(FileName, SourceXml, true, {});
}

std::string Conhecimento::DefaultDocumentFolder() const {
    TConfiguracoesCTe& c = collection_.Configuracoes();
    const TCTe& cte = *document_;
    // With EmissaoPathCTe the folder follows the document's emission date, so re-saving an old
    // CT-e goes to its original date's folder; otherwise it follows the current time.
    const rtl::TDateTime date = c.Arquivos().EmissaoPathCTe ? cte.ide.dhEmi : rtl::Now();
    // The issuer's CNPJ and the date pick the subfolder, and the trailing delimiter lets a file
    // name be appended directly.
    return rtl::IncludeTrailingPathDelimiter(c.Arquivos().GetPathCTe(cte.Emit.CNPJ, date));
}

// ---- Registered cancellations ----------------------------------------------

void CTeDocumentKind::MarkCancellations(TConhecimentos& documents, const framework::TLeitor::SharedText& text, int first) {
    // A registered cancellation in the file marks the CT-e of its key.
    framework::MarkRegisteredCancellations(
        framework::FindRegisteredCancellations(text, "retEventoCTe", "chCTe", "CTe", framework::TEventDocument::edCTe),
        documents, first,
        [](const TCTe& cte) { return cte.infCTe.Id; },
        [](TCTe& cte, const framework::TRegisteredCancellation& c) {
            // Only the protocol number and the registration time of the cancellation event are
            // copied onto the matched CT-e.
            cte.nProtCancelamento = c.nProt;
            cte.dhRegCancelamento = c.dhRegEvento;
        });
}

// The search looks for the exact tags, so a prefixed <x:CTeOS> does not match and only the CT-e
// namespace's unprefixed form counts.
bool HoldsCTeOS(std::string_view canonicalText) {
    // In a canonical text the element stands as <CTeOS> or, with its
    // attributes, <CTeOS ...>; one of another namespace is <_:CTeOS>.
    for (const std::string_view tag : {"<CTeOS>", "<CTeOS "})
        if (framework::FindExact(canonicalText, tag, 0, canonicalText.size()) != std::string_view::npos) return true;
    // Neither tag form was found.
    return false;
}

}  // namespace cte

// Explicit instantiations that match the extern declarations in the header, so other translation
// units use these copies.
template class framework::TDocumentItem<cte::CTeDocumentKind>;
template class framework::TDocumentCollection<cte::CTeDocumentKind>;
