/*
 * Scans the corpus's data/webservices folder for files named "<kind>-<layout>-mod<model>.xml" and
 * cuts each UF block apart with plain text searches. Every non-empty element of a block's
 * homologacao and producao groups becomes one PublishedAddress. Between moves a shared cursor
 * forward, so repeated calls walk successive blocks. ExpectedBookAddresses builds on
 * PublishedAddresses: it renames each service and drops repeats.
 */
#include "tests/support/ServiceAddressLists.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace vxtest {
namespace {

// The text between <tag> and </tag>, from `from`; npos-free: empty when absent.
std::string Between(const std::string& text, const std::string& tag, size_t& from) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t start = text.find(open, from);
    if (start == std::string::npos) {
        from = std::string::npos;
        return {};
    }
    const size_t end = text.find(close, start);
    // When the closing tag is missing, from becomes npos so the caller stops. The substr count,
    // computed from npos, then runs to the end of the text.
    from = end == std::string::npos ? std::string::npos : end + close.size();
    return text.substr(start + open.size(), end - start - open.size());
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    // An all-whitespace or empty string gives npos here and yields "". Otherwise both ends are
    // cut, so "  x\n" gives "x".
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

std::vector<PublishedAddress> PublishedAddresses(const std::string& kind) {
    std::vector<PublishedAddress> result;
    const std::string shared = SharedDir();
    if (shared.empty()) return result;
    // models.at below throws std::out_of_range for a two-digit code that matches the file pattern
    // but is missing here.
    const std::map<std::string, std::string> models = {
        {"55", "NFe"}, {"65", "NFCe"}, {"57", "CTe"}, {"67", "CTeOS"}};
    // Any sigla not listed, such as a state abbreviation, is kept as written.
    const std::map<std::string, std::string> authorities = {
        {"SVCAN", "SVC-AN"}, {"SVCRS", "SVC-RS"}, {"SVSP", "SVC-SP"}};
    // For "cte-4.00-mod57.xml", name[1] is "4.00" (layout 4.0) and name[2] is "57" (model "CTe").
    const std::regex listName(kind + R"(-(\d+\.\d\d)-mod(\d\d)\.xml)");
    // Only matches an element whose content is text alone and whose closing tag has the same name:
    // group 1 is the service, group 2 the address.
    const std::regex element(R"(<(\w+)\b[^>]*>([^<]*)</\1>)");

    std::vector<std::filesystem::path> lists;
    for (const auto& entry : std::filesystem::directory_iterator(shared + "data/webservices"))
        lists.push_back(entry.path());
    // Sorting makes the file order independent of the directory's iteration order.
    std::sort(lists.begin(), lists.end());
    for (const std::filesystem::path& path : lists) {
        std::smatch name;
        const std::string file = path.filename().string();
        if (!std::regex_match(file, name, listName)) continue;
        const std::string text = rtl::ReadFileBytes(path.string());
        for (size_t at = 0; at != std::string::npos;) {
            const std::string uf = Between(text, "UF", at);
            // Stops when no further UF block opens; a block whose closing tag is missing is
            // dropped as well.
            if (at == std::string::npos) break;
            size_t inner = 0;
            std::string authority = Trim(Between(uf, "sigla", inner));
            if (auto it = authorities.find(authority); it != authorities.end()) authority = it->second;
            for (const bool production : {false, true}) {
                size_t envAt = 0;
                // Only the first group of each environment is read; a missing group yields no
                // entries.
                const std::string group = Between(uf, production ? "producao" : "homologacao", envAt);
                for (std::sregex_iterator m(group.begin(), group.end(), element), end; m != end; ++m) {
                    const std::string address = Trim((*m)[2]);
                    if (address.empty()) continue;
                    result.push_back({file, models.at(name[2]), std::stod(name[1]), authority, production,
                                      (*m)[1], address});
                }
            }
        }
    }
    // Orders numerically by layout, so 3.1 comes before 4.0, while the stable sort keeps file and
    // document order within a layout.
    std::stable_sort(result.begin(), result.end(),
                     [](const PublishedAddress& a, const PublishedAddress& b) { return a.layout < b.layout; });
    return result;
}

std::vector<PublishedAddress> ExpectedBookAddresses(
    const std::string& kind, const std::function<std::string(const std::string&)>& bookName) {
    std::vector<PublishedAddress> result;
    std::set<std::string> seen;
    for (PublishedAddress a : PublishedAddresses(kind)) {
        a.service = bookName(a.service);
        // The key is, for example, "CTe_SVC-AN_P <service> 4.000000"; only the first entry per key
        // is kept, including services renamed to the same book name.
        if (seen.insert(a.Section() + " " + a.service + " " + std::to_string(a.layout)).second)
            result.push_back(std::move(a));
    }
    return result;
}

}  // namespace vxtest
