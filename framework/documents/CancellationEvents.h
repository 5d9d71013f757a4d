#pragma once
// The registered cancellations a file holds beside its documents: the
// authority's answers to a cancellation event (tpEvento 110111) whose status
// says the event was registered. A document of the file whose key such an
// answer names prints as cancelled; the answer itself is no document.
#include <string>
#include <string_view>
#include <vector>

#include "framework/codes/DFeUtil.h"
#include "framework/codes/ProtocolStatus.h"
#include "framework/xml/Leitor.h"
#include "rtl/DateTime.h"

namespace framework {

struct TRegisteredCancellation {
    std::string key;  // as AccessKeyOfId gives it
    int cStat = 0;
    std::string nProt;
    rtl::TDateTime dhRegEvento = 0;
};

// Every answer `answerTag` (retEvento, retEventoCTe) of a file's canonical
// text (framework/documents/DocumentPieces.h, shared with its documents' readers), in
// text order, whose key `keyTag` is a key and whose cStat says that the
// event of a `document` was registered (IsRegisteredEventStatus). Read from
// the file's markup only: an answer written inside a value, a CDATA section,
// a comment or a processing instruction is not an answer. Nor is one inside
// a document `documentTag` (NFe, CTe: in its additional data, its
// signature): an answer counts only outside the
// documents, where the events' own files put it (a procEventoNFe, or beside
// the protocol in the document's wrapper).
std::vector<TRegisteredCancellation> FindRegisteredCancellations(const TLeitor::SharedText& text,
                                                                 std::string_view answerTag,
                                                                 std::string_view keyTag,
                                                                 std::string_view documentTag,
                                                                 TEventDocument document);

// Calls mark(document, cancellation) for each document of `documents` from
// index `first` on whose Id (idOf(document)) holds a cancellation's key.
template <class Collection, class IdOf, class Mark>
void MarkRegisteredCancellations(const std::vector<TRegisteredCancellation>& cancellations, Collection& documents,
                                 int first, IdOf idOf, Mark mark) {
    for (const TRegisteredCancellation& cancellation : cancellations)
        for (int i = first; i < documents.Count(); ++i) {
            auto& document = documents.ItemAt(i).Document();
            if (AccessKeyOfId(idOf(document)) == cancellation.key) mark(document, cancellation);
        }
}

}  // namespace framework
