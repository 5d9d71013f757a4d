/*
 * Implements the shared DANFE text helpers declared in the header. Wrapping, joining, separators
 * and discount math are plain string and number routines; party numbers, dates and the access key
 * are formatted through the framework and rtl libraries.
 */
#include "nfe_print/DANFeText.h"

#include <cctype>

#include "framework/Util.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"

namespace nfe_print {

int BuscaDireita(std::string_view ch, std::string_view text)
{
    if (ch.size() != 1)
        return 0;
    // rfind gives a 0-based index, and adding 1 frees 0 to mean absent. For example, the last
    // blank of "ab cd e" is at index 5, so the result is 6.
    const std::size_t at = text.rfind(ch.front());
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void InsereLinhas(std::string_view text, int width, std::vector<std::string>& lines)
{
    if (width < 1)
        width = 1;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t length = text.size();
    std::size_t pos = 0;
    // Each line takes at least one character, so the loop ends.
    while (pos < length) {
        const std::string_view piece = text.substr(pos, w);
        std::string_view line = piece;
        // A ";" inside the piece ends the line just after it, even with room to spare. At width
        // 10, "ab;cdefghij" yields "ab;" first.
        const std::size_t semicolon = piece.find(';');
        if (semicolon != std::string_view::npos) {
            line = piece.substr(0, semicolon + 1);
        } else if (piece.size() == w && piece.back() == ' ') {
            line = piece;
        } else if (length - pos > w) {
            // More text follows the piece: break after its last blank, or
            // cut the word when there is none.
            const int lastBlank = BuscaDireita(" ", piece);
            // The 1-based blank position equals the length up to and including that blank. For the
            // piece "abc de" with more text after it, the result is 4, so the line is "abc " and
            // the next line starts after the blank.
            line = piece.substr(0, lastBlank > 0 ? static_cast<std::size_t>(lastBlank) : piece.size());
        }
        pos += line.size();
        // pos has already moved past the blank, so dropping it changes only the stored line, never
        // what comes next.
        if (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        lines.emplace_back(line);
    }
}

std::string JoinWrappedLines(const std::vector<std::string>& lines, std::size_t first)
{
    std::string joined;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!joined.empty() && !line.empty() && joined.back() != ' ' && line.front() != ' ')
            joined.push_back(' ');
        joined += line;
    }
    return joined;
}

std::string QuebraLinha(bool lineBreakBetweenFacts) { return lineBreakBetweenFacts ? "\r\n" : " - "; }

double ManterDesPro(bool asPercentage, double discount, double productValue)
{
    if (!asPercentage)
        return discount;
    // For example, a discount of 5 on a product value of 200 gives 2.5 (percent).
    return discount > 0 && productValue > 0 ? discount * 100 / productValue : 0;
}

std::string TrataDocumento(std::string_view number)
{
    if (number.empty())
        return {};
    // Only the length decides the caption: any length other than 14, including 11 digits, gets "
    // CPF: ".
    return (number.size() == 14 ? " CNPJ: " : " CPF: ") + framework::FormatCnpjOrCpf(number);
}

std::string LocaleDateOrEmpty(rtl::TDateTime value)
{
    // A TDateTime of 0 stands for a date the document leaves out.
    return value == 0 ? std::string() : rtl::FormatDateTime("ddddd", value);
}

std::string LocaleDateTimeOrEmpty(rtl::TDateTime value)
{
    return value == 0 ? std::string() : rtl::FormatDateTime("c", value);
}

std::string DanfePdfFileName(std::string_view id) { return AccessKeyOfId(id) + "-nfe.pdf"; }

}  // namespace nfe_print
