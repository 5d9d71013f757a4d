#include "report/Table.h"

#include "report/ReportError.h"
#include "rtl/Strings.h"

namespace report {

void Table::AddField(std::string name, int size)
{
    if (HasField(name))
        throw EReportError("Campo duplicado: " + name);
    if (size < 1)
        throw EReportError("Tamanho inválido para o campo " + name);
    fields_.push_back({std::move(name), size});
    for (auto& record : records_)
        record.emplace_back();
}

bool Table::HasField(std::string_view name) const
{
    for (const Field& field : fields_)
        if (rtl::SameText(field.name, name))
            return true;
    return false;
}

std::size_t Table::FieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (rtl::SameText(fields_[i].name, name))
            return i;
    throw EReportError("Campo '" + std::string(name) + "' não encontrado");
}

void Table::Append()
{
    records_.emplace_back(fields_.size());
    current_ = records_.size() - 1;
}

void Table::Clear()
{
    records_.clear();
    current_ = 0;
}

std::vector<std::string>& Table::CurrentRecord()
{
    if (Eof())
        throw EReportError("Não há registro atual");
    return records_[current_];
}

const std::vector<std::string>& Table::CurrentRecord() const
{
    if (Eof())
        throw EReportError("Não há registro atual");
    return records_[current_];
}

const std::string& Table::Value(std::string_view field) const
{
    const std::size_t index = FieldIndex(field);
    return CurrentRecord()[index];
}

void Table::SetValue(std::string_view field, std::string_view value)
{
    const std::size_t index = FieldIndex(field);
    const auto size = static_cast<std::size_t>(fields_[index].size);
    CurrentRecord()[index] = std::string(value.substr(0, size));
}

void Table::First() { current_ = 0; }

void Table::Next()
{
    if (current_ < records_.size())
        ++current_;
}

}  // namespace report
