#include "rtl/IniFile.h"

#include "rtl/Convert.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace rtl {

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
    if (FileExists(path_)) Parse(ReadFileBytes(path_));
}

TIniFile TIniFile::FromText(std::string_view text) {
    TIniFile ini;
    ini.Parse(text);
    return ini;
}

void TIniFile::Parse(std::string_view text) {
    Section* current = nullptr;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = TrimView(text.substr(start, end - start));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            // A repeated section is kept (and written back) as it stands, but
            // lookups find the first one; likewise the first of repeated keys.
            current = &sections_.emplace_back(Section{Trim(line.substr(1, line.size() - 2)), {}});
        } else if (current) {
            const auto eq = line.find('=');
            std::string key = Trim(eq == std::string_view::npos ? line : line.substr(0, eq));
            std::string value = eq == std::string_view::npos ? std::string() : Trim(line.substr(eq + 1));
            current->entries.push_back({std::move(key), std::move(value)});
        }
        if (end == text.size()) break;
    }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
    for (const auto& s : sections_)
        if (AnsiSameText(s.name, name)) return &s;
    return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    if (const Section* s = FindSection(section))
        for (const auto& e : s->entries)
            if (AnsiSameText(e.key, key)) return e.value;
    return std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    if (const Section* s = FindSection(section))
        for (const auto& e : s->entries)
            if (AnsiSameText(e.key, key)) return true;
    return false;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const auto& e : s->entries) keys.push_back(e.key);
    return keys;
}

std::vector<std::string> TIniFile::Sections() const {
    std::vector<std::string> names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
    auto* s = const_cast<Section*>(FindSection(section));
    if (!s) s = &sections_.emplace_back(Section{std::string(section), {}});
    bool found = false;
    for (auto& e : s->entries)
        if (AnsiSameText(e.key, key)) {
            e.value = std::string(value);
            found = true;
            break;
        }
    if (!found) s->entries.push_back({std::string(key), std::string(value)});
    if (!path_.empty()) Save();
}

std::string TIniFile::ToText() const {
    std::string text;
    for (const auto& s : sections_) {
        if (!text.empty()) text += "\n";
        text += "[" + s.name + "]\n";
        for (const auto& e : s.entries) text += e.key + "=" + e.value + "\n";
    }
    return text;
}

void TIniFile::Save() const { WriteFileBytes(path_, ToText()); }

}  // namespace rtl
