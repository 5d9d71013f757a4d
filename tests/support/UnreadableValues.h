#pragma once
// The cases of a value a reader cannot convert, shared by the NF-e and the
// CT-e: a real document with one value changed, loaded through a
// collection as the window and the tools load a file, must be refused with
// the conversion error the Parts give (the plain or the variant one) and a
// message naming the field and quoting its whole value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Exceptions.h"

namespace vxtest {

// The text with its first `from` replaced by `to`.
inline std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

enum class Raised { kConvert, kVariant };

struct UnreadableCase {
    const char* conversion;
    std::string text;
    Raised raised;
    const char* message;
};

// Each case's text loaded into a fresh component of the kind: refused with
// its error and its message.
template <class Component>
void ExpectRefused(const std::vector<UnreadableCase>& cases) {
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.conversion);
        Component component;
        try {
            component.Documents().LoadDocumentsFromText(c.text);
            ADD_FAILURE() << "the document was not refused";
        } catch (const rtl::EVariantTypeCastError& e) {
            EXPECT_EQ(c.raised, Raised::kVariant);
            EXPECT_EQ(e.Message(), c.message);
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(c.raised, Raised::kConvert);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

}  // namespace vxtest
