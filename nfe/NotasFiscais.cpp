#include "nfe/NotasFiscais.h"

#include "framework/DFeUtil.h"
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

// The next position of `what` at or after `from`, remembered so that the
// searches of one cut never scan the same stretch twice: the remembered
// position is reused until the cut has moved past it.
class NextOccurrence {
public:
    NextOccurrence(std::string_view text, std::string_view what) : text_(text), what_(what) {}
    size_t From(size_t from) {
        if (!valid_ || (found_ != std::string_view::npos && found_ < from)) {
            found_ = text_.find(what_, from);
            valid_ = true;
        }
        return found_;
    }

private:
    std::string_view text_, what_;
    size_t found_ = std::string_view::npos;
    bool valid_ = false;
};

// The next opening tag of a document ("<NFe>" or "<NFe " with attributes).
class NextDocumentStart {
public:
    explicit NextDocumentStart(std::string_view text) : text_(text), tag_(text, "<NFe") {}
    size_t From(size_t from) {
        for (;;) {
            const size_t at = tag_.From(from);
            if (at == std::string_view::npos) return at;
            const size_t after = at + 4;
            if (after < text_.size()) {
                const char c = text_[after];
                if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n') return at;
            }
            from = at + 1;
        }
    }

private:
    std::string_view text_;
    NextOccurrence tag_;
};

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr std::string_view kNFeClose = "</NFe>";
constexpr std::string_view kNfeProcClose = "</nfeProc>";
constexpr std::string_view kProcNFeClose = "</procNFe>";

// A piece of a text that was taken from UTF-8 as a whole: a UTF-8
// declaration at its head no longer holds and is dropped, so that the
// piece is not decoded a second time.
std::string_view WithoutUtf8Declaration(std::string_view piece) {
    if (piece.substr(0, 5) != "<?xml" || !framework::IsUtf8Declared(piece)) return piece;
    const size_t end = piece.find("?>");
    if (end == std::string_view::npos) return piece;
    piece.remove_prefix(end + 2);
    while (!piece.empty() && IsTrimmed(piece.front())) piece.remove_prefix(1);
    return piece;
}

}  // namespace

std::vector<std::string_view> CutNFeDocuments(std::string_view text) {
    std::vector<std::string_view> pieces;
    NextOccurrence nfeClose(text, kNFeClose);
    NextOccurrence nfeProcClose(text, kNfeProcClose);
    NextOccurrence procNFeClose(text, kProcNFeClose);
    NextDocumentStart nextDocument(text);
    size_t start = 0;
    for (;;) {
        const size_t a = nfeClose.From(start);
        if (a == std::string_view::npos) break;
        // A processed document closes with its wrapper after the "</NFe>"
        // ("</nfeProc>", else the older "</procNFe>"), unless another
        // document starts before that wrapper's closing tag: then this
        // document is bare, or closed by the other wrapper kind.
        size_t end = a + kNFeClose.size();
        const size_t other = nextDocument.From(end);
        const auto closesThisOne = [&](size_t wrapper) {
            return wrapper != std::string_view::npos &&
                   (other == std::string_view::npos || other > wrapper);
        };
        if (const size_t w = nfeProcClose.From(a); closesThisOne(w))
            end = w + kNfeProcClose.size();
        else if (const size_t w2 = procNFeClose.From(a); closesThisOne(w2))
            end = w2 + kProcNFeClose.size();
        pieces.push_back(text.substr(start, end - start));
        start = end;
        while (start < text.size() && IsTrimmed(text[start])) ++start;
    }
    return pieces;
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

void NotaFiscal::SetSourceXml(std::string_view text) {
    SourceXml = framework::EncodeXmlAsUtf8(text);
    SignedXml = framework::IsSignedXml(text) ? SourceXml : std::string();
}

bool NotaFiscal::ReadDocumentXml(std::string_view text) {
    SetSourceXml(text);
    reader_->Leitor().SetArquivo(
        framework::ConvertXmlEntities(text, true, framework::IsUtf8Declared(text)));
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
    const std::string name = fileName.empty() ? DefaultDocumentFileName() : fileName;
    if (!rtl::ExtractFilePath(name).empty()) return name;
    const std::string dir = folder.empty() ? DefaultDocumentFolder() : rtl::IncludeTrailingPathDelimiter(folder);
    return dir + name;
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

NotaFiscal& TNotasFiscais::AddItem() {
    return *items_.emplace_back(std::make_unique<NotaFiscal>(*this));
}

NotaFiscal& TNotasFiscais::ItemAt(int index) {
    if (index < 0 || index >= Count()) rtl::RaiseListIndexError(index);
    return *items_[static_cast<size_t>(index)];
}

const NotaFiscal& TNotasFiscais::ItemAt(int index) const {
    if (index < 0 || index >= Count()) rtl::RaiseListIndexError(index);
    return *items_[static_cast<size_t>(index)];
}

bool TNotasFiscais::LoadDocumentsFromFile(const std::string& path, bool rebuild) {
    const std::string bytes = rtl::ReadFileBytes(path);
    const int first = Count();
    const bool result = LoadDocumentsFromText(bytes, rebuild);
    for (int i = first; i < Count(); ++i) items_[static_cast<size_t>(i)]->FileName = path;
    return result;
}

bool TNotasFiscais::LoadDocumentsFromText(std::string_view text, bool rebuild) {
    const std::string decoded = framework::DecodeXmlBytes(text);
    // Only a text taken from UTF-8 as a whole has pieces whose UTF-8
    // declaration no longer holds. In a text kept as it stands (another
    // encoding declared, or bytes that are not UTF-8 throughout) a later
    // document that declares UTF-8 is still decoded on its own.
    const bool wholeFromUtf8 = decoded != text && rtl::IsWellFormedUtf8(text);
    for (const std::string_view piece : CutNFeDocuments(decoded)) {
        NotaFiscal& item = AddItem();
        item.ReadDocumentXml(wholeFromUtf8 ? WithoutUtf8Declaration(piece) : piece);
        if (rebuild) item.BuildDocumentXml();
    }
    return Count() > 0;
}

void TNotasFiscais::RequirePrintComponent() const {
    if (!owner_->DANFE()) throw EOrqaNFeException("Componente DANFE não associado.");
}

void TNotasFiscais::PrintDocuments() {
    RequirePrintComponent();
    owner_->DANFE()->Imprimir(nullptr);
}

}  // namespace nfe
