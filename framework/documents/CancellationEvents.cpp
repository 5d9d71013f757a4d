#include "framework/documents/CancellationEvents.h"

#include <algorithm>

#include "framework/AsciiSearch.h"
#include "framework/xml/GroupReader.h"
#include "framework/xml/Leitor.h"

namespace framework {

std::vector<TRegisteredCancellation> FindRegisteredCancellations(const TLeitor::SharedText& text,
                                                                 std::string_view answerTag,
                                                                 std::string_view keyTag,
                                                                 std::initializer_list<int> registered) {
    std::vector<TRegisteredCancellation> found;
    // Once the text is indexed (its documents read), the cut below is a
    // look-up; before, one search tells whether there is anything to index.
    const std::string open = std::string("<") + std::string(answerTag);
    if (!text->index && FindExact(text->bytes, open, 0, text->bytes.size()) == std::string::npos) return found;
    TLeitor leitor;
    leitor.SetDocumentPart(text, 0, text->bytes.size());
    TGroupReader r(leitor);
    for (int n = 1; r.Cut(1, answerTag, {}, n); ++n) {
        const int cStat = r.Integer("cStat");
        if (r.Text("tpEvento") != "110111" || std::find(registered.begin(), registered.end(), cStat) == registered.end())
            continue;
        std::string key = AccessKeyOfId(r.Text(keyTag));
        if (key.empty()) continue;
        found.push_back({std::move(key), cStat, r.Text("nProt"), r.DateTime("dhRegEvento")});
    }
    return found;
}

}  // namespace framework
