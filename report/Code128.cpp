#include "report/Code128.h"

#include "report/ReportError.h"

namespace report {

namespace {

// Bar/space widths of the 107 symbols of Code 128 (values 0 to 102, start A,
// start B, start C, stop).
constexpr const char* kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

constexpr int kCodeB = 100;
constexpr int kStartC = 105;
constexpr int kStop = 106;

}  // namespace

const char* Code128Pattern(int value)
{
    if (value < 0 || value > kStop)
        throw EReportError("Valor de símbolo Code 128 inválido");
    return kPatterns[value];
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits starting at `at`.
std::size_t DigitRun(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - at;
}

// Digits-only texts: subset C throughout, an odd last digit in subset B.
std::vector<int> DigitValues(std::string_view digits)
{
    std::vector<int> values{kStartC};
    std::size_t i = 0;
    for (; i + 1 < digits.size(); i += 2)
        values.push_back((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
    if (i < digits.size()) {
        values.push_back(kCodeB);
        values.push_back(digits[i] - ' ');  // subset B: value = character code - 32
    }
    return values;
}

// Texts with other characters: subset B for them, subset C for every run of
// four digits or more (an even number of its digits), so a key with a few
// letters stays nearly as compact as a digits-only one.
std::vector<int> MixedValues(std::string_view text)
{
    constexpr int kStartB = 104;
    constexpr int kCodeC = 99;
    std::vector<int> values;
    bool inC = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t run = DigitRun(text, i);
        if (run >= 4 || (inC && run >= 2)) {
            if (values.empty())
                values.push_back(kStartC);
            else if (!inC)
                values.push_back(kCodeC);
            inC = true;
            const std::size_t pairs = run / 2;
            for (std::size_t k = 0; k < pairs; ++k, i += 2)
                values.push_back((text[i] - '0') * 10 + (text[i + 1] - '0'));
            continue;
        }
        if (values.empty())
            values.push_back(kStartB);
        else if (inC)
            values.push_back(kCodeB);
        inC = false;
        values.push_back(text[i] - ' ');
        ++i;
    }
    return values;
}

}  // namespace

std::vector<int> Code128Values(std::string_view text)
{
    bool digitsOnly = true;
    for (char c : text) {
        if (c < ' ' || c > '~')
            throw EReportError("Código de barras inválido: \"" + std::string(text) +
                               "\" (o código 128 aceita apenas caracteres ASCII visíveis)");
        digitsOnly = digitsOnly && IsDigit(c);
    }
    std::vector<int> values = digitsOnly ? DigitValues(text) : MixedValues(text);
    long checksum = values[0];
    for (std::size_t k = 1; k < values.size(); ++k)
        checksum += static_cast<long>(k) * values[k];
    values.push_back(static_cast<int>(checksum % 103));
    values.push_back(kStop);
    return values;
}

std::vector<int> EncodeCode128(std::string_view digits)
{
    std::vector<int> modules;
    if (digits.empty())
        return modules;
    for (int value : Code128Values(digits))
        for (const char* p = Code128Pattern(value); *p; ++p)
            modules.push_back(*p - '0');
    return modules;
}

}  // namespace report
