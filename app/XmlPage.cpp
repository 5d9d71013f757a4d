#include "app/XmlPage.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/xml/ReaderParser.h"
#include "framework/xml/XmlEvents.h"
#include "framework/xml/XmlText.h"
#include "rtl/Cp1252.h"

namespace app {

namespace {

constexpr size_t npos = std::string_view::npos;

// The page is preformatted text: a line ends with a line break, so that a
// line costs no element of its own. Tags in purple, attribute names in brown,
// attribute values in blue, text in black, comments and instructions in green. A group
// (an element holding other elements) is its start tag, its children in a
// block indented under it and its end tag; the fold marker before the start
// tag is a checkbox drawn as a triangle, which hides the children and the end
// tag while it is ticked: the tree folds without any script. The marker
// hangs left of its line and is no Tab stop (a large document holds tens of
// thousands of them).
//
// Why so few elements, and no <details> or <label>: the browser's own work
// on a selection, a copy and Tab goes through every element of the page, and
// elements with a shadow tree of their own (<details>) or a label bound to a
// control cost many times a plain one; skipped rendering (content-visibility)
// made the browser's select all take minutes on a 990-item NF-e, as every
// skipped group was brought back one at a time.
//
// Select all is the window's: the browser's own marks and repaints every
// selected element (seconds on a 9 MB NF-e, and its process busy for seconds
// more). The page's first element is the mark the window shows instead: one
// fixed element over the pane (down to the end of a shorter page) that
// inverts what lies under it and lays the selection blue over that (the
// white turns blue, the text light), shown and hidden by its visibility
// alone; its filter and blend stay on while it is hidden, as changing them
// or its display makes the browser repaint the whole page. What copying all of the page gives is the page's text
// (TPageText), written beside the page as it is built (TCopiedText).
constexpr std::string_view kPageHead =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
    "body{font:13px/18px \"DejaVu Sans Mono\",\"Liberation Mono\",monospace;margin:6px 6px 6px 20px;"
    "white-space:pre;color:#881280}"
    ".k{margin-left:1.3em}b{font-weight:normal}"
    ".f{-webkit-appearance:none;appearance:none;width:0;height:0;margin:0 4px 0 -14px;padding:0;outline:0;"
    "border:5px solid transparent;border-top:7px solid #666;border-bottom:0;vertical-align:2px;cursor:pointer}"
    ".f:checked{border:5px solid transparent;border-left:7px solid #666;border-right:0;vertical-align:0}"
    ".f:checked+b+.k,.f:checked+b+.k+b{display:none}"
    "s{text-decoration:none;color:#000}i{font-style:normal;color:#994500}u{text-decoration:none;color:#1a1aa6}"
    "em{font-style:normal;color:#236e25}"
    "#tudo{visibility:hidden;position:fixed;left:0;top:0;width:100%;height:100%;pointer-events:none;"
    "background:#338fff;backdrop-filter:invert(1);mix-blend-mode:screen}#tudo.on{visibility:visible}"
    ".erro{color:#a00000;font:bold 13px sans-serif;white-space:normal;margin:0 0 6px -14px}"
    "</style></head><body><div id=\"tudo\"></div>";
constexpr std::string_view kPageTail = "</body></html>";


bool IsAllBlank(std::string_view s) { return std::all_of(s.begin(), s.end(), framework::IsXmlBlank); }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && framework::IsXmlBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && framework::IsXmlBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The page's text as the browser copies it (TPageText), written beside the
// page's body as the builder writes that: the characters its text holds (a
// no-break space as a space); a line break where a block (a group's
// children, the problem's paragraph) begins or ends, unless one stands
// there already or nothing follows, and another after the paragraph (its
// margin); no fold marker (a control, which a copy leaves out). Each
// marker's fold runs from the line break that opens its group's block to
// the end of its end tag, which follows the block, and on over the line
// break that closes the enclosing block right after: the browser ends no
// block with a line break when a hidden group ends it.
class TCopiedText {
public:
    explicit TCopiedText(size_t expected = 0) { page_.text.reserve(expected); }

    // A run of the page's text as the browser copies it (Escape writes
    // its no-break spaces as spaces).
    void Run(std::string_view run) { page_.text.append(run); }
    void Char(char c) { page_.text += c; }

    // A fold marker: its group's start tag and block follow.
    void Marker() {
        marker_ = page_.folds.size();
        page_.folds.emplace_back();
    }
    void BlockBegins() {
        page_.folds[marker_].begin = page_.text.size();
        blocks_.push_back(marker_);
        Edge(false);
    }
    // The end of a group's block: its end tag follows (EndTagEnds).
    void BlockEnds() {
        const bool afterGroup = ended_ != npos && page_.folds[ended_].end == page_.text.size();
        Edge(false);
        if (afterGroup) page_.folds[ended_].end = page_.text.size();
        endTagOf_ = blocks_.back();
        blocks_.pop_back();
    }
    void EndTagEnds() {
        page_.folds[endTagOf_].end = page_.text.size();
        ended_ = endTagOf_;
    }
    void ParagraphBegins() { Edge(false); }
    void ParagraphEnds() { Edge(true); }

    // The text, `before` it what the page shows above (the problem's
    // paragraph), less the line breaks of a last edge that nothing follows.
    TPageText Finish(TCopiedText before) {
        if (!before.page_.text.empty()) {
            const size_t shift = before.page_.text.size();
            page_.text.insert(0, before.page_.text);
            for (TPageText::TFold& fold : page_.folds) {
                fold.begin += shift;
                fold.end += shift;
            }
            if (edgeTo_ == npos) {
                edgeFrom_ = before.edgeFrom_;
                edgeTo_ = before.edgeTo_;
            } else {
                edgeFrom_ += shift;
                edgeTo_ += shift;
            }
        }
        std::string& text = page_.text;
        if (edgeTo_ == text.size()) {
            text.resize(edgeFrom_);
            for (TPageText::TFold& fold : page_.folds) {
                fold.begin = std::min(fold.begin, text.size());
                fold.end = std::min(fold.end, text.size());
            }
        }
        return std::move(page_);
    }

private:
    void Edge(bool margin) {
        std::string& text = page_.text;
        // An edge right after another (a group the text leaves open, closed
        // with no end tag) is one edge with it.
        if (edgeTo_ != text.size()) edgeFrom_ = text.size();
        if (!text.empty() && text.back() != '\n') text += '\n';
        if (margin) text += '\n';
        edgeTo_ = text.size();
    }

    TPageText page_;
    std::vector<size_t> blocks_;  // the open groups' markers
    size_t marker_ = npos;        // the last marker: its block comes next
    size_t endTagOf_ = npos;      // the marker whose end tag comes next
    size_t ended_ = npos;         // the last marker whose end tag was written
    size_t edgeFrom_ = npos, edgeTo_ = npos;  // the last line breaks of a block's edge
};

// The name the parser reports (namespace, local name and prefix joined by
// the separator) as the file writes it: prefix:local, or local.
std::string QualifiedName(std::string_view reported) {
    const size_t first = reported.find(framework::kNamespaceSeparator);
    if (first == npos) return std::string(reported);
    const std::string_view rest = reported.substr(first + 1);
    const size_t second = rest.find(framework::kNamespaceSeparator);
    if (second == npos) return std::string(rest);
    return std::string(rest.substr(second + 1)).append(":").append(rest.substr(0, second));
}

// The parser's text as XML writes it: "&", "<" and ">" escaped, and the
// double quote too within an attribute's value.
void AppendXmlEscaped(std::string& out, std::string_view text, bool quote) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (quote) {
                    out += "&quot;";
                    break;
                }
                [[fallthrough]];
            default: out += c;
        }
    }
}

// Builds the page from the events of the parser the readers use
// (framework/xml/XmlEvents.h), in the one pass of that parse: the tree drawn
// is the tree they read, and each tag, text, comment, instruction and
// document type declaration shows as the file writes it. What an entity's
// replacement text holds has no text of its own in the file: its elements
// show as the parser reports them, the reference itself standing for its
// text where it holds none. An element's start tag waits for the next event
// to tell a leaf (text alone up to its end tag: one line) from a group.
class TPageWriter : public framework::TXmlEventSink {
public:
    // The refusal, when given, is the problem named.
    TPageWriter(std::string_view xml, std::string_view refusal)
        : x_(xml), copied_(xml.size()), problem_(refusal), from_(xml.starts_with("\xEF\xBB\xBF") ? 3 : 0) {
        html_.reserve(kPageHead.size() + xml.size() * 2 + 256 + kPageTail.size());
        html_ += kPageHead;
    }

    TXmlPage Build() {
        const framework::TXmlEventsEnd end = framework::ParseXmlEvents(x_, *this);
        if (end.damage) {
            if (problem_.empty()) problem_ = end.damage->Message();
            Rest();
        }
        // The problem, known only now, above the tree.
        TCopiedText above;
        if (!problem_.empty()) {
            std::string paragraph = "<p class=\"erro\">";
            above.ParagraphBegins();
            Escape(paragraph, above, rtl::AnsiToUtf8(problem_));
            paragraph += "</p>";
            above.ParagraphEnds();
            html_.insert(kPageHead.size(), paragraph);
        }
        TXmlPage page;
        page.problem = problem_;
        page.examined = examined_;
        html_ += kPageTail;
        page.html = std::move(html_);
        page.text = copied_.Finish(std::move(above));
        return page;
    }

    void StartTag(size_t at, size_t size, const char* name, const char** attributes) override {
        std::string_view tag = x_.substr(at, size);
        std::string written;
        if (!tag.starts_with('<')) {  // of an entity's text
            written = "<" + QualifiedName(name);
            for (const char** a = attributes; *a; a += 2) {
                written.append(" ").append(QualifiedName(a[0])).append("=\"");
                AppendXmlEscaped(written, a[1], true);
                written += '"';
            }
            written += '>';
            tag = written;
        }
        const std::string_view run = TakeRun(at, size);
        OpenPendingGroup();
        TextLine(run);
        pendingWritten_ = std::move(written);
        pending_ = pendingWritten_.empty() ? tag : std::string_view(pendingWritten_);
        hasPending_ = true;
    }

    void EndTag(size_t at, size_t size, const char* name) override {
        if (size == 0) {  // <a/>: its start tag is the whole element
            NewLine();
            WriteStartTag(pending_);
            hasPending_ = false;
            return;
        }
        std::string_view tag = x_.substr(at, size);
        std::string written;
        if (!tag.starts_with('<')) {
            written = "</" + QualifiedName(name) + ">";
            tag = written;
        }
        const std::string_view run = TakeRun(at, size);
        if (hasPending_) {  // a leaf: one line
            NewLine();
            WriteStartTag(pending_);
            html_ += "<s>";
            Escaped(run);
            html_ += "</s>";
            WriteEndTag(tag);
            hasPending_ = false;
            return;
        }
        TextLine(run);
        CloseGroup(tag);
    }

    void Text(size_t at, size_t, std::string_view text) override {
        if (at == expandingAt_) {
            AppendXmlEscaped(expanded_, text, false);
        } else if (x_[at] == '&') {
            if (referenceAt_ != at) referenceText_.clear();
            referenceAt_ = at;
            AppendXmlEscaped(referenceText_, text, false);
        }
    }

    void Markup(size_t at, size_t size) override {
        const std::string_view run = TakeRun(at, size);
        OpenPendingGroup();
        TextLine(run);
        Line("em", x_.substr(at, size));
    }

private:
    // The text since the last tag drawn, up to the markup event at `at`, as
    // the file writes it; what the entity's text being expanded holds, as
    // the parser gives it. The text after the event follows from its end.
    std::string_view TakeRun(size_t at, size_t size) {
        const bool ofEntity = x_[at] == '&';
        const bool textBefore = ofEntity && referenceAt_ == at;  // the entity's text before its first tag
        referenceAt_ = npos;
        if (ofEntity && at == expandingAt_) {  // more of the same entity's text
            run_ = std::move(expanded_);
            expanded_.clear();
            return run_;
        }
        const std::string_view raw = at > from_ ? x_.substr(from_, at - from_) : std::string_view();
        from_ = at + size;
        expandingAt_ = ofEntity ? at : npos;
        if (expanded_.empty() && !textBefore) return raw;
        run_ = std::move(expanded_);
        expanded_.clear();
        run_.append(raw);
        if (textBefore) run_.append(referenceText_);
        return run_;
    }

    // The counted searches: within a part of the text (a tag's attributes).
    size_t FindIn(std::string_view part, char c, size_t from) {
        const size_t at = part.find(c, from);
        if (from < part.size()) examined_ += (at == npos ? part.size() : at + 1) - from;
        return at;
    }

    // `s` escaped, each run of blanks (line breaks included) as one space:
    // a line of the tree stays one line of the page, as the browser shows
    // text that is not preformatted. `copied` gets the characters the page
    // shows of it, where a no-break space (U+00A0, UTF-8 C2 A0) is a plain
    // space, as the browser copies it. The bytes between the few that need
    // either are skipped through a table.
    static void Escape(std::string& out, TCopiedText& copied, std::string_view s) {
        static constexpr std::array<bool, 256> kStops = [] {
            std::array<bool, 256> stops{};
            for (const unsigned char c : {'&', '<', '>', '"', ' ', '\t', '\r', '\n', '\xC2'}) stops[c] = true;
            return stops;
        }();
        const size_t n = s.size();
        size_t outFrom = 0, copiedFrom = 0;
        for (size_t k = 0;;) {
            while (k < n && !kStops[static_cast<unsigned char>(s[k])]) ++k;
            if (k == n) break;
            const char c = s[k];
            size_t next = k + 1;
            std::string_view entity = " ";
            switch (c) {
                case '&': entity = "&amp;"; break;
                case '<': entity = "&lt;"; break;
                case '>': entity = "&gt;"; break;
                case '"': entity = "&quot;"; break;
                case '\xC2':  // on the page as it stands
                    if (next < n && s[next] == '\xA0') {
                        copied.Run(s.substr(copiedFrom, k - copiedFrom));
                        copied.Char(' ');
                        copiedFrom = ++next;
                    }
                    k = next;
                    continue;
                default:  // a blank
                    while (next < n && framework::IsXmlBlank(s[next])) ++next;
                    if (c == ' ' && next == k + 1) {  // a single space stays as it is
                        k = next;
                        continue;
                    }
            }
            out.append(s.substr(outFrom, k - outFrom));
            out += entity;
            copied.Run(s.substr(copiedFrom, k - copiedFrom));
            copied.Char(entity == " " ? ' ' : c);
            outFrom = copiedFrom = k = next;
        }
        out.append(s.substr(outFrom));
        copied.Run(s.substr(copiedFrom));
    }
    // `s` escaped into the page and its text.
    void Escaped(std::string_view s) {
        examined_ += s.size();
        Escape(html_, copied_, s);
    }
    // Page text that needs no escaping, written as it stands.
    void Plain(std::string_view html, std::string_view shown) {
        html_ += html;
        copied_.Run(shown);
    }

    // A new line of the page: a line break ends the previous one, unless a
    // group's block (or the page) starts or ended just before.
    void NewLine() {
        if (lineOpen_) Plain("\n", "\n");
        lineOpen_ = true;
    }

    // A line in one colour: <s> black text, <em> green comments.
    void Line(std::string_view element, std::string_view raw) {
        NewLine();
        html_ += '<';
        html_ += element;
        html_ += '>';
        Escaped(raw);
        html_ += "</";
        html_ += element;
        html_ += '>';
    }

    // Text between tags, on a line of its own (blanks alone are none).
    void TextLine(std::string_view text) {
        if (!IsAllBlank(text)) Line("s", Trimmed(text));
    }

    // A start tag as written ("<name", its attributes, "/>" or ">"), the
    // attributes coloured; the tag itself takes the colour of its line.
    void WriteStartTag(std::string_view tag) {
        tag.remove_prefix(1);
        tag.remove_suffix(1);
        const bool empty = tag.ends_with('/');
        if (empty) tag.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && !framework::IsXmlBlank(tag[nameEnd])) ++nameEnd;
        const std::string_view attributes = tag.substr(nameEnd);
        Plain("&lt;", "<");
        Escaped(tag.substr(0, nameEnd));
        // The parser has read the tag: each attribute is a name, "=" and a
        // quoted value, blanks around them.
        size_t k = 0;
        while (k < attributes.size()) {
            while (k < attributes.size() && framework::IsXmlBlank(attributes[k])) ++k;
            const size_t eq = FindIn(attributes, '=', k);
            if (k >= attributes.size() || eq == npos) break;
            size_t q = eq + 1;
            while (q < attributes.size() && framework::IsXmlBlank(attributes[q])) ++q;
            const size_t close = q < attributes.size() ? FindIn(attributes, attributes[q], q + 1) : npos;
            if (close == npos) break;
            Plain(" <i>", " ");
            Escaped(Trimmed(attributes.substr(k, eq - k)));
            Plain("</i>=<u>", "=");
            Escaped(attributes.substr(q, close + 1 - q));
            html_ += "</u>";
            k = close + 1;
        }
        if (empty)
            Plain("/&gt;", "/>");
        else
            Plain("&gt;", ">");
    }

    void WriteEndTag(std::string_view tag) {
        Plain("&lt;/", "</");
        Escaped(Trimmed(tag.substr(2, tag.size() - 3)));
        Plain("&gt;", ">");
    }

    // The start tag waiting for the next event heads a group: its fold
    // marker, the tag, and the block of its children.
    void OpenPendingGroup() {
        if (!hasPending_) return;
        hasPending_ = false;
        NewLine();
        html_ += "<input type=\"checkbox\" class=\"f\" tabindex=\"-1\"><b>";
        copied_.Marker();
        WriteStartTag(pending_);
        html_ += "</b><div class=\"k\">";
        copied_.BlockBegins();
        lineOpen_ = false;
        ++groups_;
    }

    // The end of a group's block and its end tag (none for a group the text
    // leaves open).
    void CloseGroup(std::string_view tag) {
        html_ += "</div><b>";
        copied_.BlockEnds();
        if (!tag.empty()) WriteEndTag(tag);
        html_ += "</b>";
        copied_.EndTagEnds();
        lineOpen_ = true;
        --groups_;
    }

    // After the damage: the rest of the text as it stands, its lines kept,
    // in the innermost group open there, then the open groups closed.
    void Rest() {
        OpenPendingGroup();
        std::string_view rest = x_.substr(std::min(from_, x_.size()));
        if (!expanded_.empty()) {
            expanded_.append(rest);
            rest = expanded_;
        }
        if (!IsAllBlank(rest)) {
            NewLine();
            html_ += "<s>";
            rest = Trimmed(rest);
            for (bool first = true; !rest.empty(); first = false) {
                const size_t end = rest.find_first_of("\r\n");
                if (!first) Plain("\n", "\n");
                Escaped(rest.substr(0, end));
                if (end == npos) break;
                rest.remove_prefix(end + (rest.substr(end).starts_with("\r\n") ? 2 : 1));
            }
            html_ += "</s>";
        }
        while (groups_ > 0) CloseGroup({});
    }

    std::string_view x_;
    std::string html_;  // the page, the problem's paragraph inserted at the end
    TCopiedText copied_;
    std::string problem_;
    size_t from_ = 0;               // where the text not yet drawn begins
    size_t expandingAt_ = npos;     // the reference whose entity's tags are being drawn
    std::string expanded_;          // the text of that entity since its last tag
    size_t referenceAt_ = npos;     // the last reference that gave text
    std::string referenceText_;     // that text, as XML writes it
    std::string run_;               // the last run of text that is no stretch of the file
    std::string_view pending_;      // the start tag waiting
    std::string pendingWritten_;    // that tag, when it is no stretch of the file
    bool hasPending_ = false;
    int groups_ = 0;                // the groups open on the page
    bool lineOpen_ = false;         // a line stands unended in the current block
    size_t examined_ = 0;
};

}  // namespace

std::string TPageText::Shown(const std::vector<int>& ticked) const {
    std::string shown;
    shown.reserve(text.size());
    size_t at = 0;
    for (const int k : ticked) {
        if (k < 0 || static_cast<size_t>(k) >= folds.size()) continue;
        const TFold& fold = folds[static_cast<size_t>(k)];
        if (fold.begin < at) continue;  // inside a group folded already
        shown.append(text, at, fold.begin - at);
        at = fold.end;
    }
    shown.append(text, at);
    return shown;
}

TXmlPage BuildXmlPage(std::string_view xml, std::string_view refusal) {
    return TPageWriter(xml, refusal).Build();
}

}  // namespace app
