#include "cte/Conhecimentos.h"

#include "cte/OrqaCTe.h"
#include "framework/DFeUtil.h"
#include "framework/DocumentPieces.h"
#include "framework/Util.h"
#include "framework/XmlText.h"
#include "rtl/Convert.h"
#include "rtl/Files.h"
#include "rtl/OwnedList.h"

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
    reader_->Leitor().SetArquivo(framework::DocumentTextToRead(text));
    reader_->ReadXml();
    return true;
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

bool TConhecimentos::LoadDocumentsFromFile(const std::string& path) {
    return LoadFile(path, [this](std::string_view text) { return LoadDocumentsFromText(text); });
}

bool TConhecimentos::LoadDocumentsFromText(std::string_view text) { return LoadText(*this, text, kCTeTags); }

void TConhecimentos::RequirePrintComponent() const {
    if (!owner_->DACTE()) throw EOrqaCTeException("Componente DACTE não associado.");
}

void TConhecimentos::PrintDocuments() {
    RequirePrintComponent();
    owner_->DACTE()->Imprimir(nullptr);
}

}  // namespace cte
