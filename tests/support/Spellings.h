#pragma once
// A file written another way: the tests of the spellings XML allows edit a
// real file here and there and compare what is read or printed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vxtest {

// Each edit replaces the first occurrence of its first text by its second.
using Edits = std::vector<std::pair<std::string, std::string>>;

// The text with each edit made; an edit whose text is missing fails the test.
inline std::string Edited(std::string text, const Edits& edits) {
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// A spelling: its name and its edits.
struct Spelling {
    const char* name;
    Edits edits;
};

}  // namespace vxtest
