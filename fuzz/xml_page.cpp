// The pane's page of any bytes: every "<" of the input reaches the page
// escaped (the page's only markup is its own), and, in the fuzz build, the
// time to build it grows with the size of the input, not faster.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/XmlPage.h"
#include "fuzz/FuzzSupport.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view xml = vxfuzz::Bytes(data, size);
    const app::TXmlPage page = app::BuildXmlPage(xml);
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
    if (size == 0) return 0;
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
