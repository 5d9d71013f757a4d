#pragma once
// The page that the browser pane shows for an XML file: the file's markup
// as an HTML page of our own, drawn from the events of the parser the
// readers use (framework/xml/XmlEvents.h), in the one pass of its parse: the
// tree drawn is the tree they read, and tags, attributes, text, comments,
// instructions and the document type declaration show as the file writes
// them, escaped and coloured, one line of preformatted text per line of the
// tree; every element that holds other elements folds under a marker of its
// own, without any script; an element holding only text stays on one line.
// Large files (a 9 MB NF-e) thus show in seconds instead of the browser's
// own XML viewer's minutes (see XmlPage.cpp on what makes a page slow). The
// page comes with its text, which the window copies when all of it is
// selected.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The page's text as the browser copies all of it: the tree's lines, without
// the fold markers, less the lines that ticked markers hide. The window's
// select all copies it from here rather than have the browser select every
// element of a large page (seconds of work for its process).
struct TPageText {
    // What the k-th fold marker of the page hides of `text` when ticked: its
    // group's children and end tag.
    struct TFold {
        std::size_t begin = 0, end = 0;
    };
    std::string text;          // UTF-8, every group unfolded
    std::vector<TFold> folds;  // one per fold marker, in the page's order

    // The text as shown while the markers `ticked` (their numbers, ascending)
    // are ticked.
    std::string Shown(const std::vector<int>& ticked) const;
};

// Scripts that the window runs on the page, in a world of their own (the
// page itself runs none). The page's first element is a mark, hidden, that
// shows the whole page as selected: one element's visibility, which the
// browser paints at once however large the page, where a selection of every
// element takes it seconds.
// Clears the browser's own selection and shows the mark, down to the end of
// a page shorter than the pane.
inline constexpr const char* kShowAllSelected =
    "(() => { getSelection().removeAllRanges(); const tudo = document.getElementById('tudo');"
    " const end = document.body.offsetTop + document.body.offsetHeight + 6;"
    " tudo.style.height = end < innerHeight ? end + 'px' : ''; tudo.className = 'on'; })()";
inline constexpr const char* kHideAllSelected = "document.getElementById('tudo').className = ''";
// Whether the page holds a selection of text.
inline constexpr const char* kHasOwnSelection = "!getSelection().isCollapsed";
// The numbers of the ticked fold markers, ascending.
inline constexpr const char* kTickedMarkers =
    "(() => { const f = document.getElementsByClassName('f'), ticked = [];"
    " for (let k = 0; k < f.length; ++k) if (f[k].checked) ticked.push(k); return ticked; })()";

struct TXmlPage {
    std::string html;     // UTF-8
    TPageText text;       // what copying all of the page gives
    std::string problem;  // Windows-1252; empty when the parser reads the text
    // The characters of the text the builder handled (escaped, or searched
    // in a tag): a few per character of the text, whatever its shape, as
    // the page is built in linear time.
    std::size_t examined = 0;
};

// `xml` is UTF-8 text. A text the parser refuses (empty, or not well formed)
// still gives a page: what was read up to the damage, then the rest of the
// text as it stands; the problem is the readers' word on it
// (framework::EDamagedXml), which the page also shows above the tree.
// `refusal`, when given, is the problem named (the documents' reading
// refused the file, and says why).
TXmlPage BuildXmlPage(std::string_view xml, std::string_view refusal = {});

}  // namespace app
