#include "framework/xml/TagIndex.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/AsciiSearch.h"
#include "tests/support/TestSupport.h"

namespace {

using framework::TTagIndex;

// Every search of the index for `name` inside text[from, to) against the
// plain search it stands in for (by prefix only where the index answers it).
void ExpectPlainAnswers(const TTagIndex& index, const std::string& text, const std::string& name, std::size_t from,
                        std::size_t to, const std::string& what) {
    const std::string at = what + " [" + name + "] " + std::to_string(from) + ".." + std::to_string(to);
    std::string upper = name;
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    std::size_t found = 0;
    for (const char delimiter : {'>', ' ', ':'}) {
        ASSERT_TRUE(index.Find(name, delimiter, from, to, found)) << at;
        ASSERT_EQ(framework::FindExact(text, "<" + name + delimiter, from, to), found) << at << delimiter;
    }
    const std::string_view head = std::string_view(text).substr(0, to);
    const std::size_t opening = framework::FindNoCase(head, "<" + upper + ">", from);
    ASSERT_TRUE(index.FindNoCase(name, from, to, found)) << at;
    ASSERT_EQ(opening, found) << at;
    std::size_t element = 0, closing = 0, plainElement = 0, plainClosing = 0;
    ASSERT_TRUE(index.FindField(name, from, to, element, closing)) << at;
    framework::FindField(text, name, from, to, plainElement, plainClosing);
    ASSERT_EQ(plainElement, element) << at;
    ASSERT_EQ(plainClosing, closing) << at;
    if (index.FindBeginning(name, from, to, found)) {
        ASSERT_EQ(framework::FindExact(text, "<" + name, from, to), found) << at;
    }
}

// The index against the plain searches it stands in for, on short random
// markup (names that begin with other names, both letter cases, every
// delimiter and the characters that end a name), for every name of up to
// three characters and many ranges.
TEST(TagIndex, AnswersWhatAPlainSearchFinds) {
    const std::string alphabet = "<<>>/: aAbB\t!x";
    const std::string nameAlphabet = "aAbB/!";
    vxtest::TSeededDraw next(4242);
    // One dictionary for every text: names met in one text are known, and
    // their closings remembered, when the next is indexed.
    const auto names = std::make_shared<framework::TTagNames>();
    for (int round = 0; round < 400; ++round) {
        std::string text(next(80), ' ');
        for (char& c : text) c = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
        const TTagIndex index(text, names);
        for (int n = 0; n < 30; ++n) {
            std::string name(next(4), ' ');
            for (char& c : name) c = nameAlphabet[next(static_cast<std::uint32_t>(nameAlphabet.size()))];
            ASSERT_TRUE(TTagIndex::Indexable(name));
            const size_t from = next(static_cast<std::uint32_t>(text.size() + 1));
            const size_t to = from + next(static_cast<std::uint32_t>(text.size() - from + 1));
            ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswers(index, text, name, from, to, "[" + text + "]"));
        }
    }
}

// The same on texts of several hundred KiB: searches over long stretches,
// walks from one occurrence to the next (forwards and back), and tags
// beginning with a prefix. Random markup (where some starts of a name begin
// leaves and some do not), a document made of items whose values are
// leaves, some of them long, and a long chain of tags that each stand right
// after another.
TEST(TagIndex, AnswersWhatAPlainSearchFindsInLargeTexts) {
    std::uint32_t seed = 77;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFFFF) % n;
    };
    const char* const names[] = {"a", "ab", "AB", "abc", "b", "rare", "/a", "/ab", "/b", "total", "totalX", "det"};
    const char delimiters[] = {'>', ' ', ':'};
    std::vector<std::string> texts;
    for (const std::size_t size : {std::size_t{70000}, std::size_t{300000}}) {
        std::string text;
        while (text.size() < size) {
            const std::string name = names[next(11)];  // "det" never: absent
            // "rare" only near the start and the end: blocks without it between.
            if (name == "rare" && (next(50) != 0 || (text.size() > 1000 && text.size() + 20000 < size))) continue;
            text += "<" + name + delimiters[next(3)] + std::string(next(9), 'x');
        }
        text += "<rare>";
        texts.push_back(text);
    }
    std::string document = "<total>";
    for (int item = 1; document.size() < 200000; ++item) {
        const std::string n = std::to_string(item);
        document += "<det nItem=\"" + n + "\"><ab><a>" + n + "</a><b></b><abc>" +
                    std::string(item % 97 == 0 ? 20000 : next(40), 'v') + "</abc><AB x=\"1\">" + n +
                    "</AB></ab><b>" + n + "</b></det>";
    }
    texts.push_back(document + "</total>");
    // A chain of 3,000 tags, each always right after the one before, their
    // names known in the reverse order (a tag's number before the one it
    // follows).
    std::string chain;
    const auto known = std::make_shared<framework::TTagNames>();
    for (int i = 3000; i-- > 0;) known->Intern("c" + std::to_string(i), '>');
    for (int i = 0; i < 3000; ++i) chain += "<c" + std::to_string(i) + ">";
    for (int i = 3000; i-- > 0;) chain += "</c" + std::to_string(i) + ">";
    texts.push_back("<z>" + chain + "<y>" + chain + "</z>");
    for (const std::string& text : texts) {
        const TTagIndex index(text, &text == &texts.back() ? known : nullptr);
        const auto openings = static_cast<std::size_t>(std::count(text.begin(), text.end(), '<'));
        // A position takes four bytes (the tables by name apart: the
        // chain's 6,000 names take a cursor each).
        if (&text != &texts.back()) {
            EXPECT_LT(index.SizeInBytes(), 4.5 * static_cast<double>(openings));
        }
        const std::string probes[] = {"a",     "ab",  "AB", "abc", "b",     "rare",   "/a",    "/ab",
                                      "/b",    "total", "det", "Ab", "c0",  "c1500", "c2999", "/c1500"};
        for (const std::string& name : probes) {
            for (const char delimiter : delimiters) {
                const std::string piece = "<" + name + delimiter;
                // A walk over every occurrence, forwards.
                std::size_t from = 0, found = 0;
                do {
                    ASSERT_TRUE(index.Find(name, delimiter, from, text.size(), found));
                    ASSERT_EQ(framework::FindExact(text, piece, from, text.size()), found) << piece << " " << from;
                    from = found + 1;
                } while (found != std::string::npos && from < text.size());
            }
            // Random ranges, in no order.
            for (int n = 0; n < 300; ++n) {
                const std::size_t from = next(static_cast<std::uint32_t>(text.size() + 1));
                const std::size_t to = from + next(static_cast<std::uint32_t>(text.size() - from + 1));
                ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswers(index, text, name, from, to, "large"));
            }
        }
    }
}

// Every search of the index on `text` for each of `names` against the plain
// searches, from every position to a few ends; the starting points go
// forwards, backwards and at random, as the cursors see them in use.
void ExpectPlainAnswersEverywhere(const std::string& text, const std::vector<std::string>& names,
                                  const std::shared_ptr<framework::TTagNames>& dictionary, const std::string& what) {
    const TTagIndex index(text, dictionary);
    std::vector<std::size_t> froms;
    for (std::size_t from = 0; from <= text.size(); ++from) froms.push_back(from);
    for (std::size_t from = text.size() + 1; from-- > 0;) froms.push_back(from);
    std::uint32_t seed = 99;
    for (std::size_t n = 0; n <= text.size(); ++n) {
        seed = seed * 1103515245u + 12345u;
        froms.push_back((seed >> 8) % (text.size() + 1));
    }
    for (const std::string& name : names) {
        for (const std::size_t from : froms) {
            for (const std::size_t to : {text.size(), std::max(from, text.size() - std::min<std::size_t>(text.size(), 3)),
                                         std::min(text.size(), from + 9)})
                ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswers(index, text, name, from, to, what));
        }
    }
}

// The end tag of an element whose next tag is its own end tag (a leaf), and
// a tag that always stands right after another: every kind of element, each
// also behind a long stretch (the index reads sixteen bytes at a time where
// it can), twice, and in a dictionary that knows other names.
TEST(TagIndex, FindsLeavesEndsAndFollowingTagsAsAPlainSearchDoes) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a leaf", "<a>1</a>"},
        {"an empty element", "<a></a><b></b>"},
        {"a leaf with attributes", "<a b=\"1\" c=\"x\">text</a>"},
        {"an empty element with an attribute", "<a b=\"1\"></a>"},
        {"self-closing, as written", "<a/><a />x</a>"},
        {"the next tag a child", "<a><b>1</b></a>"},
        {"mixed content", "<a>x<b>1</b>y</a>"},
        {"the same name nested", "<a>1</a><a><a>2</a></a><a>3</a>"},
        {"both spellings of the start", "<a>1</a><a b=\"2\">2</a><a>3</a>"},
        {"an end tag of another name", "<a>1</b></a>"},
        {"an end tag with a blank", "<a>1</a ><a>2</a>"},
        {"an end tag with a prefix", "<a>1</a:b><a:b>2</a:b>"},
        {"another letter case", "<A>1</a><a>2</A><a>3</a>"},
        {"two spellings, one a leaf's", "<A>1</A><a>2<b>3</b>"},
        {"a '<' that opens nothing", "<a>1<</a><a>2</a>"},
        {"an end tag without '>'", "<a>1</a"},
        {"a start tag without '>'", "<a"},
        {"an empty name", "<>1</><a>2</a>"},
        {"a name that begins with '/'", "</a>1<//a><a>2</a>"},
        {"a long name", "<abcdefghijklmnopqr>1</abcdefghijklmnopqr><abcdefghijklmnopqr>"},
        {"long texts", "<a>" + std::string(40, 'x') + "</a><b>" + std::string(17, 'y') + "</b>"},
        {"a leaf at the end", "<b><a>1</a>"},
        // Tags that always stand right after another's ">".
        {"a chain of them", "<x><a><b><c>1</c></b></a></x><x><a><b><c>22</c></b></a></x>"},
        {"one fewer", "<a><b>1</b></a><a>2</a><a><b>3</b></a>"},
        {"after two others", "<a><b>1</b></a><c><b>2</b></c>"},
        {"some of them leaves", "<a><b>1</b></a><a><b><c></c></b></a>"},
        {"with attributes", "<a><b x=\"1\">1</b></a><a><b x=\"22\">2</b></a>"},
        {"after a tag with attributes", "<a x=\"1\"><b>1</b></a><a x=\"22\"><b>2</b></a>"},
        {"after a leaf", "<a>1</a><b>2</b><a>3</a><b>4</b>"},
    };
    const std::vector<std::string> names = {"a", "A", "b", "/a", "/A", "/b", "a/", "", "/", "abcdefghijklmnopqr",
                                            "/abcdefghijklmnopqr", "ab", "c", "/c", "x", "/x"};
    const auto known = std::make_shared<framework::TTagNames>();
    known->Intern("zz", '>');
    known->Intern("/a", ' ');
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswersEverywhere(c.text, names, nullptr, c.what));
        ASSERT_NO_FATAL_FAILURE(
            ExpectPlainAnswersEverywhere(std::string(40, 'p') + c.text + std::string(40, 's'), names, known, c.what));
        ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswersEverywhere("<p>" + c.text + "</p>" + c.text, names, known, c.what));
    }
}

// The dictionary answers again what it answered for a name asked before,
// by the name's bytes: a name absent from one text and present in the next
// indexed with the same dictionary, names of the same first bytes and
// another size (a zero byte in a name), one name with each delimiter and
// without regard to case, names that no piece can have, and more names than
// it keeps answers for; each asked twice in a row, then again at random.
TEST(TagIndex, AnswersANameAskedAgainAsAPlainSearchDoes) {
    const std::string zero("a\0", 2), zeros("a\0\0", 3);
    std::vector<std::string> names = {"a", "A", "b", "/a", "ab", "a b", "a:", "", zero, zeros, "abcdefghijklmnop",
                                      "abcdefghijklmnopq", "det", "DET"};
    std::string many;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "n" + std::to_string(i);
        names.push_back(name);
        many += "<" + name + (i % 3 == 0 ? " x=\"1\">" : ">") + name + "</" + name + ">";
    }
    const std::string texts[] = {
        "<b>1</b><c>2</c>",
        "<a>1</a><A>2</A>",
        "<b><a>" + zero + "</a><" + zero + ">3</" + zero + "><" + zeros + " x=\"1\"></" + zeros + "></b>",
        "<abcdefghijklmnopq>1</abcdefghijklmnopq><abcdefghijklmnop>2</abcdefghijklmnop>",
        "<dEt>1</dEt><det nItem=\"1\"><ab>2</ab></det><n7>7</n7><n299:x>9</n299:x>",
        many,
        "<x>1</x>",
    };
    const auto dictionary = std::make_shared<framework::TTagNames>();
    vxtest::TSeededDraw next(515);
    const auto expectPlainAnswers = [](const TTagIndex& index, const std::string& text, const std::string& name) {
        if (TTagIndex::Indexable(name)) return ExpectPlainAnswers(index, text, name, 0, text.size(), text);
        std::size_t found = 0;
        ASSERT_FALSE(index.Find(name, '>', 0, text.size(), found)) << name;
        ASSERT_FALSE(index.FindNoCase(name, 0, text.size(), found)) << name;
    };
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts) {
            const TTagIndex index(text, dictionary);
            for (const std::string& name : names) {
                // Copies of the name, so that it is never known by where it lies.
                for (int twice = 0; twice < 2; ++twice)
                    ASSERT_NO_FATAL_FAILURE(expectPlainAnswers(index, text, std::string(name)));
            }
            for (int n = 0; n < 1000; ++n)
                ASSERT_NO_FATAL_FAILURE(
                    expectPlainAnswers(index, text, names[next(static_cast<std::uint32_t>(names.size()))]));
        }
    }
}

// Pieces that tell one another apart late: cycles of pieces after one piece
// (a start tag, a leaf's end tag) that differ in their delimiter (a blank
// and attributes, ':'), their last byte (the ninth and the fifteenth too),
// their size (one a prefix of another, a zero byte at the end), by a name
// longer than fifteen bytes, and long cycles; then random cycles, in texts
// cut anywhere (inside a name too): every tag found where a plain search
// finds it.
TEST(TagIndex, TellsLookalikePiecesApartAsAPlainSearchDoes) {
    const std::string zero("ab\0", 3);
    const std::vector<std::vector<std::string>> cycles = {
        {"ab>", "ab x=\"1\">", "ab:"},
        {"ab>", "ac>"},
        {"a>", "ab>", "abc>"},
        {"ab>", zero + ">"},
        {"abcdefghX>", "abcdefghY>"},
        {"abcdefghijklmnX>", "abcdefghijklmnY>", "abcdefghijklmn>"},
        {"abcdefghijklmnop>", "abcdefghijklmnoq>"},
        {"abcdefghijklmnopX>", "abcdefghijklmnopY>"},
        {"ab>", "ac>", "ad>", "ae>"},
        {"ab>", "ac>", "ab>", "ad>", "ae>"},
    };
    std::vector<std::string> names = {"p", "/p", "q", "/q", "r"};
    for (const auto& cycle : cycles) {
        for (const std::string& piece : cycle) {
            const std::string name = piece.substr(0, piece.find_first_of(" :>"));
            if (std::find(names.begin(), names.end(), name) != names.end()) continue;
            names.push_back(name);
            names.push_back("/" + name);
        }
    }
    vxtest::TSeededDraw next(2718);
    const auto dictionary = std::make_shared<framework::TTagNames>();
    for (std::size_t round = 0; round < 4 * cycles.size() + 40; ++round) {
        std::vector<std::string> cycle;
        if (round < 4 * cycles.size()) {
            cycle = cycles[round / 4];
        } else {
            for (std::uint32_t n = 1 + next(5); n-- > 0;) {
                const auto& some = cycles[next(static_cast<std::uint32_t>(cycles.size()))];
                cycle.push_back(some[next(static_cast<std::uint32_t>(some.size()))]);
            }
        }
        // After a start tag, after a leaf's end tag, or either.
        const std::uint32_t after = round < 4 * cycles.size() ? round % 2 : 2;
        std::string text = "<r>";
        for (std::size_t i = 0; i < 12; ++i) {
            const std::string& piece = cycle[i % cycle.size()];
            const std::string element = "<" + piece + "1</" + piece.substr(0, piece.find_first_of(" :>")) + ">";
            text += (after == 2 ? next(2) : after) == 0 ? "<p>" + element + "</p>" : "<q>1</q>" + element;
        }
        // Cut anywhere, or whole.
        text.resize(text.size() - (round % 4 < 2 ? 0 : next(20)));
        const TTagIndex index(text, round % 3 == 0 ? dictionary : nullptr);
        for (const std::string& name : names) {
            for (std::size_t from = 0; from != std::string::npos; from = text.find('<', from + 1))
                ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswers(index, text, name, from, text.size(), text));
        }
    }
}

// The build keeps room for one piece every sixteen bytes of text and makes
// more when markup is denser.
TEST(TagIndex, IndexesMarkupDenserThanItMadeRoomFor) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += i % 3 == 0 ? "<a>" : i % 3 == 1 ? "<b:" : "</a>";
    ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswersEverywhere(text, {"a", "b", "/a", "c"}, nullptr, "dense"));
    ASSERT_NO_FATAL_FAILURE(ExpectPlainAnswersEverywhere(std::string(300, '<') + "<><a>", {"", "a"}, nullptr, "<<<"));
}

// A text with a '<' that begins no tag leaves a search by prefix to a plain
// search; a text without one answers it.
TEST(TagIndex, SearchesByPrefixNeedEveryOpeningIndexed) {
    std::size_t found = 0;
    const TTagIndex tags("<det nItem=\"1\"></det><totalX></totalX><total>");
    EXPECT_TRUE(tags.FindBeginning("total", 0, 45, found));
    EXPECT_EQ(21u, found);
    EXPECT_TRUE(tags.FindBeginning("total", 22, 45, found));
    EXPECT_EQ(38u, found);
    EXPECT_TRUE(tags.FindBeginning("total", 22, 43, found));
    EXPECT_EQ(std::string::npos, found);
    EXPECT_FALSE(TTagIndex("<det>a <totalX<total>").FindBeginning("total", 0, 21, found));
    EXPECT_FALSE(TTagIndex("<det></det><total").FindBeginning("total", 0, 17, found));
}

TEST(TagIndex, NamesHoldingAnEndOfNameAreLeftToAPlainSearch) {
    const TTagIndex index("<a b>1</a b><a:b>2</a:b>");
    size_t found = 0;
    for (const char* name : {"a b", "a:b", "<a", "a>", "/a b"}) {
        EXPECT_FALSE(TTagIndex::Indexable(name)) << name;
        EXPECT_FALSE(index.Find(name, '>', 0, 30, found)) << name;
        EXPECT_FALSE(index.FindNoCase(name, 0, 30, found)) << name;
    }
    for (const char* name : {"", "det", "/det", "![CDATA[", "a\tb"}) EXPECT_TRUE(TTagIndex::Indexable(name)) << name;
    EXPECT_TRUE(index.Find("a", ' ', 0, 30, found));
    EXPECT_EQ(0u, found);
    EXPECT_TRUE(index.Find("/a", ':', 0, 30, found));
    EXPECT_EQ(18u, found);
}

}  // namespace
