// Read -> write -> read -> write: a CT-e that loads is written the same way
// every time. Each file of the CT-e round-trip regression inputs is such a
// document, some with what the writer must show besides.
#include <gtest/gtest.h>

#include "cte/OrqaCTe.h"
#include "rtl/Files.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

TEST(CTeRoundTripTest, EveryRegressionInputIsAFixedPoint) {
    const std::vector<std::string> files = vxtest::RegressionInputs("cte_roundtrip");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const vxtest::RoundTripTexts texts = vxtest::WriteTwice<TOrqaCTe>(rtl::ReadFileBytes(file));
        EXPECT_FALSE(texts.first.empty());
        EXPECT_EQ(texts.first, texts.second);
    }
}

}  // namespace
}  // namespace cte
