#pragma once
// The shared walk over a code table: every value of an enumeration against
// its code, each code decoded back (exactly and in lower case), and no code
// for the number after the last value.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Strings.h"

namespace vxtest {

// One enumeration: the codes of its values in declaration order, joined by
// "|", and the values (by number) whose code decodes to another value.
struct EnumCodes {
    const char* name;
    int count;
    std::string_view codes;
    std::function<std::string(int)> encode;
    std::function<int(std::string_view, bool&)> decode;  // empty when never decoded
    std::vector<int> oneWay = {};
};

inline std::vector<std::string> SplitCodes(std::string_view codes) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = codes.find('|', start);
        parts.emplace_back(codes.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

inline void ExpectEveryValueEncodesToItsCodeAndDecodesBack(const EnumCodes& e) {
    SCOPED_TRACE(e.name);
    const std::vector<std::string> codes = SplitCodes(e.codes);
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(e.count));
    for (int v = 0; v < e.count; ++v) {
        EXPECT_EQ(e.encode(v), codes[v]) << "value " << v;
        if (!e.decode || std::find(e.oneWay.begin(), e.oneWay.end(), v) != e.oneWay.end()) continue;
        for (const std::string& code : {codes[v], rtl::AnsiLowerCase(codes[v])}) {
            bool ok = false;
            EXPECT_EQ(e.decode(code, ok), v) << "code \"" << code << '"';
            EXPECT_TRUE(ok) << "code \"" << code << '"';
        }
    }
    // The walk covered the whole enumeration: the number after the last
    // value has no code.
    EXPECT_EQ(e.encode(e.count), "");
}

}  // namespace vxtest

// An enumeration with Encode<Name> and Decode<Name>, as found where the macro
// is used; the optional last argument lists the one-way values.
#define VX_ENUM_CODES(Name, Type, Last, Codes, ...)                                             \
    ::vxtest::EnumCodes {                                                                       \
        #Name, static_cast<int>(Type::Last) + 1, Codes,                                         \
            [](int v) { return Encode##Name(static_cast<Type>(v)); },                           \
            [](std::string_view c, bool& ok) { return static_cast<int>(Decode##Name(c, ok)); }, \
            __VA_ARGS__                                                                         \
    }
#define VX_ENUM_CODES_ENCODE_ONLY(Name, Type, Last, Codes)                                      \
    ::vxtest::EnumCodes {                                                                       \
        #Name, static_cast<int>(Type::Last) + 1, Codes,                                         \
            [](int v) { return Encode##Name(static_cast<Type>(v)); }, nullptr                   \
    }
