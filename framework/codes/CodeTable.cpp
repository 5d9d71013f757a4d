/*
 * Searches the position-addressed text lists with IsCodeOfRow, so they ignore letter case as the
 * code tables do, but stop at the first match.
 */
#include "framework/codes/CodeTable.h"

namespace framework {

int LookupIndexByText(std::string_view text, std::span<const std::string_view> texts, bool& ok) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (IsCodeOfRow(text, texts[i])) {
            ok = true;
            return static_cast<int>(i);
        }
    }
    ok = false;
    return 0;
}

std::string LookupTextByIndex(int index, std::span<const std::string_view> texts) {
    // Testing the sign before the cast keeps -1 from wrapping to a huge position.
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) return std::string();
    return std::string(texts[static_cast<std::size_t>(index)]);
}

}  // namespace framework
