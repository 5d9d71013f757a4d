#pragma once
// A real one-item NF-e grown to many items for the benchmarks: its one det
// element repeated, numbered 1, 2, 3 ...
#include <stdexcept>
#include <string>
#include <string_view>

namespace bench {

// `text` (the document's bytes, or its text as the reader gets it) with its
// det element repeated `items` times.
inline std::string WithItems(std::string_view text, int items) {
    constexpr std::string_view kFirst = "<det nItem=\"1\">";
    constexpr std::string_view kEnd = "</det>";
    const std::size_t start = text.find(kFirst);
    const std::size_t end = text.find(kEnd, start);
    if (start == std::string_view::npos || end == std::string_view::npos)
        throw std::runtime_error("the sample has no item");
    const std::string_view body = text.substr(start + kFirst.size(), end - start - kFirst.size());

    std::string document(text.substr(0, start));
    document.reserve(text.size() + static_cast<std::size_t>(items) * (body.size() + 32));
    for (int n = 1; n <= items; ++n) {
        document += "<det nItem=\"";
        document += std::to_string(n);
        document += "\">";
        document += body;
        document += "</det>\n";
    }
    document += text.substr(end + kEnd.size());
    return document;
}

// The text as Windows programs write it: CR LF line breaks, and a product
// description holding a character entity ("&amp;") in every item.
inline std::string WindowsStyle(std::string_view text) {
    std::string r;
    r.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n' && (r.empty() || r.back() != '\r')) r += '\r';
        r += c;
    }
    for (std::size_t at = r.find("<xProd>"); at != std::string::npos; at = r.find("<xProd>", at + 1))
        r.insert(at + 7, "P&amp;D ");
    return r;
}

}  // namespace bench
