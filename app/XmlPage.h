#pragma once
// The page that the browser pane shows for an XML file: the file's markup
// as an HTML page of our own, made in one linear pass. Tags, attributes and
// text are escaped and coloured; every element that holds other elements is
// a <details open> whose summary is its start tag, so the tree folds without
// any script; an element holding only text stays on one line. Large files
// (a 9 MB NF-e) thus show in a few seconds instead of the browser's own XML
// viewer's minutes.
#include <string>
#include <string_view>

namespace app {

struct TXmlPage {
    std::string html;     // UTF-8
    std::string problem;  // Windows-1252; empty when the markup is well formed
};

// `xml` is UTF-8 text. A text that is empty or not well formed still gives a
// page (showing what could be read) and names the problem, which the page
// also shows above the tree.
TXmlPage BuildXmlPage(std::string_view xml);

}  // namespace app
