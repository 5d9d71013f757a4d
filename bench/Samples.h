#pragma once
// Real documents grown for the benchmarks: one repeated element copied many
// times.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// `text` with everything from the first `open` to the end of the last
// `close` replaced by `count` copies of the first such element; `copy`
// writes copy n (1, 2 ...) from the element's inner text.
inline std::string WithRepeatedElement(std::string_view text, std::string_view open, std::string_view close,
                                       int count,
                                       const std::function<void(std::string&, int, std::string_view)>& copy) {
    const std::size_t start = text.find(open);
    const std::size_t end = text.find(close, start);
    const std::size_t last = text.rfind(close);
    if (start == std::string_view::npos || end == std::string_view::npos)
        throw std::runtime_error("the sample has no such element");
    const std::string_view body = text.substr(start + open.size(), end - start - open.size());

    std::string document(text.substr(0, start));
    document.reserve(text.size() + static_cast<std::size_t>(count) * (body.size() + 32));
    for (int n = 1; n <= count; ++n) copy(document, n, body);
    document += text.substr(last + close.size());
    return document;
}

// An NF-e (its bytes, or its text as the reader gets it) with its item
// repeated `items` times, numbered 1, 2, 3 ...
inline std::string WithItems(std::string_view text, int items) {
    return WithRepeatedElement(text, "<det nItem=\"1\">", "</det>", items,
                               [](std::string& out, int n, std::string_view body) {
                                   out += "<det nItem=\"";
                                   out += std::to_string(n);
                                   out += "\">";
                                   out += body;
                                   out += "</det>\n";
                               });
}

// An NF-e with its items in turn (1, 2 ... last, 1, 2 ...) until there are
// `items`, renumbered 1, 2, 3 ...
inline std::string WithItemsInTurn(std::string_view text, int items) {
    std::vector<std::string_view> bodies;
    const std::string_view open = "<det nItem=\"";
    const std::string_view close = "</det>";
    for (std::size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at + 1)) {
        const std::size_t start = text.find('>', at) + 1;
        bodies.push_back(text.substr(start, text.find(close, start) - start));
    }
    return WithRepeatedElement(text, "<det nItem=\"1\">", close, items,
                               [&bodies](std::string& out, int n, std::string_view) {
                                   out += "<det nItem=\"";
                                   out += std::to_string(n);
                                   out += "\">";
                                   out += bodies[static_cast<std::size_t>(n - 1) % bodies.size()];
                                   out += "</det>\n";
                               });
}

// A CT-e with `count` originating NF-e (its first infNFe repeated).
inline std::string WithOriginatingNFe(std::string_view text, int count) {
    return WithRepeatedElement(text, "<infNFe>", "</infNFe>", count,
                               [](std::string& out, int, std::string_view body) {
                                   out += "<infNFe>";
                                   out += body;
                                   out += "</infNFe>\n        ";
                               });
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
