#include "cte/Conhecimentos.h"

#include "cte/CTeWriter.h"
#include "cte/OrqaCTe.h"
#include "framework/CancellationEvents.h"
#include "framework/DFeUtil.h"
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

constexpr framework::DocumentTags kCTeTags = {"<CTe", "</CTe>", "</cteProc>", "</procCTe>"};

}  // namespace

std::vector<std::string_view> CutCTeDocuments(std::string_view text) {
    return framework::CutDocuments(text, kCTeTags);
}

// ---- Conhecimento ---------------------------------------------------------

Conhecimento::Conhecimento(TConhecimentos& collection)
    : collection_(collection), document_(std::make_unique<TCTe>()),
      reader_(std::make_unique<TCTeR>(*document_)) {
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

bool Conhecimento::ReadDocumentXml(std::string_view text) {
    SetSourceXml(text);
    reader_->Leitor().SetDocumentText(framework::DocumentTextToRead(text));
    reader_->ReadXml();
    return true;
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

std::string Conhecimento::ResolveDocumentFileName(const std::string& fileName, const std::string& folder) const {
    return framework::ResolveDocumentPath(
        fileName, folder, [this] { return DefaultDocumentFileName(); }, [this] { return DefaultDocumentFolder(); });
}

std::string Conhecimento::KeyDigits() const {
    return rtl::Trim(framework::ExtractDigits(document_->infCTe.Id));
}

std::string Conhecimento::DefaultDocumentFileName() const {
    const std::string digits = KeyDigits();
    if (digits.empty()) throw EOrqaCTeException("ID Inválido. Impossível Salvar XML");
    return digits + "-cte.xml";
}

bool Conhecimento::IsConfirmed() const { return TOrqaCTe::IsConfirmedStatus(document_->procCTe.cStat); }

bool Conhecimento::IsProcessed() const { return TOrqaCTe::IsProcessedStatus(document_->procCTe.cStat); }

std::string Conhecimento::StatusMessage() const { return document_->procCTe.xMotivo; }

// ---- TConhecimentos -------------------------------------------------------

TConhecimentos::TConhecimentos(TOrqaCTe* owner) : owner_(owner) {
    if (!owner_) throw EOrqaCTeException("AOwner deve ser do tipo TOrqaCTe");
}

TConhecimentos::~TConhecimentos() = default;

TConfiguracoesCTe& TConhecimentos::Configuracoes() const { return owner_->Configuracoes(); }

Conhecimento& TConhecimentos::AddItem() { return Append(*this); }

bool TConhecimentos::LoadDocumentsFromFile(const std::string& path, bool rebuild) {
    return LoadFile(path, [this, rebuild](std::string_view text) { return LoadDocumentsFromText(text, rebuild); });
}

bool TConhecimentos::LoadDocumentsFromText(std::string_view text, bool rebuild) {
    const int first = Count();
    const bool loaded = LoadText(*this, text, kCTeTags, rebuild);
    // A registered cancellation in the file marks the CT-e of its key.
    framework::MarkRegisteredCancellations(
        framework::FindRegisteredCancellations(text, "retEventoCTe", "chCTe", {135, 136}), *this, first,
        [](const TCTe& cte) { return cte.infCTe.Id; },
        [](TCTe& cte, const framework::TRegisteredCancellation& c) { cte.nProtCancelamento = c.nProt; });
    return loaded;
}

void TConhecimentos::RequirePrintComponent() const {
    if (!owner_->DACTE()) throw EOrqaCTeException("Componente DACTE não associado.");
}

void TConhecimentos::PrintDocuments() {
    RequirePrintComponent();
    owner_->DACTE()->Imprimir(nullptr);
}

}  // namespace cte
