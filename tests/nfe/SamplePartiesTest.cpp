#include <gtest/gtest.h>

#include <map>
#include <set>

#include "framework/codes/CodeChecks.h"
#include "framework/codes/Validador.h"
#include "nfe/OrqaNFe.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

// The numbers of the corpus that are not real: anonymised or made up by the
// projects that published the files.
const std::set<std::string> kNotReal = {
    "07670813000823",  // issuer CNPJ of an anonymised file (wrong check digits)
    "014345733812",    // a twelve-digit CPF
    "013581225",       // ES registration of the same file
    "130796832",       // BA registration of a homologation receipt
    "345622140115",    // SP registration of the largest file
    "1560087950",      // RS registration of its recipient
};

// The issuers' and recipients' CNPJ, CPF and state registrations of the
// NF-e and NFC-e samples pass the validator, except the known made-up ones.
TEST(SampleParties, NumbersOfTheCorpusValidate) {
    VX_SKIP_WITHOUT_SHARED();
    std::vector<std::string> files = vxtest::SampleFiles("nfe");
    for (const std::string& f : vxtest::SampleFiles("nfce")) files.push_back(f);
    int checked = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        TOrqaNFe component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromFile(path));
        const TNFe& nfe = component.Documents().ItemAt(0).Document();
        const struct {
            std::string doc, ie, uf;
        } parties[] = {
            {nfe.Emit.CNPJCPF, nfe.Emit.IE, nfe.Emit.EnderEmit.UF},
            {nfe.Dest.CNPJCPF, nfe.Dest.IE, nfe.Dest.EnderDest.UF},
        };
        for (const auto& p : parties) {
            if (!p.doc.empty() && !kNotReal.count(p.doc)) {
                const bool valid = p.doc.size() <= 11 ? framework::IsValidCpf(p.doc) : framework::IsValidCnpj(p.doc);
                EXPECT_TRUE(valid) << p.doc;
                ++checked;
            }
            if (!p.ie.empty() && !kNotReal.count(p.ie)) {
                EXPECT_EQ(framework::ValidateStateRegistration(p.ie, p.uf), "") << p.uf << " " << p.ie;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
}  // namespace nfe
