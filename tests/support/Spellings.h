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

// What a fresh component of type Component (NF-e or CT-e) reads from the
// text: its failure, if any, the number of documents, and each document as
// describe(model) tells it.
template <class Component, class Describe>
std::string ReadDocuments(const std::string& text, Describe describe) {
    Component component;
    std::string read;
    try {
        component.Documents().LoadDocumentsFromText(text);
    } catch (const std::exception& e) {
        read = std::string("failed: ") + e.what() + "\n";
    }
    read += "documents " + std::to_string(component.Documents().Count());
    for (int i = 0; i < component.Documents().Count(); ++i)
        read += "\n" + describe(component.Documents().ItemAt(i).Document());
    return read;
}

// A spelling: its name and its edits.
struct Spelling {
    const char* name;
    Edits edits;
};

}  // namespace vxtest
