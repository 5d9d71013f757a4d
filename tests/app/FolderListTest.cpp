// The folder list offers only what can be entered as a folder: a link is
// listed by what it leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <QStringList>

#include "app/FolderControls.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The names of the current folder's subfolders (the rows after the path
// from the root).
QStringList Subfolders(const app::TFolderList& list) {
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->data(Qt::UserRole).toString().section(u'/', 0, -2) == list.Directory())
            names << list.item(row)->text();
    return names;
}

TEST(FolderList, ListsOnlyWhatResolvesToAFolder) {
    vxtest::TempDir tmp;
    const std::string folder = tmp.Path() + "pasta";
    fs::create_directories(folder + "/notas");
    rtl::WriteFileBytes(folder + "/arquivo", "x");
    fs::create_directory_symlink(folder + "/notas", folder + "/atalho");
    fs::create_symlink("/dev/zero", folder + "/zero");
    fs::create_symlink(folder + "/arquivo", folder + "/para-arquivo");
    fs::create_symlink(folder + "/nada", folder + "/quebrado");
    ASSERT_EQ(mkfifo((folder + "/cano").c_str(), 0600), 0);
    fs::create_symlink(folder + "/cano", folder + "/para-cano");
    app::TFolderList list;
    list.SetDirectory(QString::fromStdString(folder));
    EXPECT_EQ(Subfolders(list), QStringList({QStringLiteral("atalho"), QStringLiteral("notas")}));
}

}  // namespace
