/*
 * Parses the service-address book's INI text into sections of entries and reads them back by name.
 * SetLines and SetText clear the book and feed each line to AddLine, which carries the open
 * section and a skip flag from one line to the next. The look-ups go through Find, a
 * case-insensitive linear search that returns the first section of a name.
 */
#include "framework/component/ServiceBook.h"

#include "rtl/Strings.h"

namespace framework {

void TServiceBook::AddLine(std::string_view raw, Section*& current, bool& skipping) {
    const std::string_view line = rtl::TrimView(raw);
    if (line.empty() || line.front() == ';') return;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        const std::string name = rtl::Trim(line.substr(1, line.size() - 2));
        // A repeated section name: the first section of that name counts.
        skipping = Find(name) != nullptr;
        // emplace_back may move earlier sections, but current only ever points at the last one and
        // is set again at each header.
        current = skipping ? nullptr : &sections_.emplace_back(Section{name, {}});
        return;
    }
    // Entry lines before any section header, or inside a repeated section, are dropped.
    if (!current || skipping) return;
    const size_t eq = line.find('=');
    Entry entry;
    // A line without "=" becomes a key with an empty value.
    entry.key = rtl::Trim(eq == std::string_view::npos ? line : line.substr(0, eq));
    if (eq != std::string_view::npos) entry.value = rtl::Trim(line.substr(eq + 1));
    current->entries.push_back(std::move(entry));
}

void TServiceBook::SetLines(const std::vector<std::string>& lines) {
    sections_.clear();
    Section* current = nullptr;
    bool skipping = false;
    for (const std::string& line : lines) AddLine(line, current, skipping);
}

void TServiceBook::SetText(std::string_view text) {
    sections_.clear();
    Section* current = nullptr;
    bool skipping = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        AddLine(text.substr(start, end - start), current, skipping);
        // A CRLF pair leaves an empty stretch between CR and LF, which AddLine drops as an empty
        // line.
        start = end + 1;
    }
}

const TServiceBook::Section* TServiceBook::Find(std::string_view name) const {
    for (const Section& s : sections_)
        if (rtl::AnsiSameText(s.name, name)) return &s;
    return nullptr;
}

bool TServiceBook::SectionExists(std::string_view section) const {
    const Section* s = Find(section);
    return s && !s->entries.empty();
}

std::string TServiceBook::ReadString(std::string_view section, std::string_view key,
                                     std::string_view def) const {
    if (const Section* s = Find(section))
        for (const Entry& e : s->entries)
            if (rtl::AnsiSameText(e.key, key)) return e.value;
    return std::string(def);
}

const std::vector<TServiceBook::Entry>& TServiceBook::Entries(std::string_view section) const {
    static const std::vector<Entry> kNone;
    const Section* s = Find(section);
    return s ? s->entries : kNone;
}

}  // namespace framework
