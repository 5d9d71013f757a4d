/*
 * Reads every protocol of a text into values sorted by the key they name, and finds a document's
 * protocol by its Id. Read scopes the group reader to its whole text, cuts each protocol in turn
 * and stable-sorts the values by key. The text overload first sets a reader over the shared
 * canonical text, then reads through that reader. Of checks the Id's form, then binary-searches
 * the sorted keys.
 */
#include "framework/documents/DocumentProtocols.h"

#include <algorithm>

#include "framework/codes/DFeUtil.h"
#include "framework/xml/GroupReader.h"

namespace framework {

TDocumentProtocols TDocumentProtocols::Read(TGroupReader& r, const ProtocolTags& tags) {
    TDocumentProtocols found;
    found.idPrefix_ = tags.idPrefix;
    r.ScopeToWholeText();
    // The loop takes the n-th protocol, counting from 1, and ends at the first n with none left.
    for (int n = 1; r.Cut(1, tags.protocol, {}, n); ++n) {
        TProtocolValues& p = found.byKey_.emplace_back();
        p.keyText = r.Text(tags.key);
        p.key = AccessKeyOfId(p.keyText);
        p.tpAmb = DecodeTipoAmbiente(r.Text("tpAmb"));
        p.verAplic = r.Text("verAplic");
        p.dhRecbto = r.DateTime("dhRecbto");
        p.nProt = r.Text("nProt");
        p.digVal = r.Text("digVal");
        // A code of the answers' table, read leniently.
        p.cStat = r.DigitsNumber("cStat");
        p.xMotivo = r.Text("xMotivo");
    }
    // A stable sort keeps text order among equal keys, so Of's first match is the first in the
    // text.
    std::stable_sort(found.byKey_.begin(), found.byKey_.end(),
                     [](const TProtocolValues& a, const TProtocolValues& b) { return a.key < b.key; });
    return found;
}

TDocumentProtocols TDocumentProtocols::Read(const TLeitor::SharedText& text, const ProtocolTags& tags) {
    TLeitor leitor;
    leitor.SetDocumentPart(text, 0, text->bytes.size());
    TGroupReader r(leitor);
    return Read(r, tags);
}

const TProtocolValues* TDocumentProtocols::Of(std::string_view id) const {
    // Only an Id that is the kind's prefix and the very key a protocol
    // names, as the writers keep it, is that protocol's document.
    if (idPrefix_.empty() || id.size() != idPrefix_.size() + 44 || !id.starts_with(idPrefix_)) return nullptr;
    const std::string key = AccessKeyOfId(id.substr(idPrefix_.size()));
    // An Id whose tail AccessKeyOfId would change is not written as a bare key, so it gets no
    // protocol.
    if (key != id.substr(idPrefix_.size())) return nullptr;
    const auto at = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                                     [](const TProtocolValues& p, const std::string& k) { return p.key < k; });
    // Keys equal after AccessKeyOfId may differ as written; only a keyText equal to the Id's own
    // key matches.
    for (auto p = at; p != byKey_.end() && p->key == key; ++p)
        if (p->keyText == key) return &*p;
    return nullptr;
}

}  // namespace framework
