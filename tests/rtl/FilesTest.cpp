/*
 * Exercises rtl's file and folder helpers, its INI reader and writer, and the owning list
 * TOwnedList, each file test working in its own TempDir. Failures are checked by exception type.
 * Where the user sees them, the full Portuguese message is checked too: a fixed sentence, the
 * path, ". " and the system error text, which does not follow the machine's language. The last
 * test runs a TOwnedList alongside a std::vector through adds, deletes, copies, moves and clears,
 * and checks that both hold the same items and that item addresses stay put.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/IniFile.h"
#include "rtl/OwnedList.h"
#include "tests/support/FolderRights.h"
#include "tests/support/TestSupport.h"

namespace {

// The embedded NUL shows that contents pass through as raw bytes. Reading a folder raises the same
// open error as reading a missing file.
TEST(Files, WritesReadsAndReportsFailures) {
    vxtest::TempDir tmp;
    const std::string path = tmp.Path() + "a.txt";
    rtl::WriteFileBytes(path, std::string("x\0y", 3));
    rtl::AppendFileBytes(path, "z");
    EXPECT_EQ(rtl::ReadFileBytes(path), std::string("x\0yz", 4));
    EXPECT_THROW(rtl::ReadFileBytes(tmp.Path() + "missing"), rtl::EFOpenError);
    EXPECT_THROW(rtl::ReadFileBytes(tmp.Path()), rtl::EFOpenError);
    EXPECT_THROW(rtl::WriteFileBytes(tmp.Path() + "no/such/dir/f", "x"), rtl::EFCreateError);
    // Every missing level is made, and a trailing delimiter is accepted.
    EXPECT_TRUE(rtl::ForceDirectories(tmp.Path() + "p/q/r/"));
    EXPECT_TRUE(rtl::DirectoryExists(tmp.Path() + "p/q/r"));
}

// The nearest folder that is there: the folder itself, else the parent
// nearest to it ("" for a relative path).
TEST(Files, NearestExistingFolder) {
    vxtest::TempDir tmp;
    // The base has no trailing slash, so each case joins its parts with "/".
    const std::string base = rtl::ExcludeTrailingPathDelimiter(tmp.Path());
    ASSERT_TRUE(rtl::ForceDirectories(base + "/a/b"));
    rtl::WriteFileBytes(base + "/a/f", "x");
    // A trailing slash is ignored. A path through a file (a/f/g) stops at that file's folder. The
    // root answers itself, and a relative path with no existing part gives "".
    const std::pair<std::string, std::string> cases[] = {
        {base + "/a/b", base + "/a/b"},   {base + "/a/b/", base + "/a/b"}, {base + "/a/b/c/d", base + "/a/b"},
        {base + "/a/f/g", base + "/a"},   {base + "/sumiu", base},         {"/", "/"},
        {"relativa/sumiu", ""},
    };
    for (const auto& [folder, nearest] : cases) EXPECT_EQ(rtl::NearestExistingFolder(folder), nearest) << folder;
}

// A folder that cannot be made leaves errno saying why; CreateFolders
// raises naming the folder that could not be made.
TEST(Files, ForceDirectoriesLeavesTheReasonInErrno) {
    vxtest::TempDir tmp;
    const std::string closed = tmp.Path() + "fechada";
    ASSERT_TRUE(rtl::ForceDirectories(closed));
    // While unwritable lives, closed refuses new subfolders.
    const vxtest::UnwritableFolders unwritable({closed});
    // errno is cleared first, so the check below shows that ForceDirectories itself set it.
    errno = 0;
    EXPECT_FALSE(rtl::ForceDirectories(closed + "/a/b"));
    EXPECT_EQ(errno, EACCES);
    try {
        // The message names closed/a, the first level that could not be made, not the whole path
        // asked for.
        rtl::CreateFolders(closed + "/a/b/");
        ADD_FAILURE() << "no error";
    } catch (const rtl::EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Não foi possível criar a pasta " + closed + "/a. Permissão negada");
    }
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
    // These texts are fixed in Portuguese whatever the machine's language.
    for (const auto& [number, text] : cases) EXPECT_EQ(rtl::SystemErrorText(number), text) << number;
    vxtest::TempDir tmp;
    try {
        // The open error's message joins the sentence, the path as given and the ENOENT text.
        rtl::ReadFileBytes(tmp.Path() + "sumiu.xml");
        FAIL() << "no exception";
    } catch (const rtl::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Não foi possível abrir o arquivo " + tmp.Path() +
                                   "sumiu.xml. Arquivo ou diretório inexistente");
    }
}

// A dot in a folder name is no extension. Only the last dot of the name starts it, and its case is
// kept. Every trailing delimiter is removed, not just one.
TEST(Files, PathParts) {
    EXPECT_EQ(rtl::ExtractFilePath("/a/b/c.xml"), "/a/b/");
    EXPECT_EQ(rtl::ExtractFileName("/a/b/c.xml"), "c.xml");
    EXPECT_EQ(rtl::ExtractFileExt("/a/b.d/c"), "");
    EXPECT_EQ(rtl::ExtractFileExt("c.tar.XML"), ".XML");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter("/a//"), "/a");
}

// "*" also matches dots, the mask must cover the whole name (so ".bak" fails), and "?" stands for
// exactly one character.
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
        // The inner block ends this object's life before the same path is read again.
        rtl::TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("Geral", "Caminho", "padrão"), "padrão");
        ini.WriteString("Geral", "Caminho", "/home/ana/notas");
    }
    rtl::TIniFile again(path);
    EXPECT_EQ(again.ReadString("GERAL", "caminho", ""), "/home/ana/notas");
    // FromText takes CRLF and LF lines, skips ';' comments and trims the spaces around keys and
    // values.
    auto mem = rtl::TIniFile::FromText("; c\r\n[SP]\r\nUsar = PR \r\nN=1\n[sp]\nN=2\n");
    EXPECT_EQ(mem.ReadString("sp", "usar", ""), "PR");
    // Of repeated sections and keys the first counts; the others are kept.
    EXPECT_EQ(mem.ReadInteger("SP", "N", 0), 1);
    EXPECT_EQ(rtl::TIniFile::FromText("[a]\nk=1\nK=2\n").ReadString("A", "k", ""), "1");
    // [SP] and [sp] stay two sections even though lookups treat them as one.
    EXPECT_EQ(mem.Sections().size(), 2u);
    mem.WriteString("SP", "N", "3");
    // Writing changes the first match. The text comes back with LF endings, no comment, no spaces
    // around '=', and a blank line between sections.
    EXPECT_EQ(mem.ToText(), "[SP]\nUsar=PR\nN=3\n\n[sp]\nN=2\n");
    // Writing under a folder that does not exist raises the create error.
    EXPECT_THROW(rtl::TIniFile(tmp.Path() + "none/x.ini").WriteString("a", "b", "c"),
                 rtl::EFCreateError);
}

TEST(OwnedList, TypedAccessAndDeepCopy) {
    rtl::TOwnedList<std::string> list;
    list.AddItem() = "a";
    list.AddItem() = "b";
    EXPECT_EQ(list.ItemAt(1), "b");
    // ItemAt checks both ends of the range.
    EXPECT_THROW(list.ItemAt(2), rtl::EListError);
    EXPECT_THROW(list.ItemAt(-1), rtl::EListError);
    // The copy is deep: changing it leaves the original's first item "a".
    auto copy = list;
    copy.ItemAt(0) = "z";
    EXPECT_EQ(list.ItemAt(0), "a");
    std::string joined;
    for (const auto& s : list) joined += s;
    EXPECT_EQ(joined, "ab");
}

// A list of none, one and several items (its only item kept in place of an
// array) against a vector that takes the same steps: adds, deletes at each
// end and inside, clears, copies and moves, with every reference to an item
// still valid after the items added later.
TEST(OwnedList, KeepsWhatAVectorKeepsThroughEveryStep) {
    // Checks a list against the vector through each way of reading it: iteration, Count, Empty and
    // operator[]. It also checks that ItemAt one past the end raises.
    const auto same = [](const rtl::TOwnedList<std::string>& list, const std::vector<std::string>& want) {
        std::vector<std::string> got;
        for (const std::string& s : list) got.push_back(s);
        EXPECT_EQ(got, want);
        EXPECT_EQ(list.Count(), static_cast<int>(want.size()));
        EXPECT_EQ(list.Empty(), want.empty());
        for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i], want[static_cast<std::size_t>(i)]);
        EXPECT_THROW(list.ItemAt(list.Count()), rtl::EListError);
    };
    // Sizes 0 to 9. A drop of -1 means no delete; otherwise each position, first, inner and last,
    // is deleted once.
    for (int size = 0; size <= 9; ++size) {
        for (int drop = -1; drop < size; ++drop) {
            rtl::TOwnedList<std::string> list;
            std::vector<std::string> want;
            std::vector<const std::string*> added;
            for (int i = 0; i < size; ++i) {
                const std::string text(static_cast<std::size_t>(20 + i), static_cast<char>('a' + i));
                // Odd items are assigned through AddItem and even ones handed over as a unique_ptr
                // through Add. Both forms give a reference to the stored item.
                added.push_back(i % 2 ? &(list.AddItem() = text) : &list.Add(std::make_unique<std::string>(text)));
                want.push_back(text);
            }
            // Addresses taken as each item was added still match after all the later adds.
            for (int i = 0; i < size; ++i) EXPECT_EQ(added[static_cast<std::size_t>(i)], &list[i]);
            if (drop >= 0) {
                list.Delete(drop);
                want.erase(want.begin() + drop);
            }
            same(list, want);
            const rtl::TOwnedList<std::string> copy = list;
            same(copy, want);
            // The moved-from list is empty and can still be used.
            rtl::TOwnedList<std::string> moved = std::move(list);
            same(moved, want);
            same(list, {});
            list.AddItem() = "m";  // a list moved from is an empty list
            same(list, {"m"});
            list = copy;
            list.AddItem() = "z";
            want.push_back("z");
            same(list, want);
            moved = std::move(list);
            same(moved, want);
            moved.Clear();
            same(moved, {});
            moved.AddItem() = "y";
            same(moved, {"y"});
        }
    }
}

}  // namespace
