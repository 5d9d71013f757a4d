#include "framework/xml/GroupReader.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "framework/xml/Leitor.h"
#include "rtl/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace {

using framework::TGroupReader;
using framework::TLeitor;

// The group reader's cut written plainly: a cut below a level whose last
// cut found nothing (or at a level out of range, which raises) finds
// nothing and empties Grupo; every cut forgets the deeper levels.
class PlainCutter {
public:
    explicit PlainCutter(TLeitor& leitor) : leitor_(leitor) {}
    void Reset() { found_ = 1; }
    bool Cut(int level, std::string_view tag, std::string_view endTag, int occurrence) {
        const bool parentFound =
            level >= 1 && level < TLeitor::kLevelCount && (found_ >> (level - 1) & 1u) != 0;
        bool found = false;
        if (parentFound) {
            found = leitor_.CutGroup(level, tag, endTag, occurrence);
        } else {
            if (level < 1 || level >= TLeitor::kLevelCount) leitor_.ExtractGroup(level, tag, endTag, occurrence);
            leitor_.SetGrupo({});
        }
        found_ &= (1u << level) - 1u;
        if (found) found_ |= 1u << level;
        return found;
    }

private:
    TLeitor& leitor_;
    std::uint32_t found_ = 1;
};

// Any sequence of cuts, at levels in and out of range, of groups held,
// repeated, nested, held nowhere or held only outside the parent, finds
// what the plain rule finds, leaves the same Grupo and raises where it
// raises.
TEST(GroupReaderCut, FindsWhatThePlainRuleFinds) {
    const std::string text =
        "<doc><det n=\"1\"><prod><a>1</a><b>x</b></prod><imposto><ICMS><ICMS00><v>1</v></ICMS00></ICMS>"
        "<IPI><IPINT><c>51</c></IPINT></IPI></imposto></det>"
        "<det n=\"2\"><prod><a>2</a><med><b>y</b></med><med><b>z</b></med></prod><imposto><IPI><IPITrib>"
        "<c>50</c></IPITrib></IPI></imposto></det>"
        "<det><imposto><ICMS><ICMS10><v>3</v></ICMS10></ICMS></imposto></det><total><v>9</v></total></doc>";
    const char* const tags[] = {"det", "prod", "imposto", "ICMS", "ICMS00", "ICMS10", "IPI", "IPINT",
                                "IPITrib", "med", "a", "total", "II", "veicProd", " det ", ""};
    vxtest::TSeededDraw next(39);
    for (int run = 0; run < 40; ++run) {
        TLeitor newLeitor, plainLeitor;
        newLeitor.SetDocumentText(text);
        plainLeitor.SetDocumentText(text);
        TGroupReader reader(newLeitor);
        PlainCutter plain(plainLeitor);
        for (int step = 0; step < 60; ++step) {
            if (next(12) == 0) {
                reader.ScopeToWholeText();
                plainLeitor.SetRootToArquivo();
                plain.Reset();
                continue;
            }
            // Mostly the levels a reader uses, now and then one out of range.
            const int level = next(10) == 0 ? static_cast<int>(next(13)) - 1 : 1 + static_cast<int>(next(4));
            const std::string_view tag = tags[next(std::size(tags))];
            const std::string_view endTag = next(6) == 0 ? tags[next(std::size(tags))] : "";
            const int occurrence = next(4) == 0 ? static_cast<int>(next(4)) : 1;
            const std::string where = std::to_string(run) + "/" + std::to_string(step) + " level " +
                                      std::to_string(level) + " " + std::string(tag) + " " + std::string(endTag) +
                                      " " + std::to_string(occurrence);
            bool newFound = false, plainFound = false, newRaised = false, plainRaised = false;
            try {
                newFound = reader.Cut(level, tag, endTag, occurrence);
            } catch (const rtl::EListError&) {
                newRaised = true;
            }
            try {
                plainFound = plain.Cut(level, tag, endTag, occurrence);
            } catch (const rtl::EListError&) {
                plainRaised = true;
            }
            ASSERT_EQ(plainRaised, newRaised) << where;
            ASSERT_EQ(plainFound, newFound) << where;
            ASSERT_EQ(plainLeitor.Grupo(), newLeitor.Grupo()) << where;
        }
    }
}

}  // namespace
