#include "framework/documents/CancellationEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/AsciiSearch.h"
#include "framework/xml/GroupReader.h"
#include "framework/xml/Leitor.h"

namespace framework {

namespace {

// Where the elements `tag` of the reader's whole text stand, as offsets in
// it: disjoint stretches in text order (one element inside another counts
// as the outer one).
std::vector<std::pair<std::size_t, std::size_t>> StretchesOf(TGroupReader& r, const TLeitor& leitor,
                                                             std::string_view tag) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const char* text = leitor.ArquivoView().data();
    for (int n = 1; r.Cut(1, tag, {}, n); ++n) {
        const std::size_t begin = static_cast<std::size_t>(leitor.Grupo().data() - text);
        found.emplace_back(begin, begin + leitor.Grupo().size());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (const auto& stretch : found) {
        if (!merged.empty() && stretch.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, stretch.second);
        else
            merged.push_back(stretch);
    }
    return merged;
}

bool IsInside(const std::vector<std::pair<std::size_t, std::size_t>>& stretches, std::size_t at) {
    const auto after = std::upper_bound(stretches.begin(), stretches.end(), at,
                                        [](std::size_t a, const auto& s) { return a < s.first; });
    return after != stretches.begin() && at < std::prev(after)->second;
}

}  // namespace

std::vector<TRegisteredCancellation> FindRegisteredCancellations(const TLeitor::SharedText& text,
                                                                 std::string_view answerTag,
                                                                 std::string_view keyTag,
                                                                 std::string_view documentTag,
                                                                 TEventDocument document) {
    std::vector<TRegisteredCancellation> found;
    // Once the text is indexed (its documents read), the cut below is a
    // look-up; before, one search tells whether there is anything to index.
    const std::string open = std::string("<") + std::string(answerTag);
    if (!text->index && FindExact(text->bytes, open, 0, text->bytes.size()) == std::string::npos) return found;
    TLeitor leitor;
    leitor.SetDocumentPart(text, 0, text->bytes.size());
    TGroupReader r(leitor);
    const auto documents = StretchesOf(r, leitor, documentTag);
    for (int n = 1; r.Cut(1, answerTag, {}, n); ++n) {
        if (IsInside(documents, static_cast<std::size_t>(leitor.Grupo().data() - leitor.ArquivoView().data())))
            continue;
        const int cStat = r.DigitsNumber("cStat");  // a code, read leniently
        if (r.Text("tpEvento") != "110111" || !IsRegisteredEventStatus(cStat, document))
            continue;
        std::string key = AccessKeyOfId(r.Text(keyTag));
        if (key.empty()) continue;
        found.push_back({std::move(key), cStat, r.Text("nProt"), r.DateTime("dhRegEvento")});
    }
    return found;
}

}  // namespace framework
