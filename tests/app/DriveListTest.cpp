// The drive list reads the machine's mount table: real volumes only, and a
// drive plugged in or taken out while the window is open shows in the list
// as soon as the user goes to it. The tests give it a mount table of their
// own.
#include <QApplication>
#include <QFocusEvent>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/app/FreshUserTest.h"
#include "tests/app/ModalBoxCloser.h"

namespace {

namespace fs = std::filesystem;

class DriveListTest : public apptest::FreshUserTest {
protected:
    void SetUp() override {
        FreshUserTest::SetUp();
        table_ = tmp_.Path() + "mounts";
        app::TDriveList::SetMountTable(QString::fromStdString(table_));
    }
    void TearDown() override { app::TDriveList::SetMountTable({}); }

    // A folder standing for a volume's mount point.
    std::string Volume(const std::string& name) {
        const std::string path = tmp_.Path() + "media/" + name;
        fs::create_directories(path);
        return path;
    }
    void WriteTable(const std::string& lines) { rtl::WriteFileBytes(table_, "/dev/sda1 / ext4 rw 0 0\n" + lines); }

    static QStringList Items(const QComboBox& list) {
        QStringList items;
        for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
        return items;
    }

    std::string table_;
};

// Pseudo file systems, system folders and mount points that are not there
// are no drives; a name with a blank comes escaped in the table.
TEST_F(DriveListTest, ListsRealVolumesOnly) {
    const std::string usb = Volume("PEN DRIVE");
    const std::string disk = Volume("dados");
    std::string escaped = usb;
    escaped.replace(escaped.find(' '), 1, "\\040");
    WriteTable("proc /proc proc rw 0 0\n"
               "tmpfs /tmp/x tmpfs rw 0 0\n"
               "/dev/sdc1 /run/media/x vfat rw 0 0\n"
               "/dev/sdb1 " + escaped + " vfat rw 0 0\n"
               "/dev/sdd1 " + tmp_.Path() + "media/sumiu ext4 rw 0 0\n"
               "/dev/sde1 " + disk + " ext4 rw 0 0\n");
    EXPECT_EQ(app::MountedVolumes(app::ReadMountTable(QString::fromStdString(table_))),
              QStringList({"/", QString::fromStdString(usb), QString::fromStdString(disk)}));
    EXPECT_EQ(app::MountedVolumes(app::ReadMountTable(QString::fromStdString(tmp_.Path() + "nenhuma"))),
              QStringList({"/"}));
}

// The volumes a desktop mounts: udisks2 under /run/media/<user>/<label>
// (Fedora, Arch, openSUSE), Debian's under /media/<user>/<label>, and /mnt;
// nothing else under /run, /proc, /sys or /dev. The mount points stand in a
// folder of the test's own, which the list takes for the root.
TEST_F(DriveListTest, ListsTheVolumesTheDesktopMounts) {
    const std::string root = tmp_.Path() + "raiz";
    for (const char* folder : {"run/media/ana/PEN DRIVE", "media/ana/DADOS", "mnt/backup", "run/user/1000/gvfs",
                               "run/lock", "sys/fs/pstore", "dev/shm", "proc/sys/fs/binfmt_misc", "run"})
        fs::create_directories(root + "/" + folder);
    const QByteArray table = "/dev/sda1 / ext4 rw 0 0\n"
                             "/dev/sdb1 /run/media/ana/PEN\\040DRIVE vfat rw,nosuid,nodev 0 0\n"
                             "/dev/sdc1 /media/ana/DADOS exfat rw 0 0\n"
                             "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
                             "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
                             "/dev/sde1 /run/lock ext4 rw 0 0\n"
                             "/dev/sdf1 /run ext4 rw 0 0\n"
                             "pstore /sys/fs/pstore pstore rw 0 0\n"
                             "/dev/sdg1 /dev/shm ext4 rw 0 0\n"
                             "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n";
    EXPECT_EQ(app::MountedVolumes(table, QString::fromStdString(root)),
              QStringList({"/", "/run/media/ana/PEN DRIVE", "/media/ana/DADOS", "/mnt/backup"}));
}

// The system's table is read whole, although /proc says its files are empty.
TEST_F(DriveListTest, ReadsTheSystemsMountTable) {
    const QByteArray table = app::ReadMountTable(QStringLiteral("/proc/self/mounts"));
    EXPECT_TRUE(table.contains(" / ")) << table.toStdString();
}

// A drive mounted while the window is open is in the list when the list gets
// the focus or opens; one taken out is gone; the drive of the folder shown
// stays selected.
TEST_F(DriveListTest, ADriveMountedWhileTheWindowIsOpenAppears) {
    const std::string home = Volume("casa");
    WriteTable("/dev/sdb1 " + home + " ext4 rw 0 0\n");
    setenv("HOME", home.c_str(), 1);
    auto form = std::make_unique<app::TForm1>();
    {
        const apptest::ModalBoxCloser closer;
        apptest::ShowWindow(*form);
    }
    app::TDriveList& drives = *form->Drive;
    const QString homeVolume = QString::fromStdString(home);
    EXPECT_EQ(Items(drives), QStringList({"/", homeVolume}));
    EXPECT_EQ(drives.currentText(), homeVolume);

    const QString usb = QString::fromStdString(Volume("pendrive"));
    WriteTable("/dev/sdb1 " + home + " ext4 rw 0 0\n/dev/sdc1 " + usb.toStdString() + " vfat rw 0 0\n");
    EXPECT_EQ(Items(drives).size(), 2) << "read when the user goes to the list";
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&drives, &focusIn);
    EXPECT_EQ(Items(drives), QStringList({"/", homeVolume, usb}));
    EXPECT_EQ(drives.currentText(), homeVolume);

    WriteTable("/dev/sdc1 " + usb.toStdString() + " vfat rw 0 0\n");
    drives.showPopup();
    EXPECT_EQ(Items(drives), QStringList({"/", usb}));
    EXPECT_EQ(drives.currentText(), QStringLiteral("/"));
    drives.hidePopup();
}

// A drive taken out while one of its folders is shown: the lists go to the
// nearest parent that is there, the status bar says the folder is gone and
// the drive list no longer offers the drive. F5 does the same for a folder
// gone without a word from the system (its parent renamed).
TEST_F(DriveListTest, AFolderRemovedWhileShownTakesTheListsToItsParent) {
    const std::string usb = Volume("pendrive");
    fs::create_directories(usb + "/notas");
    rtl::WriteFileBytes(usb + "/notas/a.xml", "<a/>");
    const std::string media = tmp_.Path() + "media";
    rtl::WriteFileBytes(media + "/fora.xml", "<a/>");
    WriteTable("/dev/sdc1 " + usb + " vfat rw 0 0\n");
    auto form = std::make_unique<app::TForm1>();
    {
        const apptest::ModalBoxCloser closer;
        apptest::ShowWindow(*form);
    }
    form->ListaDir->SetDirectory(QString::fromStdString(usb + "/notas"));
    ASSERT_EQ(form->Drive->currentText(), QString::fromStdString(usb));
    ASSERT_TRUE(form->Arquivos->SelectName(QStringLiteral("a.xml")));

    fs::remove_all(usb);
    WriteTable("");
    const QString parent = QString::fromStdString(media);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ListaDir->Directory() == parent; }, apptest::kEventWaitMs));
    EXPECT_EQ(report::FromQString(form->statusBar()->currentMessage()),
              "A pasta " + usb + "/notas não existe mais.");
    EXPECT_EQ(Items(*form->Drive), QStringList({"/"}));
    EXPECT_EQ(form->Drive->currentText(), QStringLiteral("/"));
    EXPECT_EQ(form->Arquivos->count(), 1);
    EXPECT_TRUE(form->Arquivos->SelectName(QStringLiteral("fora.xml")));
    EXPECT_TRUE(form->ListaDir->findItems(QStringLiteral("pendrive"), Qt::MatchExactly).isEmpty());

    fs::create_directories(media + "/dados/notas");
    form->ListaDir->SetDirectory(QString::fromStdString(media + "/dados/notas"));
    fs::rename(media + "/dados", media + "/outros");
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(form->ListaDir->Directory(), parent);
    EXPECT_EQ(report::FromQString(form->statusBar()->currentMessage()),
              "A pasta " + media + "/dados/notas não existe mais.");
}

}  // namespace
