// The TXT side of TGerador: while LayoutArquivoTXT holds a template, every
// group starts a record (the template lines marked "<ID>") and every field
// fills its placeholder "|TAG¨" in the lines of the current record.
#include <algorithm>
#include <unordered_set>

#include "framework/AsciiSearch.h"
#include "framework/TextConcat.h"
#include "framework/xml/Gerador.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

constexpr char kPlaceholderEnd = '\xA8';  // "¨"

// Every occurrence of `upperNeedle` in text[from..) replaced by `replacement`,
// the needle's ASCII letters compared without regard to case.
void ReplaceNoCase(std::string& text, std::size_t from, std::string_view upperNeedle,
                   std::string_view replacement) {
    std::string out;
    std::size_t copied = from;
    std::size_t at = FindNoCase(text, upperNeedle, from);
    if (at == std::string::npos) return;
    out.assign(text, 0, from);
    while (at != std::string::npos) {
        out.append(text, copied, at - copied);
        out += replacement;
        copied = at + upperNeedle.size();
        at = FindNoCase(text, upperNeedle, copied);
    }
    out.append(text, copied, std::string::npos);
    text = std::move(out);
}

// One record line as the TXT file holds it.
std::string FinishLine(std::string_view line, std::string_view documentId) {
    std::string s = rtl::ReplaceAll(line, "^ID^", documentId);
    // A placeholder left unfilled ("|TAG¨") becomes a bare "|".
    std::string cleared;
    cleared.reserve(s.size());
    for (char c : s) {
        if (c != kPlaceholderEnd) {
            cleared += c;
            continue;
        }
        const std::size_t bar = cleared.rfind('|');
        if (bar != std::string::npos) cleared.resize(bar + 1);
    }
    // The record marker "<NAME>" in front goes.
    if (!cleared.empty() && cleared[0] == '<') {
        const std::size_t close = cleared.find('>');
        if (close != std::string::npos) cleared.erase(0, close + 1);
    }
    // Record names longer than two characters end in a lower-case letter.
    const std::size_t bar = cleared.find('|');
    const std::size_t nameEnd = bar == std::string::npos ? cleared.size() : bar;
    if (nameEnd > 2 && cleared.compare(0, nameEnd, "NOTA FISCAL") != 0)
        cleared[nameEnd - 1] = rtl::LowerCase(std::string_view(&cleared[nameEnd - 1], 1))[0];
    return cleared;
}

}  // namespace

void TGerador::StartTxtLine(std::string_view id) {
    if (!TxtActive()) return;
    IDNivel = rtl::UpperCase(id);
    const std::string marker = Concat({"<", IDNivel, ">"});
    txtRecordStart_ = ArquivoFormatoTXT.size();
    for (const std::string& line : LayoutArquivoTXT) {
        if (FindNoCase(line, marker) == std::string::npos) continue;
        ArquivoFormatoTXT += line;
        ArquivoFormatoTXT += '\r';
    }
}

void TGerador::FillTxtField(std::string_view tag, std::string_view value) {
    if (!TxtActive()) return;
    const std::string placeholder = Concat({"|", rtl::UpperCase(tag), std::string_view(&kPlaceholderEnd, 1)});
    ReplaceNoCase(ArquivoFormatoTXT, std::min(txtRecordStart_, ArquivoFormatoTXT.size()),
                  placeholder, Concat({"|", value}));
}

void TGerador::FinishTxtOutput(std::string_view documentId) {
    if (!TxtActive()) return;
    const std::unordered_set<std::string> untouched(LayoutArquivoTXT.begin(), LayoutArquivoTXT.end());
    std::string result;
    std::size_t start = 0;
    while (start < ArquivoFormatoTXT.size()) {
        std::size_t end = ArquivoFormatoTXT.find('\r', start);
        if (end == std::string::npos) end = ArquivoFormatoTXT.size();
        const std::string line = ArquivoFormatoTXT.substr(start, end - start);
        start = end + 1;
        if (untouched.count(line) != 0) continue;
        result += FinishLine(line, documentId);
        result += "\r\n";
    }
    ArquivoFormatoTXT = std::move(result);
    txtRecordStart_ = ArquivoFormatoTXT.size();
}

}  // namespace framework
