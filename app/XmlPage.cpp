#include "app/XmlPage.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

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


bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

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
        edgeFrom_ = text.size();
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

// Builds the page in one pass over the text; every position only moves on.
// Each search counts the characters it examines (TXmlPage::examined).
class TPageWriter {
public:
    // The refusal, when given, is the problem named.
    TPageWriter(std::string_view xml, std::string_view refusal)
        : x_(xml), copied_(xml.size()), problem_(refusal) {
        html_.reserve(kPageHead.size() + xml.size() * 2 + 256 + kPageTail.size());
        html_ += kPageHead;
    }

    TXmlPage Build() {
        size_t i = 0;
        while (i < x_.size()) {
            const size_t lt = Find('<', i);
            Text(x_.substr(i, (lt == npos ? x_.size() : lt) - i), i);
            if (lt == npos) break;
            i = Markup(lt);
        }
        if (!open_.empty()) {
            Problem(LineOf(open_.back().at), "<" + std::string(open_.back().name) + "> não foi fechado");
            while (!open_.empty()) CloseGroup();
        }
        // A text with no element (a declaration alone counts as nothing).
        if (!sawElement_ && problem_.empty())
            problem_ = sawText_ ? "O arquivo não contém XML." : "Arquivo vazio: não há XML para mostrar.";
        if (sawElement_ && strayLine_ != 0) Problem(strayLine_, "texto fora do elemento raiz");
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

private:
    struct OpenElement {
        std::string_view name;
        size_t at;  // in the text
    };

    // The counted searches: from `from`, up to and including what they find.
    size_t Find(char c, size_t from) {
        const size_t at = x_.find(c, from);
        Examined(from, at, 1);
        return at;
    }
    size_t Find(std::string_view what, size_t from) {
        const size_t at = x_.find(what, from);
        Examined(from, at, what.size());
        return at;
    }
    void Examined(size_t from, size_t at, size_t found) {
        if (from < x_.size()) examined_ += (at == npos ? x_.size() : at + found) - from;
    }
    // A counted search within a part of the text (a tag's attributes).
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
    void Escaped(std::string_view s) { Escape(html_, copied_, s); }
    // Page text that needs no escaping, written as it stands.
    void Plain(std::string_view html, std::string_view shown) {
        html_ += html;
        copied_.Run(shown);
    }

    // The line of a position; positions asked for never go back.
    int LineAt(size_t pos) {
        line_ += static_cast<int>(std::count(x_.begin() + static_cast<std::ptrdiff_t>(lineCounted_),
                                             x_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
        lineCounted_ = pos;
        return line_;
    }

    // The line of any position, counted afresh: for the group left open
    // at the end, rather than counting the lines up to every group as it
    // opens.
    int LineOf(size_t pos) const {
        return 1 + static_cast<int>(std::count(x_.begin(), x_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    }

    // Only the first problem is named: later ones often follow from it.
    void Problem(int line, const std::string& what) {
        if (problem_.empty())
            problem_ = "XML malformado na linha " + std::to_string(line) + ": " + what + ".";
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

    void Text(std::string_view text, size_t at) {
        if (IsAllBlank(text)) return;
        sawText_ = true;
        if (open_.empty()) {
            size_t first = 0;
            while (framework::IsXmlBlank(text[first])) ++first;
            const int line = LineAt(at + first);
            if (sawElement_)
                Problem(line, "texto fora do elemento raiz");
            else if (strayLine_ == 0)
                strayLine_ = line;  // a problem only if an element follows
        }
        Line("s", Trimmed(text));
    }

    // The markup that starts at x_[lt] == '<'; returns the position after it.
    size_t Markup(size_t lt) {
        const std::string_view rest = x_.substr(lt);
        if (rest.starts_with("<?")) {
            const size_t end = framework::ProcessingInstructionEnd(x_, lt, &examined_);
            return Delimited(lt, end == npos ? x_.size() : end, end != npos, "instrução sem \"?>\"");
        }
        if (rest.starts_with("<!--")) return Section(lt, "-->", "comentário sem \"-->\"");
        if (rest.starts_with("<![CDATA[")) return Section(lt, "]]>", "seção CDATA sem \"]]>\"");
        if (rest.starts_with("<!")) return Section(lt, ">", "declaração sem \">\"");
        if (rest.starts_with("</")) return EndTag(lt);
        if (rest.size() > 1 && IsNameStart(rest[1])) return StartTag(lt);
        Problem(LineAt(lt), "\"<\" fora de uma marca");
        Line("s", "<");
        return lt + 1;
    }

    size_t Section(size_t lt, std::string_view close, const char* missing) {
        const size_t found = Find(close, lt + 2);
        const size_t end = found == npos ? x_.size() : found + close.size();
        return Delimited(lt, end, found != npos, missing);
    }

    size_t Delimited(size_t lt, size_t end, bool closed, const char* missing) {
        if (!closed) Problem(LineAt(lt), missing);
        Line("em", x_.substr(lt, end - lt));
        return end;
    }

    // The position of the ">" that ends the tag opening at lt (quoted
    // values may hold ">"); npos when the text ends first.
    size_t TagEnd(size_t lt) {
        char quote = 0;
        size_t k = lt + 1;
        for (; k < x_.size(); ++k) {
            const char c = x_[k];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>' || c == '<') {
                break;
            }
        }
        const size_t end = k < x_.size() && x_[k] == '>' ? k : npos;
        Examined(lt + 1, k < x_.size() ? k : npos, 1);
        return end;
    }

    // "<name", the attributes coloured, then "/>" or ">"; the tag itself
    // takes the colour of its line.
    void WriteStartTag(std::string_view name, std::string_view attributes, bool empty) {
        Plain("&lt;", "<");
        Escaped(name);
        size_t k = 0;
        while (k < attributes.size()) {
            while (k < attributes.size() && framework::IsXmlBlank(attributes[k])) ++k;
            if (k >= attributes.size()) break;
            const size_t eq = FindIn(attributes, '=', k);
            size_t q = eq == npos ? npos : eq + 1;
            while (q != npos && q < attributes.size() && framework::IsXmlBlank(attributes[q])) ++q;
            const size_t close = q == npos || q >= attributes.size() ||
                                         (attributes[q] != '"' && attributes[q] != '\'')
                                     ? npos
                                     : FindIn(attributes, attributes[q], q + 1);
            if (close == npos) {  // not an attribute: shown as it stands
                Plain(" ", " ");
                Escaped(attributes.substr(k));
                break;
            }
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

    void WriteEndTag(std::string_view name) {
        Plain("&lt;/", "</");
        Escaped(name);
        Plain("&gt;", ">");
    }

    size_t StartTag(size_t lt) {
        const size_t gt = TagEnd(lt);
        if (gt == npos) {
            Problem(LineAt(lt), "marca sem \">\"");
            const size_t next = Find('<', lt + 1);
            const size_t end = next == npos ? x_.size() : next;
            Line("s", x_.substr(lt, end - lt));
            return end;
        }
        std::string_view inside = x_.substr(lt + 1, gt - lt - 1);
        const bool empty = !inside.empty() && inside.back() == '/';
        if (empty) inside.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < inside.size() && !framework::IsXmlBlank(inside[nameEnd])) ++nameEnd;
        const std::string_view name = inside.substr(0, nameEnd);
        const std::string_view attributes = inside.substr(nameEnd);
        sawElement_ = true;
        NewLine();
        if (empty) {
            WriteStartTag(name, attributes, true);
            return gt + 1;
        }
        // An element that holds only text stays on one line.
        const size_t next = Find('<', gt + 1);
        if (const size_t after = ClosingTagEnd(next, name); after != npos) {
            WriteStartTag(name, attributes, false);
            html_ += "<s>";
            Escaped(x_.substr(gt + 1, next - gt - 1));
            html_ += "</s>";
            WriteEndTag(name);
            return after;
        }
        open_.push_back({name, lt});
        html_ += "<input type=\"checkbox\" class=\"f\" tabindex=\"-1\"><b>";
        copied_.Marker();
        WriteStartTag(name, attributes, false);
        html_ += "</b><div class=\"k\">";
        copied_.BlockBegins();
        lineOpen_ = false;
        return gt + 1;
    }

    // When x_ holds "</name>" (blanks allowed before ">") at `at`: the
    // position after it; npos otherwise.
    size_t ClosingTagEnd(size_t at, std::string_view name) {
        if (at == npos || x_.compare(at, 2, "</") != 0 || x_.compare(at + 2, name.size(), name) != 0)
            return npos;
        size_t k = at + 2 + name.size();
        while (k < x_.size() && framework::IsXmlBlank(x_[k])) ++k;
        Examined(at, k < x_.size() ? k : npos, 1);
        return k < x_.size() && x_[k] == '>' ? k + 1 : npos;
    }

    void CloseGroup() {
        html_ += "</div><b>";
        copied_.BlockEnds();
        WriteEndTag(open_.back().name);
        html_ += "</b>";
        copied_.EndTagEnds();
        lineOpen_ = true;
        open_.pop_back();
    }

    size_t EndTag(size_t lt) {
        const size_t gt = Find('>', lt + 2);
        const size_t end = gt == npos ? x_.size() : gt + 1;
        const std::string_view name = Trimmed(x_.substr(lt + 2, (gt == npos ? x_.size() : gt) - lt - 2));
        if (gt == npos) Problem(LineAt(lt), "marca de fechamento sem \">\"");
        if (open_.empty()) {
            Problem(LineAt(lt), "</" + std::string(name) + "> sem marca de abertura");
            Line("s", x_.substr(lt, end - lt));
            return end;
        }
        if (open_.back().name != name)
            Problem(LineAt(lt), "esperava </" + std::string(open_.back().name) + ">, encontrou </" +
                                    std::string(name) + ">");
        CloseGroup();
        return end;
    }

    std::string_view x_;
    std::string html_;  // the page, the problem's paragraph inserted at the end
    TCopiedText copied_;
    std::string problem_;
    std::vector<OpenElement> open_;
    bool sawElement_ = false;
    bool sawText_ = false;
    bool lineOpen_ = false;  // a line stands unended in the current block
    int strayLine_ = 0;      // the first line of text before any element
    int line_ = 1;
    size_t lineCounted_ = 0;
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
