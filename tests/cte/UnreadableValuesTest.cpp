// A value the CT-e reader cannot convert refuses the document, and the
// message names the field and quotes its whole value, for every kind of
// conversion the reader makes (in the document and in its protocol),
// through the collection's load as the window and the tools load a file.
#include <gtest/gtest.h>

#include <string>

#include "cte/OrqaCTe.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnreadableValues.h"

namespace cte {
namespace {

using vxtest::Raised;

TEST(CTeUnreadableValues, EachConversionNamesTheFieldAndItsWholeValue) {
    // An authorised CT-e of layout 4.00, air modal.
    const std::string cte = rtl::ReadFileBytes(vxtest::FixturesDir() + "dacte/dacte_aereo.xml");
    const auto with = [&cte](const std::string& from, const std::string& to) {
        return vxtest::ReplacedOnce(cte, from, to);
    };
    vxtest::ExpectRefused<TOrqaCTe>({
        {"integer: the numeric code", with("<cCT>0111111</cCT>", "<cCT>abc</cCT>"), Raised::kVariant,
         "'abc' não é um valor inteiro válido no campo cCT"},
        {"integer: an absent numeric code", with("<cCT>0111111</cCT>", ""), Raised::kVariant,
         "'' não é um valor inteiro válido no campo cCT"},
        {"decimal: a cargo quantity beyond the range of four places", with("<qCarga>14</qCarga>", "<qCarga>2e15</qCarga>"),
         Raised::kConvert, "'2e15' não é um valor decimal válido no campo qCarga"},
        {"amount: the service's total", with("<vTPrest>221.19</vTPrest>", "<vTPrest>1e16</vTPrest>"),
         Raised::kConvert, "'1e16' não é um valor decimal válido no campo vTPrest"},
        {"date: the air modal's forecast", with("<dPrevAereo>2024-03-29</dPrevAereo>", "<dPrevAereo>29/03/2024</dPrevAereo>"),
         Raised::kConvert, "'29/03/2024' não é uma data válida no campo dPrevAereo"},
        {"time: the delivery's hour",
         with("<compl>", "<compl><Entrega><comHora><tpHor>1</tpHor><hProg>25:00:00</hProg></comHora></Entrega>"),
         Raised::kConvert, "'25:00:00' não é uma hora válida no campo hProg"},
        {"date-time: a word", with("<dhEmi>2024-03-27T00:00:00-03:00</dhEmi>", "<dhEmi>ontem</dhEmi>"),
         Raised::kConvert, "'ontem' não é uma data e hora válida no campo dhEmi"},
        {"date-time: the protocol's date alone",
         with("<dhRecbto>2024-03-27T20:17:16-03:00</dhRecbto>", "<dhRecbto>2024-03-27</dhRecbto>"),
         Raised::kConvert, "'2024-03-27' não é uma data e hora válida no campo dhRecbto"},
        {"code: a unit of measure", with("<cUnid>00</cUnid>", "<cUnid>KG</cUnid>"), Raised::kVariant,
         "'KG' não é um código válido no campo cUnid"},
    });
    // Unchanged, the fixture reads.
    TOrqaCTe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(cte));
    EXPECT_EQ(component.Documents().Count(), 1);
}

}  // namespace
}  // namespace cte
