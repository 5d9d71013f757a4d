/*
 * Looks up the group that a tax code is written in. A Simples Nacional code is found by a linear
 * search of kIcmsSnGroups, whose row gives both its suffix and its layout text. A regular code is
 * looked up by value in kIcmsGroupLayoutIds.
 */
#include "framework/codes/IcmsGroupIds.h"

#include <iterator>

#include "framework/codes/CodeTable.h"

namespace framework {
namespace {

// Value, group suffix, layout identifier.
struct IcmsSnGroup {
    TzorCSOSNIcms value;
    std::string_view suffix;
    std::string_view layoutId;
};

// Several codes share one group: 103, 300 and 400 write the group of 102, and 203 writes that of
// 202.
constexpr IcmsSnGroup kIcmsSnGroups[] = {
    {TzorCSOSNIcms::csosn101, "101", "10c"},
    {TzorCSOSNIcms::csosn102, "102", "10d"},
    {TzorCSOSNIcms::csosn103, "102", "10d"},
    {TzorCSOSNIcms::csosn300, "102", "10d"},
    {TzorCSOSNIcms::csosn400, "102", "10d"},
    {TzorCSOSNIcms::csosn201, "201", "10e"},
    {TzorCSOSNIcms::csosn202, "202", "10f"},
    {TzorCSOSNIcms::csosn203, "202", "10f"},
    {TzorCSOSNIcms::csosn500, "500", "10g"},
    {TzorCSOSNIcms::csosn900, "900", "10h"},
};

// Returns the first row with the value; nullptr, and so the empty text, for a code without a row.
const IcmsSnGroup* FindIcmsSnGroup(TzorCSOSNIcms value) {
    for (const IcmsSnGroup& group : kIcmsSnGroups)
        if (group.value == value) return &group;
    return nullptr;
}

VX_CODE_ROWS(kIcmsGroupLayoutIds, TzorCSTIcms,
    {cst00, "02"},
    {cst10, "03"},
    {cst20, "04"},
    {cst30, "05"},
    {cst40, "06"},
    {cst41, "06"},
    {cst50, "06"},
    {cst51, "07"},
    {cst60, "08"},
    {cst70, "09"},
    {cst80, "10"},
    {cst81, "11"},
    {cst90, "12"},
    {cstPart10, "10a"},
    {cstPart90, "10a"},
    {cstRep41, "10b"});

// Sixteen rows; cst40, cst41 and cst50 share "06", and both partitions share "10a".
static_assert(std::size(kIcmsGroupLayoutIds) == 16);

}  // namespace

std::string GetIcmsSnGroupSuffix(TzorCSOSNIcms value) {
    const IcmsSnGroup* group = FindIcmsSnGroup(value);
    return group ? std::string(group->suffix) : std::string();
}

std::string GetIcmsSnGroupLayoutId(TzorCSOSNIcms value) {
    const IcmsSnGroup* group = FindIcmsSnGroup(value);
    return group ? std::string(group->layoutId) : std::string();
}

std::string GetIcmsGroupLayoutId(TzorCSTIcms value) { return LookupTextByValue(value, kIcmsGroupLayoutIds); }

}  // namespace framework
