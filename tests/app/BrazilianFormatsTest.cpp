// Every printout in Brazil's formats whatever the machine's language: each
// one, printed to PDF by the developers' tools (tools/) in a child process
// under a language that is not Portuguese and under Brazil's, gives the same
// text, title and keywords, with the protocol's date and time as
// DD/MM/YYYY hh:mm:ss.
#include <algorithm>
#include <locale.h>
#include <ostream>
#include <string>
#include <vector>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

struct Printout {
    const char* name;
    const char* tool;
    bool fromCorpus;      // a file of ../shared/samples, else one of our fixtures
    const char* file;
    const char* option;   // the tool's layout or paper; "" for its default
    const char16_t* title;
    std::vector<const char16_t*> shows;  // what the pages show, the protocol first
};

constexpr const char16_t* kNFeTitle = u"DANFE - Nota fiscal nº 000.047.612";
constexpr const char16_t* kNFeProtocol = u"135180553190074 12/05/2025 13:59:47";
constexpr const char16_t* kCTeTitle = u"DACTE - Conhecimento nº 099.203.223";
constexpr const char16_t* kCTeProtocol = u"2324240111249023 27/03/2024 20:17:16";

const Printout kPrintouts[] = {
    {"DanfeRetrato", VX_DANFE_PDF, false, "danfe/nfe_medicamento.xml", "retrato", kNFeTitle,
     {kNFeProtocol, u"QTD: 1.234,567", u"FAB: 09/01/2025", u"PMC: R$1.234,56"}},
    {"DanfePaisagem", VX_DANFE_PDF, false, "danfe/nfe_medicamento.xml", "paisagem", kNFeTitle,
     {kNFeProtocol, u"QTD: 1.234,567", u"PMC: R$1.234,56"}},
    {"DanfeSimplificado", VX_DANFE_PDF, false, "danfe/nfe_medicamento.xml", "simplificado", kNFeTitle,
     {kNFeProtocol}},
    {"Nfce", VX_DANFE_PDF, true, "samples/nfce/spedda__NFCeProd1.xml", "nfce",
     u"41170410422724000187650010000000071000012588",
     {u"141170488039743 27/04/2017 13:25:46", u"Emissão 27/04/2017 13:25:44"}},
    {"DacteA4", VX_DACTE_PDF, false, "dacte/dacte_aereo.xml", "", kCTeTitle,
     {kCTeProtocol, u"099.203.223"}},
    {"DacteA5", VX_DACTE_PDF, false, "dacte/dacte_aereo.xml", "a5", kCTeTitle,
     {kCTeProtocol, u"099.203.223"}},
};

void PrintTo(const Printout& printout, std::ostream* out) { *out << printout.name; }

// What a reader sees of a PDF.
struct PdfFacts {
    QString text;  // pdftotext -layout
    QString title;
    QString keywords;
};

QString Output(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(u' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString InfoLine(const QString& info, const QString& name)
{
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(name + u':')) return line.mid(name.size() + 1).trimmed();
    return {};
}

// The printout written by its tool under the machine language `language`
// (LANG, every LC_* removed) into `folder`.
PdfFacts PrintUnder(const QString& language, const Printout& printout, const std::string& input,
                    const std::string& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(QStringLiteral(u"LC_")) || name == QStringLiteral(u"LANGUAGE")) environment.remove(name);
    environment.insert(QStringLiteral(u"LANG"), language);
    environment.insert(QStringLiteral(u"QT_QPA_PLATFORM"), QStringLiteral(u"offscreen"));
    QStringList arguments{QString::fromStdString(input), QString::fromStdString(folder)};
    if (*printout.option) arguments << QString::fromUtf8(printout.option);
    Output(QString::fromUtf8(printout.tool), arguments, environment);

    const QStringList pdfs = QDir(QString::fromStdString(folder)).entryList({QStringLiteral(u"*.pdf")});
    EXPECT_EQ(pdfs.size(), 1) << language.toStdString();
    if (pdfs.size() != 1) return {};
    const QString pdf = QString::fromStdString(folder) + pdfs.front();
    const QString info = Output(QStringLiteral(u"pdfinfo"), {pdf});
    return {Output(QStringLiteral(u"pdftotext"), {QStringLiteral(u"-layout"), pdf, QStringLiteral(u"-")}), InfoLine(info, QStringLiteral(u"Title")),
            InfoLine(info, QStringLiteral(u"Keywords"))};
}

// The two texts line by line: each line that differs is reported.
void ExpectSameLines(const QString& english, const QString& brazilian)
{
    const QStringList a = english.split(u'\n'), b = brazilian.split(u'\n');
    EXPECT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        EXPECT_EQ(a[i].simplified().toStdString(), b[i].simplified().toStdString()) << "line " << i + 1;
}

bool LocaleInstalled(const char* name)
{
    locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (locale) freelocale(locale);
    return locale != static_cast<locale_t>(nullptr);
}

class BrazilianFormats : public ::testing::TestWithParam<Printout> {};

TEST_P(BrazilianFormats, ThePrintoutIsTheSameUnderAnyMachineLanguage)
{
    const Printout& printout = GetParam();
    if (printout.fromCorpus) VX_SKIP_WITHOUT_SHARED();
    ASSERT_TRUE(LocaleInstalled("pt_BR.UTF-8")) << "pt_BR.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    const std::string input =
        (printout.fromCorpus ? vxtest::SharedDir() : vxtest::FixturesDir()) + printout.file;

    vxtest::TempDir english, brazilian;
    const PdfFacts c = PrintUnder(QStringLiteral(u"C.UTF-8"), printout, input, english.Path());
    const PdfFacts br = PrintUnder(QStringLiteral(u"pt_BR.UTF-8"), printout, input, brazilian.Path());

    EXPECT_FALSE(c.text.isEmpty());
    ExpectSameLines(c.text, br.text);
    EXPECT_TRUE(c.text == br.text) << "the same lines, laid out differently";
    EXPECT_EQ(c.title.toStdString(), QString::fromUtf16(printout.title).toStdString());
    EXPECT_EQ(c.title.toStdString(), br.title.toStdString());
    EXPECT_EQ(c.keywords.toStdString(), br.keywords.toStdString());
    for (const char16_t* shown : printout.shows)
        EXPECT_TRUE(c.text.contains(QString::fromUtf16(shown))) << QString::fromUtf16(shown).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Printouts, BrazilianFormats, ::testing::ValuesIn(kPrintouts),
                         [](const ::testing::TestParamInfo<Printout>& info) { return std::string(info.param.name); });

}  // namespace
