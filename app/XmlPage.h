#pragma once
// The page that the browser pane shows for an XML file: the file's markup
// as an HTML page of our own, made in one linear pass. Tags, attributes and
// text are escaped and coloured, one line of preformatted text per line of
// the tree; every element that holds other elements folds under a marker of
// its own, without any script; an element holding only text stays on one
// line. Large files (a 9 MB NF-e) thus show in seconds instead of the
// browser's own XML viewer's minutes, and the page answers select all, copy
// and Tab without stalling (see XmlPage.cpp on what makes a page slow).
#include <cstddef>
#include <string>
#include <string_view>

namespace app {

struct TXmlPage {
    std::string html;     // UTF-8
    std::string problem;  // Windows-1252; empty when the markup is well formed
    // The characters of the text its searches examined: a few per character
    // of the text, whatever its shape, as the page is built in linear time.
    std::size_t examined = 0;
};

// `xml` is UTF-8 text. A text that is empty or not well formed still gives a
// page (showing what could be read) and names the problem, which the page
// also shows above the tree.
TXmlPage BuildXmlPage(std::string_view xml);

}  // namespace app
