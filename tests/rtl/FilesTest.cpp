#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/IniFile.h"
#include "rtl/OwnedList.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Files, WritesReadsAndReportsFailures) {
    vxtest::TempDir tmp;
    const std::string path = tmp.Path() + "a.txt";
    rtl::WriteFileBytes(path, std::string("x\0y", 3));
    rtl::AppendFileBytes(path, "z");
    EXPECT_EQ(rtl::ReadFileBytes(path), std::string("x\0yz", 4));
    EXPECT_THROW(rtl::ReadFileBytes(tmp.Path() + "missing"), rtl::EFOpenError);
    EXPECT_THROW(rtl::ReadFileBytes(tmp.Path()), rtl::EFOpenError);
    EXPECT_THROW(rtl::WriteFileBytes(tmp.Path() + "no/such/dir/f", "x"), rtl::EFCreateError);
    EXPECT_TRUE(rtl::ForceDirectories(tmp.Path() + "p/q/r/"));
    EXPECT_TRUE(rtl::DirectoryExists(tmp.Path() + "p/q/r"));
}

// System error texts reach the user in Portuguese, whatever the machine's
// language, also in the message of a file that cannot be opened.
TEST(Files, SystemErrorsAreInPortuguese) {
    const std::pair<int, const char*> cases[] = {
        {EACCES, "Permissão negada"},
        {ENOENT, "Arquivo ou diretório inexistente"},
        {EISDIR, "É um diretório"},
        {ENOSPC, "Não há espaço disponível no dispositivo"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(rtl::SystemErrorText(number), text) << number;
    vxtest::TempDir tmp;
    try {
        rtl::ReadFileBytes(tmp.Path() + "sumiu.xml");
        FAIL() << "no exception";
    } catch (const rtl::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Não foi possível abrir o arquivo " + tmp.Path() +
                                   "sumiu.xml. Arquivo ou diretório inexistente");
    }
}

TEST(Files, PathParts) {
    EXPECT_EQ(rtl::ExtractFilePath("/a/b/c.xml"), "/a/b/");
    EXPECT_EQ(rtl::ExtractFileName("/a/b/c.xml"), "c.xml");
    EXPECT_EQ(rtl::ExtractFileExt("/a/b.d/c"), "");
    EXPECT_EQ(rtl::ExtractFileExt("c.tar.XML"), ".XML");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter("/a//"), "/a");
}

TEST(Files, MaskIgnoresLetterCase) {
    EXPECT_TRUE(rtl::MatchesMask("NOTA.XML", "*.xml"));
    EXPECT_TRUE(rtl::MatchesMask("a.b.xml", "*.xml"));
    EXPECT_FALSE(rtl::MatchesMask("nota.xml.bak", "*.xml"));
    EXPECT_TRUE(rtl::MatchesMask("n1.xml", "n?.xml"));
    EXPECT_FALSE(rtl::MatchesMask("n12.xml", "n?.xml"));
}

TEST(IniFile, ReadsWritesAndComparesWithoutCase) {
    vxtest::TempDir tmp;
    const std::string path = tmp.Path() + "Config.ini";
    {
        rtl::TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("Geral", "Caminho", "padrão"), "padrão");
        ini.WriteString("Geral", "Caminho", "/home/ana/notas");
    }
    rtl::TIniFile again(path);
    EXPECT_EQ(again.ReadString("GERAL", "caminho", ""), "/home/ana/notas");
    auto mem = rtl::TIniFile::FromText("; c\r\n[SP]\r\nUsar = PR \r\nN=1\n[sp]\nN=2\n");
    EXPECT_EQ(mem.ReadString("sp", "usar", ""), "PR");
    // Of repeated sections and keys the first counts; the others are kept.
    EXPECT_EQ(mem.ReadInteger("SP", "N", 0), 1);
    EXPECT_EQ(rtl::TIniFile::FromText("[a]\nk=1\nK=2\n").ReadString("A", "k", ""), "1");
    EXPECT_EQ(mem.Sections().size(), 2u);
    mem.WriteString("SP", "N", "3");
    EXPECT_EQ(mem.ToText(), "[SP]\nUsar=PR\nN=3\n\n[sp]\nN=2\n");
    EXPECT_THROW(rtl::TIniFile(tmp.Path() + "none/x.ini").WriteString("a", "b", "c"),
                 rtl::EFCreateError);
}

TEST(OwnedList, TypedAccessAndDeepCopy) {
    rtl::TOwnedList<std::string> list;
    list.AddItem() = "a";
    list.AddItem() = "b";
    EXPECT_EQ(list.ItemAt(1), "b");
    EXPECT_THROW(list.ItemAt(2), rtl::EListError);
    EXPECT_THROW(list.ItemAt(-1), rtl::EListError);
    auto copy = list;
    copy.ItemAt(0) = "z";
    EXPECT_EQ(list.ItemAt(0), "a");
    std::string joined;
    for (const auto& s : list) joined += s;
    EXPECT_EQ(joined, "ab");
}

}  // namespace
