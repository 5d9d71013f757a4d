/*
 * Supplies the NF-e specifics of the shared document collection. It finds a document's key digits
 * and print component, presets a fresh NotaFiscal from the configuration, writes and saves its
 * model as XML, and copies registered cancellations found in a loaded text into the matching
 * models. SaveDocumentXml reuses the SourceXml that BuildDocumentXml fills.
 */
#include "nfe/NotasFiscais.h"

#include "framework/Util.h"
#include "framework/codes/DFeUtil.h"
#include "framework/codes/TimeZone.h"
#include "framework/documents/CancellationEvents.h"
#include "framework/documents/DocumentCollectionImpl.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/GroupReader.h"
#include "framework/xml/Leitor.h"
#include "framework/xml/XmlText.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Convert.h"
#include "rtl/Cp1252.h"
#include "rtl/Files.h"
#include "rtl/OwnedList.h"

namespace nfe {

// ---- The NF-e kind ----------------------------------------------------------

std::string NFeDocumentKind::KeyDigits(const TNFe& nfe) { return framework::ExtractDigits(nfe.infNFe.ID); }

// Null while no print component is linked.
INFePrinter* NFeDocumentKind::Printer(const TOrqaNFe& owner) { return owner.DANFE(); }

// ---- NotaFiscal -----------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& collection)
    : TDocumentItem(collection), writer_(std::make_unique<TNFeW>(*document_)) {
    const TConfiguracoesNFe& c = collection.Configuracoes();
    TNFe& nfe = *document_;
    // The configured model is encoded to text and parsed back; text that is not an integer leaves
    // modelo at 0.
    nfe.Ide.modelo = rtl::StrToIntDef(EncodeModeloDF(c.Geral().ModeloDF()), 0);
    nfe.infNFe.SetVersao(VersaoDFToNumber(c.Geral().VersaoDF()));
    nfe.Ide.tpNF = TzorTipoNFe::tnSaida;
    nfe.Ide.indPag = framework::TzorIndicadorPagamento::ipVista;
    nfe.Ide.verProc = "OrqaNFe";
    nfe.Ide.tpAmb = c.WebServices().Ambiente();
    nfe.Ide.tpEmis = c.Geral().FormaEmissao();
    // tpImp follows the print component only when one is linked; otherwise it is left as it was.
    if (INFePrinter* printer = collection.Owner().DANFE()) nfe.Ide.tpImp = printer->TipoDANFE();
    nfe.Emit.EnderEmit.xPais = "BRASIL";
    nfe.Emit.EnderEmit.cPais = 1058;
    nfe.Emit.EnderEmit.nro = "SEM NUMERO";
    nfe.Dest.EnderDest.xPais = "BRASIL";
    nfe.Dest.EnderDest.cPais = 1058;
}

std::string NotaFiscal::BuildDocumentXml() {
    // Kept so that, after the build, a change in the writer's output can be detected.
    const std::string previous = writer_->Gerador.ArquivoFormatoXML;
    TConfiguracoesNFe& c = collection_.Configuracoes();
    framework::TGeradorOpcoes& options = writer_->Gerador.Opcoes;
    options.FormatoAlerta = c.Geral().GetFormatoAlerta();
    options.RetirarAcentos = c.Geral().RetirarAcentos;
    options.RetirarEspacos = c.Geral().RetirarEspacos;
    // These settings are shared, so the configuration's time zone also applies to every other
    // reader in the process.
    framework::SharedTimeZoneSettings().Assign(c.WebServices().TimeZoneConf);
    writer_->Opcoes.GerarTXTSimultaneamente = false;
    writer_->BuildXml();
    SetSourceXml(writer_->Gerador.ArquivoFormatoXML);
    // Only a document that already has a file name and whose XML changed is renamed; the empty
    // name makes ResolveDocumentFileName choose the default name in the current folder.
    if (!FileName.empty() && writer_->Gerador.ArquivoFormatoXML != previous)
        FileName = ResolveDocumentFileName({}, rtl::ExtractFilePath(FileName));
    AlertText.clear();
    // Two alerts "a" and "b" give "a\r\nb\r\n"; no alerts give an empty text.
    for (const std::string& alert : writer_->Gerador.ListaDeAlertas) AlertText += alert + "\r\n";
    return SourceXml;
}

bool NotaFiscal::SaveDocumentXml(const std::string& fileName, const std::string& folder) {
    // An existing SourceXml is saved as it stands, without rebuilding it from the model.
    if (SourceXml.empty()) BuildDocumentXml();
    FileName = ResolveDocumentFileName(fileName, folder);
    return collection_.Owner().SaveTextFile(FileName, SourceXml, true, {});
}

std::string NotaFiscal::DefaultDocumentFolder() const {
    TConfiguracoesNFe& c = collection_.Configuracoes();
    const TNFe& nfe = *document_;
    // Without EmissaoPathNFe the folder depends on the current time, so one document can map to
    // different folders on different days.
    const rtl::TDateTime date = c.Arquivos().EmissaoPathNFe ? nfe.Ide.dEmi : rtl::Now();
    return rtl::IncludeTrailingPathDelimiter(c.Arquivos().GetPathNFe(nfe.Emit.CNPJCPF, nfe.Ide.modelo, date));
}

// ---- Registered cancellations ----------------------------------------------

void NFeDocumentKind::MarkCancellations(TNotasFiscais& documents, const framework::TLeitor::SharedText& text, int first) {
    // A registered cancellation in the file (its procEventoNFe inside the
    // nfeProc or after it) marks the document of its key.
    framework::MarkRegisteredCancellations(
        framework::FindRegisteredCancellations(text, "retEvento", "chNFe", "NFe", framework::TEventDocument::edNFe),
        documents, first,
        [](const TNFe& nfe) { return nfe.infNFe.ID; },
        [](TNFe& nfe, const framework::TRegisteredCancellation& c) {
            // Only the status, protocol number and registration time are copied into the model.
            nfe.Cancelamento.cStat = c.cStat;
            nfe.Cancelamento.nProt = c.nProt;
            nfe.Cancelamento.dhRegEvento = c.dhRegEvento;
        });
}

}  // namespace nfe

// Pairs with the extern template declarations in the header, so these template bodies are compiled
// in this unit.
template class framework::TDocumentItem<nfe::NFeDocumentKind>;
template class framework::TDocumentCollection<nfe::NFeDocumentKind>;
