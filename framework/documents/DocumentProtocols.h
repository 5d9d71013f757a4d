#pragma once
// The authorisation protocols a text holds (protNFe, protCTe). A protocol
// belongs to the document whose access key it names, wherever it stands:
// before or after that document, in its wrapper or in another. A document
// that no protocol names has no protocol, whatever protocols stand beside
// it.
#include <string>
#include <string_view>
#include <vector>

#include "framework/codes/Conversions.h"
#include "framework/xml/Leitor.h"
#include "rtl/DateTime.h"

namespace framework {

class TGroupReader;

// The tags of one kind's protocol, and how its documents' Ids begin.
struct ProtocolTags {
    std::string_view protocol;  // "protNFe"
    std::string_view key;       // "chNFe"
    std::string_view idPrefix;  // "NFe"
};

// One protocol's values: those the record of every kind holds.
struct TProtocolValues {
    std::string key;      // the key it names, as AccessKeyOfId gives it
    std::string keyText;  // the key field as written
    TzorTipoAmbiente tpAmb{};
    std::string verAplic;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;

    // Into a kind's protocol record, the key field as written into
    // `keyField`.
    template <class Record>
    void AssignTo(Record& record, std::string Record::*keyField) const {
        record.tpAmb = tpAmb;
        record.verAplic = verAplic;
        record.*keyField = keyText;
        record.dhRecbto = dhRecbto;
        record.nProt = nProt;
        record.digVal = digVal;
        record.cStat = cStat;
        record.xMotivo = xMotivo;
    }
};

// The protocols of one text, found by the key they name.
class TDocumentProtocols {
public:
    // Every protocol of the reader's whole text (its Arquivo, whatever the
    // scope was; the scope is left the whole text).
    static TDocumentProtocols Read(TGroupReader& r, const ProtocolTags& tags);
    // Every protocol of a file's shared canonical text
    // (framework/documents/DocumentPieces.h), read through the index of its tags that
    // the readers of its documents share: made once for all of them.
    static TDocumentProtocols Read(const TLeitor::SharedText& text, const ProtocolTags& tags);

    // The protocol of the document whose Id is `id`, its kind's prefix
    // ("NFe" for a protNFe, "CTe" for a protCTe, in exactly those letters)
    // and the 44 characters of its key: the first in text order that names
    // exactly that key; null when none does or the Id is not so written
    // (an Id holding its key among other characters, or a document of the
    // other kind, is no protocol's).
    const TProtocolValues* Of(std::string_view id) const;

private:
    std::string_view idPrefix_;           // the tags' idPrefix
    std::vector<TProtocolValues> byKey_;  // sorted by key, in text order within one key
};

// The protocol of the document whose Id is `id` into its record: from
// `fileProtocols` (those of the file whose part the reader reads) when given,
// else from the reader's own whole text. True when the document has one; the
// record is left as it is otherwise.
template <class Record>
bool ReadDocumentProtocol(TGroupReader& r, std::string_view id, const TDocumentProtocols* fileProtocols,
                          const ProtocolTags& tags, Record& record, std::string Record::*keyField) {
    const TDocumentProtocols own = fileProtocols ? TDocumentProtocols() : TDocumentProtocols::Read(r, tags);
    const TProtocolValues* protocol = (fileProtocols ? *fileProtocols : own).Of(id);
    if (!protocol) return false;
    protocol->AssignTo(record, keyField);
    return true;
}

}  // namespace framework
