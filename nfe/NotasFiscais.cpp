#include "nfe/NotasFiscais.h"

#include "framework/CancellationEvents.h"
#include "framework/DFeUtil.h"
#include "framework/DocumentPieces.h"
#include "framework/GroupReader.h"
#include "framework/Leitor.h"
#include "framework/TimeZone.h"
#include "framework/Util.h"
#include "framework/XmlText.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Convert.h"
#include "rtl/Cp1252.h"
#include "rtl/Files.h"
#include "rtl/OwnedList.h"

namespace nfe {

// ---- Cutting a text into documents ----------------------------------------

namespace {

constexpr framework::DocumentTags kNFeTags = {"<NFe", "</NFe>", "</nfeProc>", "</procNFe>"};

}  // namespace

std::vector<std::string_view> CutNFeDocuments(std::string_view text) {
    return framework::CutDocuments(text, kNFeTags);
}

// ---- NotaFiscal -----------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& collection)
    : collection_(collection), document_(std::make_unique<TNFe>()),
      writer_(std::make_unique<TNFeW>(*document_)), reader_(std::make_unique<TNFeR>(*document_)) {
    const TConfiguracoesNFe& c = collection.Configuracoes();
    TNFe& nfe = *document_;
    nfe.Ide.modelo = rtl::StrToIntDef(EncodeModeloDF(c.Geral().ModeloDF()), 0);
    nfe.infNFe.SetVersao(VersaoDFToNumber(c.Geral().VersaoDF()));
    nfe.Ide.tpNF = TzorTipoNFe::tnSaida;
    nfe.Ide.indPag = framework::TzorIndicadorPagamento::ipVista;
    nfe.Ide.verProc = "OrqaNFe";
    nfe.Ide.tpAmb = c.WebServices().Ambiente();
    nfe.Ide.tpEmis = c.Geral().FormaEmissao();
    if (INFePrinter* printer = collection.Owner().DANFE()) nfe.Ide.tpImp = printer->TipoDANFE();
    nfe.Emit.EnderEmit.xPais = "BRASIL";
    nfe.Emit.EnderEmit.cPais = 1058;
    nfe.Emit.EnderEmit.nro = "SEM NUMERO";
    nfe.Dest.EnderDest.xPais = "BRASIL";
    nfe.Dest.EnderDest.cPais = 1058;
}

bool NotaFiscal::ReadDocumentXml(std::string_view text) {
    SetSourceXml(text);
    reader_->Leitor().SetDocumentText(framework::DocumentTextToRead(text));
    reader_->ReadXml();
    return true;
}

std::string NotaFiscal::BuildDocumentXml() {
    const std::string previous = writer_->Gerador.ArquivoFormatoXML;
    TConfiguracoesNFe& c = collection_.Configuracoes();
    framework::TGeradorOpcoes& options = writer_->Gerador.Opcoes;
    options.FormatoAlerta = c.Geral().GetFormatoAlerta();
    options.RetirarAcentos = c.Geral().RetirarAcentos;
    options.RetirarEspacos = c.Geral().RetirarEspacos;
    framework::SharedTimeZoneSettings().Assign(c.WebServices().TimeZoneConf);
    writer_->Opcoes.GerarTXTSimultaneamente = false;
    writer_->BuildXml();
    SetSourceXml(writer_->Gerador.ArquivoFormatoXML);
    if (!FileName.empty() && writer_->Gerador.ArquivoFormatoXML != previous)
        FileName = ResolveDocumentFileName({}, rtl::ExtractFilePath(FileName));
    AlertText.clear();
    for (const std::string& alert : writer_->Gerador.ListaDeAlertas) AlertText += alert + "\r\n";
    return SourceXml;
}

bool NotaFiscal::SaveDocumentXml(const std::string& fileName, const std::string& folder) {
    if (SourceXml.empty()) BuildDocumentXml();
    FileName = ResolveDocumentFileName(fileName, folder);
    return collection_.Owner().SaveTextFile(FileName, SourceXml, true, {});
}

std::string NotaFiscal::DefaultDocumentFolder() const {
    TConfiguracoesNFe& c = collection_.Configuracoes();
    const TNFe& nfe = *document_;
    const rtl::TDateTime date = c.Arquivos().EmissaoPathNFe ? nfe.Ide.dEmi : rtl::Now();
    return rtl::IncludeTrailingPathDelimiter(c.Arquivos().GetPathNFe(nfe.Emit.CNPJCPF, nfe.Ide.modelo, date));
}

std::string NotaFiscal::ResolveDocumentFileName(const std::string& fileName, const std::string& folder) const {
    return framework::ResolveDocumentPath(
        fileName, folder, [this] { return DefaultDocumentFileName(); }, [this] { return DefaultDocumentFolder(); });
}

std::string NotaFiscal::KeyDigits() const { return framework::ExtractDigits(document_->infNFe.ID); }

std::string NotaFiscal::DefaultDocumentFileName() const {
    const std::string digits = KeyDigits();
    if (digits.empty()) throw EOrqaNFeException("ID Inválido. Impossível Salvar XML");
    return digits + "-nfe.xml";
}

bool NotaFiscal::IsConfirmed() const { return TOrqaNFe::IsConfirmedStatus(document_->procNFe.cStat); }

bool NotaFiscal::IsProcessed() const { return TOrqaNFe::IsProcessedStatus(document_->procNFe.cStat); }

std::string NotaFiscal::StatusMessage() const { return document_->procNFe.xMotivo; }

// ---- TNotasFiscais --------------------------------------------------------

TNotasFiscais::TNotasFiscais(TOrqaNFe* owner) : owner_(owner) {
    if (!owner_) throw EOrqaNFeException("AOwner deve ser do tipo TOrqaNFe");
}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFe& TNotasFiscais::Configuracoes() const { return owner_->Configuracoes(); }

NotaFiscal& TNotasFiscais::AddItem() { return Append(*this); }

bool TNotasFiscais::LoadDocumentsFromFile(const std::string& path, bool rebuild) {
    return LoadFile(path, [this, rebuild](std::string_view text) { return LoadDocumentsFromText(text, rebuild); });
}

bool TNotasFiscais::LoadDocumentsFromText(std::string_view text, bool rebuild) {
    const int first = Count();
    const bool loaded = LoadText(*this, text, kNFeTags, rebuild);
    // A registered cancellation in the file (its procEventoNFe inside the
    // nfeProc or after it) marks the document of its key.
    framework::MarkRegisteredCancellations(
        framework::FindRegisteredCancellations(text, "retEvento", "chNFe", {135, 136, 155}), *this, first,
        [](const TNFe& nfe) { return nfe.infNFe.ID; },
        [](TNFe& nfe, const framework::TRegisteredCancellation& c) {
            nfe.Cancelamento.cStat = c.cStat;
            nfe.Cancelamento.nProt = c.nProt;
            nfe.Cancelamento.dhRegEvento = c.dhRegEvento;
        });
    return loaded;
}

void TNotasFiscais::RequirePrintComponent() const {
    if (!owner_->DANFE()) throw EOrqaNFeException("Componente DANFE não associado.");
}

void TNotasFiscais::PrintDocuments() {
    RequirePrintComponent();
    owner_->DANFE()->Imprimir(nullptr);
}

}  // namespace nfe
