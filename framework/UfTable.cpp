#include "framework/UfTable.h"

#include <iterator>
#include <string_view>

namespace framework {
namespace {

struct UfRow {
    int code;
    std::string_view abbreviation;
};

constexpr UfRow kUfTable[] = {
    {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
    {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
    {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
    {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"},
};
static_assert(std::size(kUfTable) == 27);

}  // namespace

std::string LookupUfAbbreviation(int code) {
    for (const UfRow& row : kUfTable)
        if (row.code == code) return std::string(row.abbreviation);
    return std::string();
}

}  // namespace framework
