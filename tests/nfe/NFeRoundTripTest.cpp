// Read -> write -> read -> write: a document that loads is written the same
// way every time. Each file of the NF-e round-trip regression inputs is such
// a document, some with what the writer must show besides.
#include <gtest/gtest.h>

#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

TEST(NFeRoundTripTest, EveryRegressionInputIsAFixedPoint) {
    const std::vector<std::string> files = vxtest::RegressionInputs("nfe_roundtrip");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const vxtest::RoundTripTexts texts = vxtest::WriteTwice<TOrqaNFe>(rtl::ReadFileBytes(file));
        EXPECT_FALSE(texts.first.empty());
        EXPECT_EQ(texts.first, texts.second);
    }
}

}  // namespace
}  // namespace nfe
