#pragma once
// The texts on which a round trip cannot be a fixed point, because the
// readers decode a value's entity chains: shared by the fuzz targets and the
// round-trip tests.
#include <cctype>
#include <string_view>

namespace vxfuzz {

// Whether a written text holds an entity's text inside a value: "&amp;"
// followed by a name or a number and ";".
inline bool HoldsEntityText(std::string_view written) {
    constexpr std::string_view amp = "&amp;";
    for (std::size_t at = written.find(amp); at != std::string_view::npos; at = written.find(amp, at + 1)) {
        std::size_t k = at + amp.size();
        if (k < written.size() && written[k] == '#') ++k;
        const std::size_t name = k;
        while (k < written.size() && std::isalnum(static_cast<unsigned char>(written[k]))) ++k;
        if (k > name && k < written.size() && written[k] == ';') return true;
    }
    return false;
}

// Whether a written text holds the text of a hexadecimal character
// reference inside a value ("&#x", written "&amp;#x").
inline bool HoldsHexReferenceText(std::string_view written) { return written.find("&amp;#x") != std::string_view::npos; }

}  // namespace vxfuzz
