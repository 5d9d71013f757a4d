#pragma once
// The elements the pane's page draws, read back from its text (what copying
// all of the page gives, app::TPageText): each line that begins with "<"
// and a name is an element's start tag, since a text's "<" is always
// escaped and a CDATA section, a comment, an instruction or a document type
// declaration begins with "<!" or "<?". Used by the page's fuzz target and
// its tests to hold the page's tree against a parser's.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vxfuzz {

// The local names (a prefix left out) of the elements the page's text
// draws, in its order.
inline std::vector<std::string> PageElementNames(std::string_view text) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        if (line.size() > 1 && line[0] == '<' && line[1] != '!' && line[1] != '?' && line[1] != '/') {
            std::string_view name = line.substr(1, line.find_first_of(" \t/>", 1) - 1);
            if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
            names.emplace_back(name);
        }
        at = end + 1;
    }
    return names;
}

}  // namespace vxfuzz
