#include "framework/documents/CancellationEvents.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/xml/CanonicalXml.h"
#include "framework/xml/Leitor.h"
#include "rtl/DateTime.h"

namespace {

// The search on a text's canonical spelling, as the collections make it.
std::vector<framework::TRegisteredCancellation> FindRegisteredCancellations(const std::string& text,
                                                                           std::string_view answerTag,
                                                                           std::string_view keyTag,
                                                                           framework::TEventDocument document =
                                                                               framework::TEventDocument::edNFe) {
    return framework::FindRegisteredCancellations(
        framework::TLeitor::ShareText(framework::CanonicalXmlOfText(text)), answerTag, keyTag, "NFe", document);
}

const std::string kKey = "35180834128745000152550010000476121675985748";

std::string Answer(const std::string& tpEvento, int cStat, const std::string& key = kKey) {
    return "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>" + std::to_string(cStat) +
           "</cStat><chNFe>" + key + "</chNFe><tpEvento>" + tpEvento +
           "</tpEvento><dhRegEvento>2018-08-20T10:00:00-03:00</dhRegEvento><nProt>135180000000001</nProt>"
           "</infEvento></retEvento>";
}

// Only a registered cancellation counts: other events, rejected answers and
// answers without a key are passed over; the rest keep their order.
TEST(RegisteredCancellations, OnlyRegisteredCancellationsWithAKey) {
    const std::string text = "<nfeProc>…</nfeProc><procEventoNFe>" + Answer("110110", 135) + Answer("110111", 573) +
                             Answer("110111", 135, "") + Answer("110111", 155) + Answer("110111", 136) +
                             "</procEventoNFe>";
    const auto found = FindRegisteredCancellations(text, "retEvento", "chNFe");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].key, kKey);
    EXPECT_EQ(found[0].cStat, 155);
    EXPECT_EQ(found[0].nProt, "135180000000001");
    EXPECT_EQ(found[0].dhRegEvento, rtl::EncodeDate(2018, 8, 20) + rtl::EncodeTime(10, 0, 0, 0));
    EXPECT_EQ(found[1].cStat, 136);
}

// The answers that register an event, by the one table of answers: 135 and
// 136 for both kinds of document, 155 (out of time) for an NF-e's event only.
TEST(RegisteredCancellations, TheRegisteringAnswersOfEachKind) {
    using framework::TEventDocument;
    const struct {
        int cStat;
        bool nfe;
        bool cte;
    } cases[] = {{135, true, true}, {136, true, true}, {155, true, false}, {101, false, false},
                 {100, false, false}, {573, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        const std::string text = "<procEventoNFe>" + Answer("110111", c.cStat) + "</procEventoNFe>";
        EXPECT_EQ(FindRegisteredCancellations(text, "retEvento", "chNFe", TEventDocument::edNFe).size(),
                  c.nfe ? 1u : 0u)
            << c.cStat;
        EXPECT_EQ(FindRegisteredCancellations(text, "retEvento", "chNFe", TEventDocument::edCTe).size(),
                  c.cte ? 1u : 0u)
            << c.cStat;
    }
}

// An answer written inside a value, a CDATA section, a comment or a
// processing instruction is no cancellation.
TEST(RegisteredCancellations, AnAnswerInsideTextIsNoAnswer) {
    for (const std::string& text : {"<infCpl><![CDATA[" + Answer("110111", 135) + "]]></infCpl>",
                                    "<r><!--" + Answer("110111", 135) + "--></r>",
                                    "<r><?x " + Answer("110111", 135) + "?></r>",
                                    std::string("<xObs>&lt;retEvento&gt;&lt;cStat&gt;135&lt;/cStat&gt;</xObs>")}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(FindRegisteredCancellations(text, "retEvento", "chNFe").empty());
    }
}

}  // namespace
