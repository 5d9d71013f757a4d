#pragma once
// The service-address book: an INI text held in memory, naming the tax
// authorities' service addresses by section (model, state, environment) and
// key (service name, optionally with its layout version).
//
// Format: lines are trimmed; empty lines and lines beginning with ";" are
// ignored; "[name]" opens a section (name trimmed); any other line is an
// entry, key "=" value, both trimmed. Section and key names compare without
// regard to letter case. When a section name repeats, the first section of
// that name is the one read; within a section the first entry of a key is
// the one read. A section without entries counts as missing.
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class TServiceBook {
public:
    struct Entry {
        std::string key;
        std::string value;
    };

    // The file the book belongs to (the document component reads it into
    // the book when it is created, then fills the book from its settings).
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
    const std::string& FileName() const { return fileName_; }

    // Replaces the whole content by the parsed lines.
    void SetLines(const std::vector<std::string>& lines);
    void SetText(std::string_view text);

    // True when the section exists and holds at least one entry.
    bool SectionExists(std::string_view section) const;
    // The value of the first entry `key` of the section; `def` when absent.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def = {}) const;
    // The section's entries in book order; empty for a missing section.
    const std::vector<Entry>& Entries(std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    void AddLine(std::string_view line, Section*& current, bool& skipping);
    const Section* Find(std::string_view name) const;

    std::string fileName_;
    std::vector<Section> sections_;
};

}  // namespace framework
