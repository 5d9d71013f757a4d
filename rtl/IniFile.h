#pragma once
// INI text: sections and keys compared without regard to letter case; values
// are the text after the first "=", trimmed; of repeated sections or keys the
// first one counts (all are kept). A TIniFile bound to a path
// writes the whole file back at every WriteString and raises when that fails.
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TIniFile {
public:
    // Reads the file when it exists (an absent file is an empty INI).
    explicit TIniFile(std::string path);
    // An INI held in memory only (WriteString changes the memory copy).
    static TIniFile FromText(std::string_view text);

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSection(std::string_view section) const;  // its keys
    std::vector<std::string> Sections() const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    std::string ToText() const;

private:
    TIniFile() = default;
    void Parse(std::string_view text);
    void Save() const;
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* FindSection(std::string_view name) const;
    std::string path_;
    std::vector<Section> sections_;
};

}  // namespace rtl
