#pragma once
// The documents a CT-e component has loaded: the collection TConhecimentos
// and its item Conhecimento, one per CT-e document. The collection cuts a
// file (or a text) holding one or several documents into items, each of
// which reads its piece into its own model.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cte/CTeModel.h"
#include "cte/CTePrinter.h"
#include "cte/CTeReader.h"
#include "framework/documents/DocumentCollection.h"

namespace cte {

class TOrqaCTe;
class TConfiguracoesCTe;
class EOrqaCTeException;
class Conhecimento;
class TConhecimentos;

// The CT-e kind of the shared collection (framework/documents/DocumentCollection.h).
struct CTeDocumentKind
    : framework::TDocumentKindTypes<TCTe, TCTeR, Conhecimento, TConhecimentos, TOrqaCTe, TConfiguracoesCTe,
                                  EOrqaCTeException> {
    static constexpr framework::TDocumentKindTexts kTexts = {
        .tags = {"<CTe", "</CTe>", "</cteProc>", "</procCTe>"}, .namePath = "Conhecimento", .fileSuffix = "-cte.xml",
        .noOwner = "AOwner deve ser do tipo TOrqaCTe", .noPrinter = "Componente DACTE não associado."};
    // A registered cancellation of the file marks the document of its key.
    static void MarkCancellations(TConhecimentos& documents, const framework::TLeitor::SharedText& text, int first);
    static std::string KeyDigits(const TCTe& cte);
    static const auto& Protocol(const TCTe& cte) { return cte.procCTe; }
    static ICTePrinter* Printer(const TOrqaCTe& owner);
};

// One CT-e document: the shared item (model, reader, file name, key,
// status) with the CT-e's own presets and writing.
class Conhecimento : public framework::TDocumentItem<CTeDocumentKind> {
public:
    // A fresh model preset from the component's configuration (model,
    // version, environment, emission type, the print component's layout,
    // normal CT-e, "OrqaCTe" as the issuing application); the reader
    // overwrites what the document holds.
    explicit Conhecimento(TConhecimentos& collection);

    // Writes the model through a fresh writer (TCTeW) with the
    // configuration's alert pattern, accent and blank filters, after copying
    // its time-zone setting into the process-wide one. SourceXml := the
    // text written, AlertText := its alerts, one per line. An item that came
    // from a file takes the default name in the same folder when the text
    // differs from what the previous build wrote (on the first build, always:
    // a file read and rebuilt unchanged is renamed too). Returns SourceXml.
    std::string BuildDocumentXml();
    // Resolves the file name first, builds the XML when SourceXml is empty,
    // then saves SourceXml (already UTF-8) through the component.
    bool SaveDocumentXml(const std::string& fileName = {}, const std::string& folder = {});
    // The configuration's CT-e folder for the issuer and the date (dhEmi with
    // EmissaoPathCTe, else now), with its trailing delimiter.
    std::string DefaultDocumentFolder() const;

private:
    std::string writerOutput_;  // the text the last build wrote
};

// The CT-e collection: everything as framework::TDocumentCollection does it
// (EOrqaCTeException "AOwner deve ser do tipo TOrqaCTe" without an owner,
// "Componente DACTE não associado." when printing without a print
// component). A bare document ends at its "</CTe>", a processed one at the
// "</cteProc>" (or older "</procCTe>") that closes it; a CT-e OS (CTeOS) is
// never cut out. A registered cancellation of the file marks the CT-e of its
// key (nProtCancelamento, dhRegCancelamento).
class TConhecimentos : public framework::TDocumentCollection<CTeDocumentKind> {
public:
    using TDocumentCollection::TDocumentCollection;
};

// What the window and the tools say of a CT-e OS (model 67), which the
// collection never cuts out and no printout prints.
inline constexpr std::string_view kCTeOSNotPrinted = "CT-e OS, que o programa não imprime";

// Whether a file's canonical text (framework/xml/CanonicalXml.h) holds a
// CT-e OS: an element CTeOS of the CT-e's namespace.
bool HoldsCTeOS(std::string_view canonicalText);

}  // namespace cte

extern template class framework::TDocumentItem<cte::CTeDocumentKind>;
extern template class framework::TDocumentCollection<cte::CTeDocumentKind>;
