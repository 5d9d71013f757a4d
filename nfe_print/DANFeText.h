#pragma once
// The text routines the DANFE layouts share: word-wrapping additional data
// into lines, the separators of item detail texts, discounts as amounts or
// percentages, party numbers with their caption, the dates a document may
// leave out, and the PDF file name of a document.
#include <string>
#include <string_view>
#include <vector>

#include "framework/Util.h"
#include "framework/codes/DFeUtil.h"
#include "rtl/DateTime.h"

namespace nfe_print {

// 1-based position of the last occurrence of the one character `ch` in the
// text; 0 when absent or when `ch` is not exactly one character.
int BuscaDireita(std::string_view ch, std::string_view text);

// Word-wraps the text into lines of at most `width` characters, appended to
// `lines`: a ";" always ends a line (it stays on it), a line otherwise ends
// after its last blank, and a line that starts with a blank loses it. Every
// character of the text is placed, however many lines it takes.
void InsereLinhas(std::string_view text, int width, std::vector<std::string>& lines);

// Joins lines into one text for rewrapping: a blank goes between two lines
// unless one of them already has it at the joint, so no two words glue.
std::string JoinWrappedLines(const std::vector<std::string>& lines, std::size_t first);

// CR LF, or " - " when the detail facts run on one line.
std::string QuebraLinha(bool lineBreakBetweenFacts);

// The discount as it prints: the amount, or with `asPercentage` its share of
// the product value in percent (0 when either is not above 0, so a zero
// total never divides).
double ManterDesPro(bool asPercentage, double discount, double productValue);

// "" for an empty number; " CNPJ: " before a 14-character number, else
// " CPF: ", followed by the formatted number.
std::string TrataDocumento(std::string_view number);

// DD/MM/YYYY (or the picture given), "" for a date the document does not
// hold (0), never 30/12/1899.
using framework::DisplayDateOrEmpty;
// The machine's short date / date and time; "" for 0.
std::string LocaleDateOrEmpty(rtl::TDateTime value);
std::string LocaleDateTimeOrEmpty(rtl::TDateTime value);

// The access key as it prints (letters kept), and in groups of four.
using framework::AccessKeyOfId;
using framework::FormatKeyInGroups;
// The PDF file name of a document: its access key (AccessKeyOfId: the
// letters and digits of its Id) followed by "-nfe.pdf"; nothing else of the
// Id reaches the name, so it cannot leave the PDF folder.
std::string DanfePdfFileName(std::string_view id);

}  // namespace nfe_print
