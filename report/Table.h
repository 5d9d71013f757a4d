#pragma once
// A small in-memory table of text fields with fixed sizes, walked record by
// record; it can drive a detail band.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace report {

class Table {
public:
    // Defines a text field; a value longer than `size` characters is cut.
    void AddField(std::string name, int size);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    bool HasField(std::string_view name) const;

    // Appends an empty record and makes it the current one.
    void Append();
    // Removes every record.
    void Clear();

    // Value of a field of the current record. Raises EReportError for an
    // unknown field or when there is no current record.
    const std::string& Value(std::string_view field) const;
    void SetValue(std::string_view field, std::string_view value);

    // Walking: First, Next, Eof (past the last record, or empty).
    void First();
    void Next();
    bool Eof() const { return current_ >= records_.size(); }
    int RecordCount() const { return static_cast<int>(records_.size()); }
    // 1-based number of the current record. Stepping past the last record
    // sets Eof but leaves the cursor on that record, so RecNo() stays the
    // last record's number (RecordCount()); 0 when the table is empty.
    int RecNo() const { return records_.empty() ? 0 : static_cast<int>(std::min(current_, records_.size() - 1)) + 1; }

private:
    struct Field {
        std::string name;
        int size;
    };
    std::size_t FieldIndex(std::string_view name) const;
    std::vector<std::string>& CurrentRecord();
    const std::vector<std::string>& CurrentRecord() const;

    std::vector<Field> fields_;
    std::vector<std::vector<std::string>> records_;
    std::size_t current_ = 0;
};

}  // namespace report
