#include "framework/xml/Leitor.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/AsciiSearch.h"
#include "framework/Util.h"
#include "framework/xml/CanonicalXml.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "tests/support/TestSupport.h"

namespace {

using framework::TLeitor;
using framework::TXmlValueKind;
using K = framework::TXmlValueKind;

// Gives the reader `text` as a document's canonical text or as a text read
// as it stands: the tests read most things both ways.
void SetText(TLeitor& leitor, const std::string& text, bool documentText) {
    if (documentText)
        leitor.SetDocumentText(text);
    else
        leitor.SetArquivo(text);
}

// The group search written the plain way, copying the remaining text at every
// step: what TLeitor::ExtractGroup must give, whatever order it is asked in.
class PlainGroupSearch {
public:
    std::string arquivo;
    std::array<std::string, 10> levels;
    std::string grupo;

    std::string Extract(int level, std::string start, std::string end, int occurrence) {
        levels[0] = arquivo;
        start = rtl::Trim(start);
        end = rtl::Trim(end);
        if (end.empty()) end = start;
        std::string s = levels[static_cast<size_t>(level - 1)];
        grupo.clear();
        const std::string closing = "</" + end + ">", closingColon = "</" + end + ":";
        for (int i = 1; i < occurrence; ++i) {
            const size_t p = s.find(closing);
            s = p != std::string::npos ? s.substr(p + closing.size())
                                       : s.substr(std::min(end.size() + 2, s.size()));
        }
        size_t c = s.find(closing);
        if (c == std::string::npos) c = s.find(closingColon);
        s = c != std::string::npos ? s.substr(0, c + closing.size() + 1) : s.substr(0, end.size() + 3);
        size_t p = s.find("<" + start + ">");
        if (p == std::string::npos) p = s.find("<" + start + " ");
        if (p == std::string::npos) p = s.find("<" + start + ":");
        if (p == std::string::npos) return {};
        size_t c2 = s.find(closing, p);
        if (c2 == std::string::npos) c2 = s.find(closingColon, p);
        if (c2 == std::string::npos) return {};
        std::string g = rtl::TrimRight(s.substr(p, c2 + closing.size() - p));
        levels[static_cast<size_t>(level)] = g;
        grupo = g;
        return g;
    }

    // The raw text of the field, as ReadField of the digits kind gives it:
    // the first <tag> and </tag> of the group spelt exactly, else the first
    // <TAG> and </TAG> of the group in upper case; hidden by a <stop> before
    // it, found as the field was.
    std::string Field(const std::string& tag, const std::string& stopTag) const {
        const std::string exact = rtl::Trim(tag);
        const bool spelt = grupo.find("<" + exact + ">") != std::string::npos;
        const std::string g = spelt ? grupo : rtl::UpperCase(grupo);
        const std::string t = spelt ? exact : rtl::UpperCase(exact);
        const std::string stop = spelt ? rtl::Trim(stopTag) : rtl::UpperCase(rtl::Trim(stopTag));
        const size_t p = g.find("<" + t + ">");
        if (p == std::string::npos) return {};
        if (!stop.empty()) {
            const size_t s = g.find("<" + stop + ">");
            if (s != std::string::npos && s < p) return {};
        }
        const size_t c = g.find("</" + t + ">");
        const size_t v = p + t.size() + 2;
        if (c == std::string::npos || c <= v) return {};
        return rtl::Trim(grupo.substr(v, c - v));
    }
};

const std::string kNote =
    "<NFe><infNFe versao=\"3.10\" Id=\"NFe352\">"
    "<ide><cUF>35</cUF><nNF>12</nNF></ide>"
    "<det nItem=\"1\"><prod><cProd>A1</cProd><vProd>10.00</vProd></prod>"
    "<imposto><ICMS><ICMS00><orig>0</orig></ICMS00></ICMS></imposto></det>\r\n"
    "<det nItem=\"2\"><prod><cProd>B2</cProd><vProd>20.00</vProd></prod></det>\r\n"
    "<det nItem=\"3\"><prod><cProd>C3</cProd></prod></det>  \r\n"
    "<total><ICMSTot><vProd>30.00</vProd></ICMSTot></total>"
    "<transp><vol><qVol>1</qVol><lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre>"
    "</lacres></vol><vol><qVol>2</qVol></vol></transp>"
    "<cobr><dup><nDup>1</nDup></dup><dup><nDup>2</nDup></dup></cobr>"
    "</infNFe></NFe>";

// Irregular texts: nested groups of one name, "</name:" closings, missing
// closings, attributes, blanks before closings.
const std::vector<std::string> kOddTexts = {
    kNote,
    "<a><a>in</a></a><a x='1'>two</a><a:b>3</a:b>",
    "<g>1</g:end><g>2</g><g x=\"y\">3</g>tail<g>",
    "<x><y>1</y><y>2",
    "no markup at all",
    "",
    "<p><q>1</q> <q>2</q>\r\n<q>3</q></p><p><q>4</q></p>",
    // Names that begin with other names, both closing forms, an opening tag
    // with attributes before a plain one, texts longer than a search block.
    "<imposto><ICMS><ICMS00><v>1</v></ICMS00></ICMS><ICMSTot><v>2</v></ICMSTot>"
    "<ICMS x='1'>3</ICMS:a><ICMS:b>4</ICMS><ICMSx>5</ICMSx></imposto>",
    "<det a='1'><det>in</det></det><dett>x</dett></det:y><det:z>w</det:z>",
    // Many repeats of one group, and groups of one name nested three deep.
    "<r><i>1</i><i>2</i><i><v>3</v></i><i>4</i><i>5</i><i/><i>6</i><i>7</i><i>8</i></r><i>9</i>",
    "<g><g><g><v>deep</v></g><v>mid</v></g><v>top</v></g><g>2</g><g><g>3</g></g>",
    // Prefixed tags, as signatures and other namespaces write them.
    "<ds:Signature><ds:SignedInfo><ds:Reference URI=\"#1\"/></ds:SignedInfo>"
    "<ds:SignatureValue>AB</ds:SignatureValue></ds:Signature>"
    "<Signature><SignatureValue>CD</SignatureValue></Signature><nfe:v>5</nfe:v><v:x>6</v:x>",
    // Attributes, also holding markup, and blanks of other kinds after a name.
    "<p a=\"<v>\" b='</v>'><v>1</v></p><p\tx='1'><v>2</v></p><p  y=\"2\"><v >3</v ></p>"
    "<v\r\n>4</v><p x=\"a>b\">5</p>",
    // CDATA and comments that hold tags.
    "<qrCode><![CDATA[http://x/?a=1&b=<v>2</v>]]></qrCode><v>3</v><!-- <v>0</v> <g> -->"
    "<g><!--</g>-->in</g><![CDATA[<g>c</g>]]>",
    // Letter case: the groups are cut exactly, the fields found in any case.
    "<VPROD>1</vprod><vProd>2</vProd><Vprod>3</VPROD><vprod x='1'>4</vprod><G><v>5</v></G>"
    "<g><V>6</V></g>",
    // Odd names: empty, with a slash, with colons, broken markup.
    "<>e</><a/><a/>< a>1</ a><a:b:c>2</a:b:c><<a>>3<</a>>4</a<a>5</a>",
};

TEST(LeitorExtractGroup, AnyOrderOfRequestsGivesThePlainSearchResult) {
    const std::vector<std::string> tags = {
        "det", "prod", "vol", "lacres", "a", "g", "q", "p", "y", "x", "dup", "infNFe", "cobr",
        "ICMS", "ICMS00", "ICMSTot", "v", "imposto", "dett", "i", "G", "V", "vProd", "VPROD",
        "vprod", "ds:Signature", "Signature", "SignatureValue", "ds:SignatureValue", "qrCode",
        "![CDATA[", "a:b", "a b", "", " v ", "/v", "<v", "v>", "nfe", "nItem", "ICMS:b",
        "det a='1'", "cProd", "nLacre", "nDup", "r", "!--"};
    vxtest::TSeededDraw next(12345);
    // One reader for every text, twice over: its dictionary of tag names
    // and its levels carry over from text to text, as when a reader reads
    // the items of a document one after the other. The second time each
    // text is a part of one text that holds them all, read in place.
    TLeitor leitor, container;
    std::string all;
    std::vector<size_t> offsets;
    for (const std::string& text : kOddTexts) {
        offsets.push_back(all.size());
        all += text;
    }
    container.SetArquivo(all);
    PlainGroupSearch plain;
    for (size_t t = 0; t < 2 * kOddTexts.size(); ++t) {
        const size_t k = t % kOddTexts.size();
        const std::string& text = kOddTexts[k];
        if (t < kOddTexts.size())
            leitor.SetArquivo(text);
        else
            leitor.SetArquivoPart(container, offsets[k], offsets[k] + text.size());
        ASSERT_EQ(text, leitor.Arquivo());
        plain.arquivo = text;
        std::array<std::pair<std::string, int>, 4> last{};  // per level: tag and occurrence
        for (int call = 0; call < 3000; ++call) {
            const int level = 1 + static_cast<int>(next(3));
            auto& [tag, occurrence] = last[static_cast<size_t>(level)];
            if (tag.empty() || next(2) == 0) {
                // Any group, any occurrence: jumps back and forth.
                tag = tags[next(static_cast<std::uint32_t>(tags.size()))];
                occurrence = 1 + static_cast<int>(next(6));
            } else {
                ++occurrence;  // the next one, as the readers walk repeated groups
            }
            SCOPED_TRACE("text " + text + " call " + std::to_string(call) + " level " +
                         std::to_string(level) + " " + tag + " #" + std::to_string(occurrence));
            const std::string expected = plain.Extract(level, tag, "", occurrence);
            if (next(3) == 0)
                ASSERT_EQ(!expected.empty(), leitor.CutGroup(level, tag, "", occurrence));
            else
                ASSERT_EQ(expected, leitor.ExtractGroup(level, tag, "", occurrence));
            ASSERT_EQ(plain.grupo, leitor.Grupo());
            // Fields of the group, sometimes of the whole text or of a piece
            // of it assigned as the group.
            if (next(4) == 0) {
                const size_t from = next(static_cast<std::uint32_t>(text.size() + 1));
                plain.grupo = next(2) == 0 ? text : text.substr(from, next(40));
                if (plain.grupo == text && next(2) == 0)
                    leitor.SetGrupoToArquivo();
                else
                    leitor.SetGrupo(plain.grupo);
                ASSERT_EQ(plain.grupo, leitor.Grupo());
            }
            for (int f = 0; f < 3; ++f) {
                const std::string& field = tags[next(static_cast<std::uint32_t>(tags.size()))];
                const std::string stop = next(3) == 0 ? tags[next(static_cast<std::uint32_t>(tags.size()))] : "";
                ASSERT_EQ(plain.Field(field, stop), leitor.ReadField(K::vkDigits, field, stop).AsString())
                    << "field " << field << " stop " << stop << " in " << plain.grupo;
            }
        }
    }
}

// The markup searches under the reader, against a plain byte-by-byte search,
// on short random texts of bytes that differ from each other in the bit that
// separates upper- and lower-case letters, at every start and range.
TEST(AsciiSearch, FindsWhatAPlainSearchFinds) {
    const std::string alphabet = "</>: aAbB\x0F\x1C@`[{\xE9\xC9";
    vxtest::TSeededDraw next(777);
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (int round = 0; round < 3000; ++round) {
        std::string text(next(100), ' '), needle(1 + next(4), ' ');
        for (char& c : text) c = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
        for (char& c : needle) c = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
        if (round % 3 == 0 && text.size() > needle.size()) {  // make sure it occurs
            const size_t at = next(static_cast<std::uint32_t>(text.size() - needle.size()));
            for (size_t k = 0; k < needle.size(); ++k)
                text[at + k] = round % 2 ? needle[k] : lower(needle[k]);
        }
        std::string upperNeedle = needle;
        for (char& c : upperNeedle) c = upper(c);
        for (size_t from = 0; from <= text.size(); from += 1 + next(5)) {
            const size_t to = from + next(static_cast<std::uint32_t>(text.size() - from + 1));
            const size_t exact = std::string_view(text).substr(0, to).find(needle, from);
            ASSERT_EQ(exact, framework::FindExact(text, needle, from, to))
                << round << " from " << from << " to " << to;
            size_t noCase = std::string::npos;
            for (size_t p = from; p + upperNeedle.size() <= text.size() && noCase == std::string::npos; ++p) {
                size_t k = 0;
                while (k < upperNeedle.size() && upper(text[p + k]) == upperNeedle[k]) ++k;
                if (k == upperNeedle.size()) noCase = p;
            }
            ASSERT_EQ(noCase, framework::FindNoCase(text, upperNeedle, from)) << round << " from " << from;
        }
    }
}

// A start tag's needle ('<' and a letter: a signature's "<SIGNATURE") is
// sought on its first two bytes only, sixteen starts at a time: near misses
// that share its beginning or its end, in either case, before, across and
// after each sixteen-byte boundary and at the text's end, are found or
// passed over as a plain search does.
TEST(AsciiSearch, StartTagNeedlesAreFoundAsAPlainSearchFinds) {
    const std::string_view upperNeedles[] = {"<SIGNATURE", "<S", "<SI", "<A:B>", "<Z"};
    const std::string_view pieces[] = {"<signature", "<Signature", "<SIGNATURE", "<signatur", "<S", "<s", "SIGNATURE",
                                       "<<signature", "< signature", "<ds:Signature", "x<z", "<Z", "<a:b>", "<A:b",
                                       "</signature", "<sIgNaTuRe>"};
    auto upper = [](std::string text) {
        for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        return text;
    };
    for (const std::string_view needle : upperNeedles) {
        for (const std::string_view piece : pieces) {
            for (std::size_t at = 0; at < 40; ++at) {
                for (std::size_t tail = 0; tail < 20; tail += 3) {
                    const std::string text = std::string(at, '.') + std::string(piece) + std::string(tail, '>');
                    const std::string upperText = upper(text);
                    for (const std::size_t from : {std::size_t{0}, at, at + 1}) {
                        ASSERT_EQ(upperText.find(needle, from), framework::FindNoCase(text, needle, from))
                            << needle << " in " << text << " from " << from;
                        ASSERT_EQ(std::string_view(text).find(needle, from),
                                  framework::FindExact(text, needle, from, text.size()))
                            << needle << " in " << text << " from " << from;
                    }
                }
            }
        }
    }
}

TEST(LeitorExtractGroup, RepeatedGroupsAreWalkedInTurnUntilEmpty) {
    TLeitor leitor;
    leitor.SetArquivo(kNote);
    ASSERT_FALSE(leitor.ExtractGroup(1, "transp").empty());
    std::vector<std::string> seals;
    int volumes = 0;
    for (int v = 1; !leitor.ExtractGroup(2, "vol", "", v).empty(); ++v) {
        ++volumes;
        for (int l = 1; !leitor.ExtractGroup(3, "lacres", "", l).empty(); ++l)
            seals.push_back(leitor.ReadField(K::vkText, "nLacre").AsString());
    }
    EXPECT_EQ(2, volumes);
    EXPECT_EQ((std::vector<std::string>{"L1", "L2"}), seals);

    std::vector<std::string> items;
    for (int n = 1; !leitor.ExtractGroup(1, "det", "", n).empty(); ++n) {
        EXPECT_EQ("nItem=\"" + std::to_string(n) + "\"",
                  "nItem=\"" + leitor.ReadAttribute("nItem=", "det") + "\"");
        leitor.ExtractGroup(2, "prod");
        items.push_back(leitor.ReadField(K::vkText, "cProd").AsString());
    }
    EXPECT_EQ((std::vector<std::string>{"A1", "B2", "C3"}), items);
}

TEST(LeitorExtractGroup, GroupWithAttributesIsFoundAndKeepsThem) {
    TLeitor leitor;
    leitor.SetArquivo(kNote);
    const std::string group = leitor.ExtractGroup(1, "infNFe");
    EXPECT_TRUE(rtl::StartsWith(group, "<infNFe versao=\"3.10\" Id=\"NFe352\">"));
    EXPECT_TRUE(rtl::EndsWith(group, "</infNFe>"));
    EXPECT_EQ("NFe352", leitor.ReadAttribute("Id=", "infNFe"));
    EXPECT_EQ("3.10", leitor.ReadAttribute("versao=", "infNFe"));
}

TEST(LeitorExtractGroup, SecondOccurrenceOfASingleGroupIsEmpty) {
    TLeitor leitor;
    leitor.SetArquivo(kNote);
    EXPECT_FALSE(leitor.ExtractGroup(1, "ide", "", 1).empty());
    EXPECT_EQ("", leitor.ExtractGroup(1, "ide", "", 2));
    EXPECT_EQ("", leitor.Grupo());
}

TEST(LeitorExtractGroup, AGroupNotFoundKeepsTheStaleEntryOfItsLevel) {
    TLeitor leitor;
    leitor.SetArquivo("<r><a><b><c>first</c></b></a><d><e>x</e></d></r>");
    leitor.ExtractGroup(1, "r");
    leitor.ExtractGroup(2, "a");
    ASSERT_EQ("<b><c>first</c></b>", leitor.ExtractGroup(3, "b"));
    leitor.ExtractGroup(2, "d");
    EXPECT_EQ("", leitor.ExtractGroup(3, "b"));  // no b inside d
    EXPECT_EQ("", leitor.Grupo());
    // Level 4 searches the level-3 text of the earlier search.
    EXPECT_EQ("<c>first</c>", leitor.ExtractGroup(4, "c"));
}

TEST(LeitorExtractGroup, ANewTextIsSearchedFromItsStart) {
    TLeitor leitor;
    leitor.SetArquivo("<i>1</i><i>2</i><i>3</i>");
    EXPECT_EQ("<i>1</i>", leitor.ExtractGroup(1, "i", "", 1));
    EXPECT_EQ("<i>2</i>", leitor.ExtractGroup(1, "i", "", 2));
    leitor.SetArquivo("<i>a</i><i>b</i><i>c</i>");  // same length, other text
    EXPECT_EQ("<i>c</i>", leitor.ExtractGroup(1, "i", "", 3));
    EXPECT_EQ("<i>a</i>", leitor.ExtractGroup(1, "i", "", 1));
}

// A cut remembers the end tags its text holds nowhere: another text is
// searched afresh, and the parts of one text find what the text holds
// anywhere, whichever part asked first.
TEST(LeitorExtractGroup, AGroupAbsentFromOneTextIsSoughtInTheNext) {
    TLeitor leitor;
    leitor.SetDocumentText("<a><b>1</b></a>");
    EXPECT_FALSE(leitor.CutGroup(1, "x"));
    EXPECT_FALSE(leitor.CutGroup(1, "x"));
    leitor.SetDocumentText("<a><x>2</x></a>");
    ASSERT_TRUE(leitor.CutGroup(1, "x"));
    EXPECT_EQ(leitor.Grupo(), "<x>2</x>");
    leitor.SetArquivo("<x:y>3</x:y>");
    ASSERT_TRUE(leitor.CutGroup(1, "x"));
    EXPECT_EQ(leitor.Grupo(), "<x:y>3</x:");

    TLeitor text;
    text.SetDocumentText("<r><i><b>1</b></i><i><x>3</x></i></r>");
    TLeitor part;
    part.SetArquivoPart(text, 3, 18);  // <i><b>1</b></i>
    EXPECT_FALSE(part.CutGroup(1, "x"));
    EXPECT_FALSE(part.CutGroup(1, "y"));
    part.SetArquivoPart(text, 18, 33);  // <i><x>3</x></i>
    ASSERT_TRUE(part.CutGroup(1, "x"));
    EXPECT_EQ(part.Grupo(), "<x>3</x>");
    EXPECT_FALSE(part.CutGroup(1, "y"));
}

// A cut keeps where it found the next closing tag of its name (through the
// index, to the end of the text) and answers a later cut from it: the next
// occurrence, the first one inside the next parent, a parent that starts
// where the last one did and ends further on. Walked the way the readers
// walk repeated groups inside repeated groups, each cut is the plain
// search's, for names the index holds and names it does not (a colon, a
// blank).
TEST(LeitorExtractGroup, RepeatedGroupsInsideRepeatedGroupsAreThoseOfAPlainSearch) {
    struct Walk {
        std::string text, outer, outerEnd, inner;
    };
    const std::string longName(70, 'n');  // longer than a cursor keeps
    const std::vector<Walk> walks = {
        {"<d><" + longName + ">1</" + longName + "></d><d><" + longName + ">2</" + longName + "><" + longName +
             ">3</" + longName + "></d>",
         "d", "", longName},
        {"<r><d><u>1</u></d><d><u>2</u><u>3</u></d><d></d><d><x/></d><d><u>4</u></d></r>", "d", "", "u"},
        {"<d><u>1</u><u>2</u></d><u>out</u><d><u>3</u></d><d>x</d><u>tail</u>", "d", "", "u"},
        {"<d><a:b>1</a:b></d><d><a:b>2</a:b><a:b>3</a:b></d><d/><a:b>4</a:b>", "d", "", "a:b"},
        {"<d><u x='1'>1</u:y></d><d><u:z>2</u></d><d><u>3</u:q></d>", "d", "", "u"},
        // A parent cut with another end tag: it starts where the last one
        // did and runs further.
        {"<p><i>1</i></p><a:b>2</a:b><u>3</u></q><p><u>4</u></p><u>5</u></q>", "p", "q", "a:b"},
        {"<p><i>1</i></p><a:b>2</a:b><u>3</u></q><p><u>4</u></p><u>5</u></q>", "p", "q", "u"},
        {"<p><i>1</i></p><a b>2</a b><u>3</u></q>", "p", "q", "a b"},
    };
    for (const Walk& walk : walks) {
        for (const bool document : {false, true}) {
            SCOPED_TRACE(walk.text + " " + walk.outer + "/" + walk.inner);
            TLeitor leitor;
            SetText(leitor, walk.text, document);
            PlainGroupSearch plain;
            plain.arquivo = walk.text;
            // Each parent cut first with its own end tag and then, where
            // the walk names another, with that one.
            std::vector<std::string> outerEnds = {""};
            if (!walk.outerEnd.empty()) outerEnds.push_back(walk.outerEnd);
            for (int n = 1; n < 8; ++n) {
                for (const std::string& outerEnd : outerEnds) {
                    ASSERT_EQ(plain.Extract(1, walk.outer, outerEnd, n), leitor.ExtractGroup(1, walk.outer, outerEnd, n))
                        << n;
                    for (int m = 1; m < 5; ++m)
                        ASSERT_EQ(plain.Extract(2, walk.inner, "", m), leitor.ExtractGroup(2, walk.inner, "", m))
                            << n << " " << m;
                }
            }
        }
    }
}

// The end tags a text holds nowhere are remembered by name: a name held
// and one held nowhere that differ in one byte only (the first, the last,
// one in the middle of a long name) or in their size each cut what a plain
// search cuts, asked in either order, with more names than the first table
// holds.
TEST(LeitorExtractGroup, EndTagsHeldNowhereAreToldApartByEveryByte) {
    std::vector<std::string> held, names;
    for (std::size_t size = 1; size <= 40; ++size) {
        std::string name;
        for (std::size_t i = 0; i < size; ++i) name += static_cast<char>('a' + (size + i) % 26);
        held.push_back(name);
        names.push_back(name);
        for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
            std::string other = name;
            other[at] = 'Z';
            names.push_back(other);
        }
        names.push_back(name + "Z");
    }
    std::string text = "<r>";
    for (const std::string& name : held) text += "<" + name + ">v</" + name + ">";
    text += "</r>";
    PlainGroupSearch plain;
    plain.arquivo = text;
    // Those held nowhere first, then every name, in turn and backwards.
    std::vector<std::string> asked;
    for (const std::string& name : names)
        if (text.find("</" + name + ">") == std::string::npos) asked.push_back(name);
    asked.insert(asked.end(), names.begin(), names.end());
    asked.insert(asked.end(), names.rbegin(), names.rend());
    TLeitor leitor;
    leitor.SetDocumentText(text);
    for (const std::string& name : asked) {
        const std::string expected = plain.Extract(1, name, "", 1);
        EXPECT_EQ(!expected.empty(), leitor.CutGroup(1, name)) << name;
        EXPECT_EQ(expected, leitor.Grupo()) << name;
    }
}

TEST(LeitorExtractGroup, DistinctStartAndEndTags) {
    TLeitor leitor;
    leitor.SetArquivo("<det nItem='1'><x>1</x></det><det nItem='2'><x>2</x></det>");
    EXPECT_EQ("<det nItem='2'><x>2</x></det>", leitor.ExtractGroup(1, "det nItem='2'", "det", 2));
    EXPECT_EQ("", leitor.ExtractGroup(1, "det nItem='2'", "det", 1));
}

TEST(LeitorExtractGroup, LevelsOutsideOneToNineRaise) {
    TLeitor leitor;
    leitor.SetArquivo("<a>1</a>");
    EXPECT_THROW(leitor.ExtractGroup(0, "a"), rtl::EListError);
    EXPECT_THROW(leitor.ExtractGroup(10, "a"), rtl::EListError);
    EXPECT_NO_THROW(leitor.ExtractGroup(9, "a"));
}

TEST(LeitorReadField, FindsTheTagInAnyLetterCaseAndTrimsTheValue) {
    TLeitor leitor;
    for (const char* group : {"<g><vProd> 12.5\r\n</vProd></g>", "<g><VPROD>12.5</VPROD></g>",
                              "<g><vprod>12.5</vProd></g>"}) {
        leitor.SetGrupo(group);
        EXPECT_DOUBLE_EQ(12.5, leitor.ReadField(K::vkDecimal2, "vProd").AsFloat()) << group;
        EXPECT_EQ("12.5", leitor.ReadField(K::vkDigits, " VPROD ").AsString()) << group;
    }
}

// A field spelt exactly wins over one spelt otherwise, wherever each
// stands in the group; one spelt otherwise is read only where the group
// holds none spelt exactly (the first of them). Read by itself and in one
// pass with the other fields of a table, from a file's text and from a
// group as it stands.
TEST(LeitorReadField, TheFieldSpeltExactlyWinsOverOtherSpellings) {
    struct Case {
        const char* group;
        const char* value;
    } cases[] = {
        {"<g><CSTAT>100</CSTAT><cStat>110</cStat></g>", "110"},
        {"<g><cStat>110</cStat><CSTAT>100</CSTAT></g>", "110"},
        {"<g><cstat>100</cstat><CSTAT>101</CSTAT><cStat>110</cStat><cStat>120</cStat></g>", "110"},
        {"<g><h><CSTAT>100</CSTAT></h><cStat>110</cStat></g>", "110"},
        {"<g><CSTAT>100</CSTAT><cstat>101</cstat></g>", "100"},
        {"<g><CStat>100</CStat></g>", "100"},
    };
    const framework::TFieldNames names(std::vector<std::string_view>{"xNome", "cStat", "CSTAT", "nProt"});
    for (const Case& c : cases) {
        for (const bool document : {false, true}) {
            SCOPED_TRACE(std::string(c.group) + (document ? " (document)" : ""));
            TLeitor leitor;
            SetText(leitor, c.group, document);
            ASSERT_TRUE(leitor.CutGroup(1, "g"));
            EXPECT_EQ(leitor.ReadText("cStat"), c.value);
            std::string_view raws[framework::TFieldNames::kMost];
            leitor.RawValues(names, raws);
            EXPECT_EQ(raws[names.Key(1)], c.value);
            EXPECT_EQ(raws[names.Key(2)], leitor.RawValue("CSTAT").Raw());
        }
    }
}

TEST(LeitorReadField, AbsentFieldsReadAsTheEmptyValueOfTheirKind) {
    TLeitor leitor;
    // Absent, written with attributes, empty, or without a closing tag.
    for (const char* group : {"<g></g>", "<g><f a=\"1\">5</f></g>", "<g><f></f></g>", "<g><f/></g>",
                              "<g><f>5</g>", "<g></f><f>5</g>"}) {
        leitor.SetGrupo(group);
        for (int k = 0; k <= 13; ++k) {
            const auto kind = static_cast<TXmlValueKind>(k);
            const framework::TXmlValue v = leitor.ReadField(kind, "f");
            if (kind == K::vkText || kind == K::vkDigits) {
                EXPECT_EQ("", v.AsString()) << group << " kind " << k;
            } else {
                EXPECT_EQ(0.0, v.AsFloat()) << group << " kind " << k;
            }
        }
    }
}

TEST(LeitorReadField, StopTagBeforeTheFieldHidesIt) {
    TLeitor leitor;
    leitor.SetGrupo("<rem><xNome>Remetente</xNome><locColeta><xNome>Local</xNome></locColeta></rem>");
    EXPECT_EQ("Remetente", leitor.ReadField(K::vkText, "xNome", "locColeta").AsString());
    EXPECT_EQ("Remetente", leitor.ReadField(K::vkText, "xNome", "absent").AsString());
    leitor.SetGrupo("<dest><locEnt><xNome>Local</xNome></locEnt><xNome>Dest</xNome></dest>");
    EXPECT_EQ("", leitor.ReadField(K::vkText, "xNome", "locEnt").AsString());
    EXPECT_EQ("Local", leitor.ReadField(K::vkText, "xNome").AsString());
}

// The stop tag is sought as the field was found (framework::FindField): a
// field spelt exactly is hidden only by the stop tag spelt exactly, so an
// element of the same name in other letters before it hides nothing; a
// field found in other letters is hidden by the stop tag in any letters.
TEST(LeitorReadField, TheStopTagIsSoughtAsTheFieldWasFound) {
    for (const bool documentText : {false, true}) {
        TLeitor leitor;
        SetText(leitor, "<rem><LOCCOLETA>x</LOCCOLETA><CNPJ>1</CNPJ><xNome>Remetente</xNome></rem>", documentText);
        leitor.SetGrupoToArquivo();
        EXPECT_EQ("Remetente", leitor.ReadField(K::vkText, "xNome", "locColeta").AsString());
        EXPECT_EQ("1", leitor.ReadCnpjCpfField("locColeta"));
        SetText(leitor, "<REM><LOCCOLETA><XNOME>Local</XNOME></LOCCOLETA></REM>", documentText);
        leitor.SetGrupoToArquivo();
        EXPECT_EQ("", leitor.ReadField(K::vkText, "xNome", "locColeta").AsString());
        EXPECT_EQ("Local", leitor.ReadField(K::vkText, "xNome").AsString());
    }
}

struct KindCase {
    TXmlValueKind kind;
    const char* raw;
    double expected;  // the number, or the date-time
};

TEST(LeitorReadField, ConvertsEachKind) {
    const KindCase cases[] = {
        {K::vkInteger, "007", 7},
        {K::vkInteger, "-5", -5},
        {K::vkInteger, "+5", 5},
        {K::vkInteger, "99999999999", 99999999999.0},  // beyond an int's range: read whole, in 64 bits
        {K::vkDecimal2, "12,5", 12.5},
        {K::vkDecimal3, "12.5", 12.5},
        {K::vkDecimal4, "-.5", -0.5},
        {K::vkDecimal10, "12.", 12},
        {K::vkDate, "2020-02-29", rtl::EncodeDate(2020, 2, 29)},
        {K::vkDateTime, "2014-05-06T07:08:09-03:00",
         rtl::EncodeDate(2014, 5, 6) + rtl::EncodeTime(7, 8, 9)},
        {K::vkTime, "23:59:58", rtl::EncodeTime(23, 59, 58)},
        {K::vkCompactDate, "20201231", rtl::EncodeDate(2020, 12, 31)},
        {K::vkCompactTime, "010203", rtl::EncodeTime(1, 2, 3)},
        {K::vkSlashDate, "31/12/2020", rtl::EncodeDate(2020, 12, 31)},
    };
    TLeitor leitor;
    for (const KindCase& c : cases) {
        leitor.SetGrupo(std::string("<g><f>") + c.raw + "</f></g>");
        const framework::TXmlValue v = leitor.ReadField(c.kind, "f");
        EXPECT_DOUBLE_EQ(c.expected, v.AsFloat()) << c.raw;
        if (c.kind == K::vkInteger) {
            EXPECT_EQ(framework::TXmlValue::TType::vtInteger, v.Type());
        }
    }
}

// A present value that is no number of its kind is refused, the message
// quoting it whole and naming the field, whatever the decimal separator of
// the format settings; the lenient reads of a code take its digits (or 0).
TEST(LeitorReadField, AValueThatIsNoNumberIsRefused) {
    const struct {
        TXmlValueKind kind;
        const char* raw;
        const char* what;
        int digits;  // TRawValue::DigitsNumber
    } cases[] = {
        {K::vkInteger, "abc", "um valor inteiro", 0},
        {K::vkInteger, "1.5", "um valor inteiro", 15},
        {K::vkInteger, "12a", "um valor inteiro", 12},
        {K::vkInteger, "0x10", "um valor inteiro", 10},
        {K::vkInteger, "$10", "um valor inteiro", 10},
        {K::vkInteger, "-", "um valor inteiro", 0},
        {K::vkInteger, "1 5", "um valor inteiro", 15},
        {K::vkInteger, "99999999999999999999", "um valor inteiro", 0},  // beyond 64 bits (and an int)
        {K::vkDecimal2, "1.234,56", "um valor decimal", 123456},
        {K::vkDecimal2, "1,234.56", "um valor decimal", 123456},
        {K::vkDecimal4, "1e3", "um valor decimal", 13},
        {K::vkDecimal10, "x", "um valor decimal", 0},
        {K::vkDecimal10, ".", "um valor decimal", 0},
        {K::vkDecimal6, "inf", "um valor decimal", 0},
        {K::vkDecimal2, "1e400", "um valor decimal", 1400},
    };
    for (const char decimalSeparator : {'.', ','}) {
        rtl::TFormatSettings settings = rtl::FormatSettings();
        settings.DecimalSeparator = decimalSeparator;
        const rtl::ScopedFormatSettings scoped(settings);
        TLeitor leitor;
        for (const auto& c : cases) {
            leitor.SetGrupo(std::string("<g><f>") + c.raw + "</f></g>");
            try {
                leitor.ReadField(c.kind, "f");
                ADD_FAILURE() << c.raw;
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(std::string("'") + c.raw + "' não é " + c.what + " válido no campo f", e.Message());
            }
            EXPECT_EQ(c.digits, leitor.RawValue("f").DigitsNumber()) << c.raw;
        }
    }
    // A decimal of more digits than a double holds, so large that it has no
    // value a double can hold.
    TLeitor leitor;
    const std::string huge = "1" + std::string(400, '0');
    leitor.SetGrupo("<g><vNF>" + huge + "</vNF></g>");
    EXPECT_THROW(leitor.ReadField(K::vkDecimal2, "vNF"), rtl::EConvertError);
    EXPECT_EQ(leitor.RawValue("vNF").DecimalOrZero(), 0.0);
}

// The decimal fields are read by a short road for plain numbers: every
// spelling that is a number reads, bit for bit, what ParseFloatOrDefault
// gives (a number's text, its sign and the sign of zero included), and
// every other is refused, under either decimal separator, in a document's
// text and in another; the lenient read of a code reads what
// ParseFloatOrDefault gives in both cases.
TEST(LeitorReadField, DecimalsReadWhatTheGeneralConversionGives) {
    // Whether each spelling is a number (a reference is none: a document's
    // canonical text holds a character, never its reference).
    enum Number { kNever, kAlways };
    const std::pair<const char*, Number> spellings[] = {
        {"0", kAlways}, {"-0.00", kAlways}, {"+1.5", kAlways}, {"1,5", kAlways}, {"12.", kAlways},
        {".5", kAlways}, {"-.5", kAlways}, {"007.250", kAlways}, {"1.2.3", kNever}, {"1,234.5", kNever},
        {"1.234,5", kNever}, {"0000000000000000012.5", kAlways}, {"123456789012345", kAlways},
        {"1234567890123456", kAlways}, {"0.000000000000001", kAlways}, {"0.0000000000000001", kAlways},
        {"1.0000000000000001", kAlways}, {"99999999999999.9", kAlways}, {"1e5", kNever}, {"2E-2", kNever},
        {"-", kNever}, {"+", kNever}, {".", kNever}, {",", kNever}, {"12a", kNever}, {"1 5", kNever},
        {"&#49;2.5", kNever}, {"1&amp;2", kNever}, {"&#x31;", kNever}, {"--1", kNever},
        {"-+1", kNever}, {"0x10", kNever}, {"inf", kNever}, {"nan", kNever}, {"9007199254740993", kAlways},
        {"39382.277801338157", kAlways}, {"5717737266.2379442", kAlways},
    };
    for (const char decimalSeparator : {'.', ','}) {
        rtl::TFormatSettings settings = rtl::FormatSettings();
        settings.DecimalSeparator = decimalSeparator;
        const rtl::ScopedFormatSettings scoped(settings);
        for (const bool documentText : {false, true}) {
            TLeitor leitor;
            for (const auto& [spelling, number] : spellings) {
                const std::string text = std::string("<g><f>") + spelling + "</f></g>";
                SetText(leitor, text, documentText);
                leitor.SetGrupoToArquivo();
                // A document's text is unescaped first.
                const double expected = framework::ParseFloatOrDefault(
                    documentText ? framework::UnescapeCanonical(spelling) : std::string(spelling), 0);
                EXPECT_EQ(expected, leitor.RawValue("f").DecimalOrZero()) << spelling;
                if (number == kNever) {
                    EXPECT_THROW(leitor.ReadDecimal("f"), rtl::EConvertError) << spelling;
                    EXPECT_THROW(leitor.ReadField(K::vkDecimal10, "f"), rtl::EConvertError) << spelling;
                    continue;
                }
                const double read = leitor.ReadDecimal("f");
                EXPECT_EQ(std::signbit(expected), std::signbit(read)) << spelling;
                EXPECT_TRUE(read == expected || (std::isnan(read) && std::isnan(expected)))
                    << spelling << " " << read << " " << expected << " " << decimalSeparator;
                EXPECT_EQ(read, leitor.ReadField(K::vkDecimal10, "f").AsFloat()) << spelling;
            }
        }
    }
}

// A decimal field's amount is read by a short road for plain decimals of
// up to four places: every spelling gives what rtl::Currency::FromDouble
// makes of its value (the same exception where that raises), around the
// largest count of ten-thousandths the short road takes, under either
// decimal separator, in a document's text and in another.
TEST(LeitorReadField, AmountsAreWhatTheirValueRoundsTo) {
    std::vector<std::string> spellings = {
        "", "0", "-0", "-0.00", "+1.5", "1,5", "12.", ".5", "-.5", "9.06", "0.0001", "0.00005", "0.00015",
        "-0.00005", "1.23456", "6.0000", "1.5100000", "45035996.2737", "45035996.2738", "450359962737",
        "450359962738", "-450359962737.0", "4503599627370.5", "922337203685477.5807", "999999999999999",
        "0000000000000000012.5", "1.2.3", "1e5", "&#49;2.5", "1&amp;2", "-", ".", "1e300", "nan", "inf"};
    // Digits of every length up to seventeen, with every count of places.
    vxtest::TSeededDraw next(4242);
    for (int i = 0; i < 400; ++i) {
        std::string digits;
        const std::uint32_t count = 1 + next(17);
        for (std::uint32_t d = 0; d < count; ++d) digits += static_cast<char>('0' + next(10));
        const std::uint32_t places = next(count + 1);
        std::string spelling = next(4) == 0 ? "-" : "";
        spelling += digits.substr(0, count - places) + (places > 0 ? "." + digits.substr(count - places) : "");
        spellings.push_back(spelling);
    }
    const auto amount = [](const framework::TRawValue& raw) -> std::string {
        try {
            return std::to_string(raw.Amount().Raw());
        } catch (const rtl::Exception&) {
            return "raises";
        }
    };
    const auto expected = [](const framework::TRawValue& raw) -> std::string {
        if (raw.Raw().empty()) return "0";
        try {
            return std::to_string(rtl::Currency::FromDouble(raw.Decimal()).Raw());
        } catch (const rtl::Exception&) {
            return "raises";
        }
    };
    for (const char decimalSeparator : {'.', ','}) {
        rtl::TFormatSettings settings = rtl::FormatSettings();
        settings.DecimalSeparator = decimalSeparator;
        const rtl::ScopedFormatSettings scoped(settings);
        for (const bool documentText : {false, true})
            for (const std::string& spelling : spellings) {
                const framework::TRawValue raw(spelling, documentText, "f");
                EXPECT_EQ(expected(raw), amount(raw)) << spelling << " " << decimalSeparator;
            }
    }
}

// A text field assigned into a string that held another value reads what
// the field's text is, in a document's text and in another.
TEST(LeitorReadField, TextAssignedReadsTheText) {
    const char* const spellings[] = {"", "A", "A &amp; B", "&lt;x&gt;", "uma descri\xE7\xE3o bem mais longa que dezesseis",
                                     "&#50;", "a&b"};
    for (const bool documentText : {false, true})
        for (const char* spelling : spellings)
            for (const char* before : {"", "x", "um texto anterior mais longo que o valor"}) {
                const framework::TRawValue raw(spelling, documentText, "f");
                std::string into = before;
                try {
                    raw.AssignText(into);
                } catch (const rtl::Exception&) {
                    EXPECT_THROW(raw.Text(), rtl::Exception) << spelling;
                    continue;
                }
                EXPECT_EQ(raw.Text(), into) << spelling << " " << documentText;
            }
}

// A document's text value is unescaped exactly when it holds an '&', at
// any place of a value of any length (the short ones are tested a word at a
// time), among bytes next to '&' in value and bytes with the high bit set.
TEST(LeitorReadField, TextIsUnescapedWhereverItsReferenceStands) {
    for (const std::string_view reference : {"&lt;", "&amp;"})
    for (const char fill : {'x', '%', '\'', '\xA6', '\xA7', '\x80', '\xFF'})
        for (std::size_t size = 0; size <= 40; ++size)
            for (std::size_t at = 0; at <= size; ++at) {
                // `at` == size: no reference.
                std::string raw(size, fill);
                if (at < size) raw.replace(at, 1, reference);
                const std::string expected = at < size ? framework::UnescapeCanonical(raw) : raw;
                ASSERT_EQ(at < size, expected != raw);
                const framework::TRawValue value(raw, true, "f");
                EXPECT_EQ(expected, value.Text()) << size << " " << at;
                std::string into = "antes";
                value.AssignText(into);
                EXPECT_EQ(expected, into) << size << " " << at;
            }
}

TEST(LeitorReadField, MalformedDatesAndTimesRaiseTheConversionError) {
    const std::pair<TXmlValueKind, const char*> cases[] = {
        {K::vkDate, "2021-02-30"},   {K::vkDate, "2021-13-01"},      {K::vkDate, "2021-1-01"},
        {K::vkDate, "2021"},         {K::vkDateTime, "2021-04-31T10:00:00"},
        {K::vkDateTime, "2021-04-01T25:00:00"}, {K::vkDateTime, "2021-04-01"},
        {K::vkTime, "12:60:00"},     {K::vkTime, "ab:cd:ef"},        {K::vkCompactDate, "202102"},
        {K::vkCompactTime, "2400"},  {K::vkSlashDate, "2021-01-01"},
    };
    TLeitor leitor;
    for (const auto& [kind, raw] : cases) {
        leitor.SetGrupo(std::string("<g><f>") + raw + "</f></g>");
        // The message quotes the whole value and names the field.
        try {
            leitor.ReadField(kind, "f");
            ADD_FAILURE() << raw;
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(e.Message().starts_with(std::string("'") + raw + "' não é uma ")) << e.Message();
            EXPECT_TRUE(e.Message().ends_with(" válida no campo f")) << e.Message();
        }
    }
}

TEST(LeitorReadField, TextIsEntityDecodedAndDigitsAreNot) {
    TLeitor leitor;
    leitor.SetGrupo("<g><t> A &amp;amp; B &#xE9; </t></g>");
    EXPECT_EQ("A &amp; B \xE9", leitor.ReadField(K::vkText, "t").AsString());
    EXPECT_EQ("A &amp;amp; B &#xE9;", leitor.ReadField(K::vkDigits, "t").AsString());
    leitor.SetGrupo("<g><t>&#x;</t></g>");
    EXPECT_THROW(leitor.ReadField(K::vkText, "t"), rtl::EConvertError);
}

TEST(LeitorReadField, UnknownKindRaisesWithTheTagAndValue) {
    TLeitor leitor;
    leitor.SetGrupo("<g><cProd> X1 </cProd></g>");
    try {
        leitor.ReadField(static_cast<TXmlValueKind>(14), "cProd");
        FAIL() << "no exception";
    } catch (const rtl::EConvertError&) {
        FAIL() << "wrong class";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ("Tag <CPROD> com conteúdo inválido. X1", e.Message());
    }
}

// The fields of a group found in one pass (TLeitor::RawValues) against each
// field read by itself, on short random markup: names in both letter cases,
// names that begin other names or run past sixteen bytes, end tags before
// start tags, nested and unclosed elements, tags with attributes or a
// prefix, and a group too large for the pass. Each group is most often the
// last one with a piece or two changed, added or dropped.
TEST(LeitorReadFields, OnePassReadsWhatEachFieldReadsByItself) {
    const std::vector<std::string> pieces = {
        "<a>", "</a>", "<A>", "</A>", "<ab>", "</ab>", "<b>", "</b>", "<B >", "<a x=\"1\">", "<p:a>", "</p:a>",
        "<a:", "<", ">", "/", " ", "x", "1", "&amp;", "<abcdefghijklmnopq>", "</abcdefghijklmnopq>",
        "<ABCDEFGHIJKLMNOPQ>", "</abcdefghijklmnopQ>", "<abcdefghijklmnopr>", "<//a>", "</>", "<>",
        "<abcdefghijklmno>", "</abcdefghijklmno>", "<abcdefghijklmn>", "</abcdefghijklmn>", "<c>", "</c>"};
    const framework::TFieldNames names(std::vector<std::string_view>{
        "a", "A", "ab", "b", "abcdefghijklmnopq", "abcdefghijklmnopr", "c", "abcdefghijklmno", "abcdefghijklmn"});
    const framework::TFieldNames others(std::vector<std::string_view>{"b", "ab", "c", "a"});
    // Names most groups hold early: the pass ends once both are found.
    const framework::TFieldNames few(std::vector<std::string_view>{"a", "B"});
    vxtest::TSeededDraw next(777);
    std::vector<std::uint32_t> drawn;
    for (int round = 0; round < 6000; ++round) {
        // A new group now and then; else the last one, changed a little.
        if (round % 50 == 0) {
            drawn.clear();
            for (std::uint32_t count = next(24); count > 0; --count)
                drawn.push_back(next(static_cast<std::uint32_t>(pieces.size())));
        } else {
            for (std::uint32_t changes = next(3); changes > 0; --changes) {
                const std::uint32_t piece = next(static_cast<std::uint32_t>(pieces.size()));
                const std::uint32_t at = next(static_cast<std::uint32_t>(drawn.size()) + 1);
                switch (next(3)) {
                    case 0: drawn.insert(drawn.begin() + at, piece); break;
                    case 1: if (at < drawn.size()) drawn[at] = piece; break;
                    default: if (at < drawn.size()) drawn.erase(drawn.begin() + at); break;
                }
            }
        }
        std::string text;
        for (const std::uint32_t piece : drawn) text += pieces[piece];
        // Now and then a group too large for the pass, read a field at a
        // time.
        if (round % 1000 == 0) text += std::string(9000, 'y') + "<c>large</c>";
        for (const bool document : {false, true}) {
            // The group is cut out of a text that goes on after it.
            TLeitor leitor;
            const std::string whole = "<g>" + text + "</g:x><a>z</a>";
            SetText(leitor, whole, document);
            if (!leitor.CutGroup(1, "g")) continue;
            for (const framework::TFieldNames* list : {&names, &others, &few}) {
                std::string_view raws[framework::TFieldNames::kMost];
                leitor.RawValues(*list, raws);
                for (std::size_t i = 0; i < list->Count(); ++i)
                    ASSERT_EQ(leitor.RawValue(list->Name(i)).Raw(), raws[list->Key(i)])
                        << round << " [" << text << "] " << list->Name(i);
            }
        }
    }
}

TEST(LeitorReadCnpjCpfField, TakesTheCpfWhenTheCnpjIsBlank) {
    TLeitor leitor;
    leitor.SetGrupo("<dest><CNPJ> </CNPJ><CPF>12345678909</CPF></dest>");
    EXPECT_EQ("12345678909", leitor.ReadCnpjCpfField());
    leitor.SetGrupo("<dest><CNPJ>11222333000181</CNPJ><CPF>12345678909</CPF></dest>");
    EXPECT_EQ("11222333000181", leitor.ReadCnpjCpfField());
    leitor.SetGrupo("<rem><locColeta><CNPJ>11222333000181</CNPJ></locColeta></rem>");
    EXPECT_EQ("", leitor.ReadCnpjCpfField("locColeta"));
}

TEST(LeitorReadAttribute, QuotesEmptyValuesAndSearchFromTheTag) {
    struct Case {
        const char* group;
        const char* attribute;
        const char* tag;
        const char* expected;
    } cases[] = {
        {"<infNFe versao=\"3.10\" Id=\"NFe1\">", "Id=", "infNFe", "NFe1"},
        {"<infNFe versao='3.10' Id='NFe1'>", "Id=", "infNFe", "NFe1"},
        {"<infNFe Id=\"\">", "Id=", "infNFe", ""},
        {"<infNFe Id=''>", "Id=", "infNFe", ""},
        {"<infNFe Id=\"  NFe1 \">", "Id=", "infNFe", "NFe1"},
        {"<infNFe Id = \"NFe1\">", "Id=", "infNFe", ""},  // "Id=" does not occur
        {"<infNFe Id=NFe1>", "Id=", "infNFe", ""},        // no quote at all
        {"<infNFe Id=\"NFe1>", "Id=", "infNFe", ""},      // no closing quote
        {"<x Id=\"first\"/><infNFe Id=\"second\">", "Id=", "infNFe", "second"},
        {"<x Id=\"first\"/><infNFe Id=\"second\">", "Id=", "absent", "first"},
        {"<x Id=\"first\"/><infNFe>", "Id=", "infNFe", ""},
        {"<obsCont xCampo=\"A &amp; B\">", "xCampo=", "", "A & B"},
        {"<forDia dia=\"5\">", "dia=", "forDia", "5"},
        {"<Reference URI=\"#NFe1\">", "URI=", "Reference", "#NFe1"},
    };
    TLeitor leitor;
    for (const Case& c : cases) {
        leitor.SetGrupo(c.group);
        EXPECT_EQ(c.expected, leitor.ReadAttribute(c.attribute, c.tag)) << c.group;
    }
}

TEST(LeitorLoadTextFile, JoinsTheLinesWithCrLf) {
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "protocol.xml";
    rtl::WriteFileBytes(path, "a\rb\nc\r\nd");
    TLeitor leitor;
    EXPECT_TRUE(leitor.LoadTextFile(path));
    EXPECT_EQ("a\r\nb\r\nc\r\nd\r\n", leitor.Arquivo());
    rtl::WriteFileBytes(path, "");
    leitor.LoadTextFile(path);
    EXPECT_EQ("", leitor.Arquivo());
    EXPECT_THROW(leitor.LoadTextFile(dir.Path() + "missing.xml"), rtl::EFOpenError);
}

TEST(LeitorSamples, EveryNoteOfTheCorpusWalksItsItems) {
    VX_SKIP_WITHOUT_SHARED();
    int notes = 0;
    for (const std::string& path : vxtest::SampleFiles("nfe")) {
        TLeitor leitor;
        leitor.SetArquivo(rtl::ReadFileBytes(path));
        if (leitor.ExtractGroup(1, "infNFe").empty()) continue;
        ++notes;
        EXPECT_FALSE(leitor.ReadAttribute("Id=", "infNFe").empty()) << path;
        int items = 0;
        while (!leitor.ExtractGroup(2, "det", "", items + 1).empty()) ++items;
        EXPECT_GT(items, 0) << path;
    }
    EXPECT_GT(notes, 0);
}

}  // namespace
