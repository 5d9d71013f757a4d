// The pane's page of any bytes, made as the window makes it (the bytes read
// as a file's text, written as UTF-8): every "<" of the input reaches the
// page escaped (the page's only markup is its own); the tree it draws is the
// tree an XML parser independent of ours (libxml2, fuzz/ParserView.h) reads
// from the same text, and a text that parser reads is never called damaged;
// in the fuzz build, the time to build it grows with the size of the input,
// not faster. Its mutator changes a well-formed file's spelling as the
// spellings targets' does (fuzz/StructuralMutator.h: document type subsets
// whose literals, comments and instructions hold markup among them), and
// other inputs byte by byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/XmlPage.h"
#include "framework/xml/XmlText.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PageTree.h"
#include "fuzz/StructuralMutator.h"

#if __has_include(<libxml/parser.h>)
#include "fuzz/ParserView.h"
#define VX_PAGE_PARSER_VIEW 1
#endif

#ifdef VX_FUZZ_TIMING
#include <chrono>
#endif

namespace {

// The page's own tags; whatever else stands after a "<" came from the input.
bool IsOwnTag(std::string_view html, std::size_t at) {
    static constexpr std::array<std::string_view, 18> kTags = {
        "<div id=\"tudo\">", "<p class=\"erro\">", "</p>", "<input type=\"checkbox\" class=\"f\" tabindex=\"-1\">", "<b>", "</b>",
        "<div class=\"k\">", "</div>", "<i>", "</i>", "<u>", "</u>", "<s>", "</s>", "<em>", "</em>", "</body>",
        "</html>"};
    const std::string_view rest = html.substr(at);
    return std::any_of(kTags.begin(), kTags.end(), [&](std::string_view tag) { return rest.starts_with(tag); });
}

#ifdef VX_PAGE_PARSER_VIEW
// The local names of the elements under `node`, in document order.
void ParserElementNames(const xmlNode* node, std::vector<std::string>& names) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        names.emplace_back(vxfuzz::View(child->name));
        ParserElementNames(child, names);
    }
}

// What libxml2 reads of the page's text, when it reads it: the page names no
// problem and draws the same elements, in the same order.
void CompareWithParser(const std::string& xml, const app::TXmlPage& page) {
    if (xml.size() > 0x7FFFFFFF) return;
    const vxfuzz::ParsedXml parsed = vxfuzz::ParseXml(xml);
    if (!parsed) return;
    VX_FUZZ_CHECK(page.problem.empty(), "a text the parser reads is called damaged", page.problem);
    std::vector<std::string> expected;
    ParserElementNames(reinterpret_cast<const xmlNode*>(parsed.get()), expected);
    const std::vector<std::string> drawn = vxfuzz::PageElementNames(page.text.text);
    std::size_t k = 0;
    while (k < drawn.size() && k < expected.size() && drawn[k] == expected[k]) ++k;
    VX_FUZZ_CHECK(drawn == expected, "the page draws another tree than the parser reads",
                  "element " + std::to_string(k) + ": page " + (k < drawn.size() ? drawn[k] : "(none)") +
                      ", parser " + (k < expected.size() ? expected[k] : "(none)"));
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // The window's road: the file's text, written as UTF-8 with one
    // declaration.
    const std::string text = framework::EncodeXmlAsUtf8(framework::DecodeXmlBytes(vxfuzz::Bytes(data, size)));
    const std::string_view xml = text;
    const app::TXmlPage page = app::BuildXmlPage(xml);
#ifdef VX_PAGE_PARSER_VIEW
    CompareWithParser(text, page);
#endif
    const std::string_view html = page.html;
    const std::size_t body = html.find("<body>");
    VX_FUZZ_CHECK(body != std::string_view::npos, "a page without its body", page.html);
    for (std::size_t at = html.find('<', body + 6); at != std::string_view::npos; at = html.find('<', at + 1))
        VX_FUZZ_CHECK(IsOwnTag(html, at), "markup of the input on the page", std::string(html.substr(at, 80)));
    // What each fold marker hides lies inside the page's text, in order, so
    // that the text with any markers ticked can be taken.
    std::vector<int> all;
    std::size_t from = 0;
    for (const app::TPageText::TFold& fold : page.text.folds) {
        VX_FUZZ_CHECK(from <= fold.begin && fold.begin <= fold.end && fold.end <= page.text.text.size(),
                      "a fold outside the page's text", std::to_string(fold.begin) + ".." + std::to_string(fold.end));
        from = fold.begin;
        all.push_back(static_cast<int>(all.size()));
    }
    VX_FUZZ_CHECK(page.text.Shown(all).size() <= page.text.text.size(), "folds that add text", page.html);

#ifdef VX_FUZZ_TIMING
    // The input repeated to some 32 KB: a page built in time linear in its
    // size takes a few milliseconds even under the sanitizers; a quadratic
    // one takes hundreds.
    if (xml.empty()) return 0;
    std::string large;
    while (large.size() < 32 * 1024) large.append(xml);
    const double bound = 40.0 + 3.0 * static_cast<double>(large.size()) / 1024.0;
    // The best of three, so that a busy machine is not taken for a slow page.
    double best = 1e300;
    for (int run = 0; run < 3 && best > bound; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const app::TXmlPage largePage = app::BuildXmlPage(large);
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    VX_FUZZ_CHECK(best <= bound, "the page takes more than linear time",
                  std::to_string(best) + " ms for " + std::to_string(large.size()) + " bytes");
#endif
    return 0;
}

#ifdef VX_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// A well-formed file spelt otherwise, or else (and now and then anyway) the
// bytes changed.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    if (seed % 4 != 0) {
        const std::string before(reinterpret_cast<const char*>(data), size);
        const std::size_t spelt = vxfuzz::MutateSpelling(data, size, maxSize, seed);
        if (spelt != size || std::string_view(reinterpret_cast<const char*>(data), spelt) != before) return spelt;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
#endif
