// The developers' PDF tools (tools/): each writes into an output folder it
// makes when missing, and speaks to the terminal in UTF-8.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray errors;
};

// The environment of a machine without a display where the user chose no
// platform for Qt.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

QProcessEnvironment Offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

ToolRun RunTool(const char* tool, const QStringList& arguments, const QProcessEnvironment& environment = Offscreen())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(tool), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardError()};
}

// Each tool with a file it prints, into a folder two levels below one that
// exists: the folder is made and holds the PDF.
TEST(PdfTools, ToolsMakeAMissingOutputFolder)
{
    VX_SKIP_WITHOUT_SHARED();
    const struct {
        const char* tool;
        std::string file;
        QStringList options;
    } cases[] = {
        {VX_DANFE_PDF, vxtest::SharedDir() + "samples/nfe/spedda__nfe.xml", {}},
        {VX_DANFE_PDF, vxtest::SharedDir() + "samples/nfce/spedda__NFCeProd1.xml", {QStringLiteral("nfce")}},
        {VX_DACTE_PDF, vxtest::FixturesDir() + "dacte/dacte_aereo.xml", {}},
        {VX_DACTE_PDF, vxtest::FixturesDir() + "dacte/dacte_aereo.xml", {QStringLiteral("a5")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.options.join(u' ').toStdString());
        vxtest::TempDir dir;
        const QString folder = QString::fromStdString(dir.Path()) + QStringLiteral("novas/pastas/");
        const ToolRun run = RunTool(c.tool, QStringList{QString::fromStdString(c.file), folder} << c.options);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}).size(), 1);
    }
}

// On a server, without a display and with no platform asked for, each tool
// prints as it does on a desktop.
TEST(PdfTools, ToolsPrintWithoutADisplay)
{
    const struct {
        const char* tool;
        const char* file;
    } cases[] = {
        {VX_DANFE_PDF, "danfe/nfe_medicamento.xml"},
        {VX_DACTE_PDF, "dacte/dacte_aereo.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        vxtest::TempDir dir;
        const QString folder = QString::fromStdString(dir.Path());
        const ToolRun run =
            RunTool(c.tool, {QString::fromStdString(vxtest::FixturesDir() + c.file), folder}, WithoutDisplay());
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}).size(), 1);
    }
}

// A file holding one document twice (one key): each tool writes a PDF for
// each, the second named as the file's second document, none overwritten.
TEST(PdfTools, TwoDocumentsOfOneKeyGiveTwoPdfs)
{
    const struct {
        const char* tool;
        const char* file;
        const char* second;  // the second PDF's name
    } cases[] = {
        {VX_DANFE_PDF, "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml",
         "35180834128745000152550010000476121675985748-nfe-2.pdf"},
        {VX_DACTE_PDF, "dacte/dacte_aereo.xml", "42240302484555000343570020003396861082134657-cte-2.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        vxtest::TempDir dir;
        QFile source(QString::fromStdString(vxtest::FixturesDir() + c.file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray xml = source.readAll();
        const QString twice = QString::fromStdString(dir.Path()) + QStringLiteral("duas.xml");
        QFile file(twice);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml + xml);
        file.close();
        const QString folder = QString::fromStdString(dir.Path()) + QStringLiteral("pdf/");
        const ToolRun run = RunTool(c.tool, {twice, folder});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")});
        EXPECT_EQ(pdfs.size(), 2) << pdfs.join(u' ').toStdString();
        EXPECT_TRUE(pdfs.contains(QString::fromLatin1(c.second))) << pdfs.join(u' ').toStdString();
    }
}

// A document the reader refuses writes no PDF, and the tool says which
// field holds which value it could not read.
TEST(PdfTools, ARefusedDocumentNamesTheFieldAndItsValue)
{
    const struct {
        const char* tool;
        const char* fixture;
        const char* dhEmi;
    } cases[] = {
        {VX_DANFE_PDF, "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml",
         "<dhEmi>2018-08-16T11:55:31-03:00</dhEmi>"},
        {VX_DACTE_PDF, "dacte/dacte_aereo.xml", "<dhEmi>2024-03-27T00:00:00-03:00</dhEmi>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        vxtest::TempDir dir;
        std::string bytes = rtl::ReadFileBytes(vxtest::FixturesDir() + c.fixture);
        const std::size_t at = bytes.find(c.dhEmi);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, std::strlen(c.dhEmi), "<dhEmi>ontem</dhEmi>");
        rtl::WriteFileBytes(dir.Path() + "ontem.xml", bytes);
        const QString folder = QString::fromStdString(dir.Path()) + QStringLiteral("pdf/");
        const ToolRun run = RunTool(c.tool, {QString::fromStdString(dir.Path() + "ontem.xml"), folder});
        EXPECT_EQ(run.exitCode, 1);
        // The message is the tool's last line (Qt may warn before it).
        EXPECT_EQ(QString::fromUtf8(run.errors).trimmed().split(u'\n').last(),
                  QStringLiteral(u"'ontem' não é uma data e hora válida no campo dhEmi"));
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.pdf")}).isEmpty());
    }
}

// A file holding nothing the tool prints says so: no NF-e for the receipt,
// as for the DANFE, and a CT-e OS, which the program does not print, for
// what it is.
TEST(PdfTools, AFileWithNothingToPrintSaysWhy)
{
    vxtest::TempDir dir;
    const std::string cteOS = dir.Path() + "cte-os.xml";
    rtl::WriteFileBytes(cteOS, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTeOS versao=\"3.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"3.00\" Id=\"CTe"
                               "35170799999999999999670000000000261309301440\"><ide><mod>67</mod><nCT>26</nCT>"
                               "</ide></infCte></CTeOS>");
    const struct {
        const char* tool;
        std::string file;
        QStringList options;
        QString message;
    } cases[] = {
        {VX_DANFE_PDF, cteOS, {QStringLiteral("nfce")}, QStringLiteral(u"Nenhuma NF-e carregada para imprimir.")},
        {VX_DANFE_PDF, vxtest::FixturesDir() + "dacte/dacte_aereo.xml", {QStringLiteral("nfce")},
         QStringLiteral(u"Nenhuma NF-e carregada para imprimir.")},
        {VX_DACTE_PDF, cteOS, {}, QStringLiteral(u"O arquivo contém um CT-e OS, que o programa não imprime.")},
        {VX_DACTE_PDF, cteOS, {QStringLiteral("a5")},
         QStringLiteral(u"O arquivo contém um CT-e OS, que o programa não imprime.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.file + " " + c.options.join(u' ').toStdString());
        const QString folder = QString::fromStdString(dir.Path()) + QStringLiteral("pdf/");
        const ToolRun run = RunTool(c.tool, QStringList{QString::fromStdString(c.file), folder} << c.options);
        EXPECT_EQ(run.exitCode, 1);
        // The message is the tool's last line (Qt may warn before it).
        EXPECT_EQ(QString::fromUtf8(run.errors).trimmed().split(u'\n').last(), c.message);
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.pdf")}).isEmpty());
    }
}

// A message of the program's own (a file that cannot be opened) reaches the
// terminal as UTF-8, its accented letters whole.
TEST(PdfTools, MessagesAreWrittenInUtf8)
{
    vxtest::TempDir dir;
    const QString missing = QString::fromStdString(dir.Path()) + QStringLiteral("ausente.xml");
    for (const char* tool : {VX_DANFE_PDF, VX_DACTE_PDF}) {
        SCOPED_TRACE(tool);
        const ToolRun run = RunTool(tool, {missing, QString::fromStdString(dir.Path())});
        EXPECT_EQ(run.exitCode, 1);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString message = utf8.decode(run.errors);
        EXPECT_FALSE(utf8.hasError()) << run.errors.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral(u"Não foi possível abrir o arquivo"))) << message.toStdString();
    }
}

}  // namespace
