// The drive list reads the machine's mount table: real volumes only, and a
// drive plugged in or taken out while the window is open shows in the list
// as soon as the user goes to it, or the table says so; the folder list
// leaves a drive taken out. The tests give them a mount table of their own,
// and take the system's where they may mount.
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "report/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "tests/app/FreshUserTest.h"
#include "tests/app/ModalBoxCloser.h"
#include "tests/support/FolderRights.h"
#include "tests/support/SilentShare.h"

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
    // The window, shown, on its start-up folder (the fresh user's home).
    static std::unique_ptr<app::TForm1> ShownWindow() {
        auto form = std::make_unique<app::TForm1>();
        const apptest::ModalBoxCloser closer;
        apptest::ShowWindow(*form);
        return form;
    }
    static bool ListsFolder(const app::TForm1& form, const QString& name) {
        return !form.ListaDir->findItems(name, Qt::MatchExactly).isEmpty();
    }
    static std::string StatusText(const app::TForm1& form) {
        return report::FromQString(form.statusBar()->currentMessage());
    }
    void TakeOutAndPlugBackIn(const std::string& usb, const std::function<void()>& takeOut,
                              const std::function<bool()>& plugIn, bool listed);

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
    EXPECT_EQ(app::TMountTable::Read(QString::fromStdString(table_)).Volumes(),
              QStringList({"/", QString::fromStdString(usb), QString::fromStdString(disk)}));
    EXPECT_EQ(app::TMountTable::Read(QString::fromStdString(tmp_.Path() + "nenhuma")).Volumes(), QStringList({"/"}));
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
    EXPECT_EQ(app::TMountTable(table).Volumes(QString::fromStdString(root)),
              QStringList({"/", "/run/media/ana/PEN DRIVE", "/media/ana/DADOS", "/mnt/backup"}));
}

// The system's table is read whole, although /proc says its files are empty.
TEST_F(DriveListTest, ReadsTheSystemsMountTable) {
    const app::TMountTable table = app::TMountTable::Read(QStringLiteral("/proc/self/mounts"));
    EXPECT_TRUE(table.Text().contains(" / ")) << table.Text().toStdString();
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
// nearest parent that is there, the status bar says the drive was removed
// (as it does at the drive's top folder) and the drive list no longer
// offers the drive. F5 takes the lists off a folder gone without a word
// from the system (its parent renamed), and says the folder is gone.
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
    EXPECT_EQ(StatusText(*form), "A unidade " + usb + " foi removida.");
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
    // The line stays while the lists show that folder, and goes once they
    // show another.
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(StatusText(*form), "A pasta " + media + "/dados/notas não existe mais.");
    form->ListaDir->SetDirectory(QString::fromStdString(home_));
    EXPECT_EQ(StatusText(*form), "");
}

// The mount that holds a folder: the longest mount point above it, the one
// mounted last where two share a point; a name that merely begins like a
// mount point is not under it.
TEST(MountOf, IsTheLongestMountPointAboveTheFolder) {
    const app::TMountTable table("/dev/sda1 / ext4 rw 0 0\n"
                                 "/dev/sdb1 /media/pen vfat rw 0 0\n"
                                 "/dev/sdc1 /media/pen vfat rw 0 0\n"
                                 "/dev/sdd1 /media/pen\\040drive exfat rw 0 0\n");
    const struct {
        const char* folder;
        const char* device;
        const char* mountPoint;
    } cases[] = {
        {"/", "/dev/sda1", "/"},
        {"/media/pen", "/dev/sdc1", "/media/pen"},
        {"/media/pen/notas", "/dev/sdc1", "/media/pen"},
        {"/media/pendrive", "/dev/sda1", "/"},
        {"/media/pen drive/notas", "/dev/sdd1", "/media/pen drive"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.MountOf(QString::fromUtf8(c.folder)), (app::TMount{c.device, QString::fromUtf8(c.mountPoint)})) << c.folder;
    EXPECT_EQ(app::TMountTable("/dev/sdb1 /media/pen vfat rw 0 0\n").MountOf(QStringLiteral("/home")), app::TMount{});
}

// What the table says of a place without asking it: whether asking may
// hang (at or under a network, FUSE or automounter's mount point, a drive
// mounted inside one too; not above one), and where a path really leads, its links
// followed up to such a mount.
TEST(MountTable, SaysWhereAskingMayHangAndWhereLinksLead) {
    vxtest::TempDir tmp;
    const QString root = QString::fromStdString(tmp.Path()).chopped(1);
    const app::TMountTable table("/dev/sda1 / ext4 rw 0 0\n"
                                 "srv:/a " + QFile::encodeName(root) + "/nfs nfs4 rw 0 0\n"
                                 "srv:/b " + QFile::encodeName(root) + "/ssh fuse.sshfs rw 0 0\n"
                                 "/dev/sdb1 " + QFile::encodeName(root) + "/ntfs fuseblk rw 0 0\n"
                                 "/dev/sdc1 " + QFile::encodeName(root) + "/nfs/disco ext4 rw 0 0\n"
                                 "/dev/sdd1 " + QFile::encodeName(root) + "/pen vfat rw 0 0\n"
                                 "systemd-1 " + QFile::encodeName(root) + "/auto autofs rw 0 0\n");
    const struct {
        const char* place;
        bool mayHang;
    } cases[] = {{"", false},          {"/nfs", true},         {"/nfs/x/y", true}, {"/nfs/disco", true}, 
                 {"/ssh", true},       {"/ntfs/notas", true},  {"/pen", false},    {"/nfsx", false},
                 {"/auto/nas", true}};
    for (const auto& c : cases) EXPECT_EQ(table.MayHang(root + c.place), c.mayHang) << c.place;

    fs::create_directories(tmp.Path() + "pen/notas");
    fs::create_directory_symlink(tmp.Path() + "pen", tmp.Path() + "atalho");
    fs::create_directory_symlink("../pen/notas", tmp.Path() + "pen/volta");
    fs::create_directory_symlink(tmp.Path() + "ssh/x", tmp.Path() + "rede");
    const struct {
        const char* path;
        const char* place;
    } links[] = {{"/atalho/notas", "/pen/notas"}, {"/pen/volta", "/pen/notas"}, {"/atalho/volta/../x", "/pen/x"},
                 {"/rede/y", "/ssh/x/y"},       {"/nada/z", "/nada/z"}};
    for (const auto& l : links) EXPECT_EQ(table.RealPlace(root + l.path), root + l.place) << l.path;
}

// A drive taken out while the lists show its top folder, a subfolder of it,
// or either through a link (~/pen, as a home reached through /home ->
// /var/home is): the lists go to the drive's top folder (its mount point,
// still there and empty, through the link when they came through it), its
// folders and files leave them, with no error box; the status bar says the
// drive was removed (until the lists show another folder or drive) and the
// drive list no longer offers it. Plugged back in, the lists show the drive
// again. The drive holds a file in each of its folders "", "notas" and
// "notas/2024"; `listed`: whether the drive list offers it (a folder bound
// from a temporary folder of a pseudo file system it does not).
void DriveListTest::TakeOutAndPlugBackIn(const std::string& usb, const std::function<void()>& takeOut,
                                         const std::function<bool()>& plugIn, bool listed) {
    const std::string link = home_ + "/pen";
    fs::create_directory_symlink(usb, link);
    const QString drive = QString::fromStdString(usb);
    for (const std::string& top : {usb, link})
        for (const char* sub : {"", "/notas/2024"}) {
            SCOPED_TRACE(top + sub);
            auto form = ShownWindow();
            form->ListaDir->SetDirectory(QString::fromStdString(top + sub));
            ASSERT_EQ(form->Arquivos->count(), 1);
            if (listed) EXPECT_EQ(form->Drive->currentText(), drive);

            takeOut();
            EXPECT_TRUE(QTest::qWaitFor([&] { return StatusText(*form) == "A unidade " + usb + " foi removida."; },
                                        apptest::kEventWaitMs))
                << StatusText(*form);
            EXPECT_EQ(form->ListaDir->Directory(), QString::fromStdString(top));
            EXPECT_FALSE(ListsFolder(*form, QStringLiteral("notas")));
            EXPECT_EQ(form->Arquivos->count(), 0);
            EXPECT_FALSE(Items(*form->Drive).contains(drive));
            EXPECT_NE(form->Drive->currentText(), drive);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

            ASSERT_TRUE(plugIn());
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return ListsFolder(*form, QStringLiteral("notas")); }, apptest::kEventWaitMs));
            EXPECT_EQ(form->Arquivos->count(), 1);
            if (listed) EXPECT_EQ(form->Drive->currentText(), drive);
            EXPECT_EQ(StatusText(*form), "");
        }
}

// A drive's files, one in each of its folders.
void FillDrive(const std::string& top) {
    fs::create_directories(top + "/notas/2024");
    for (const char* folder : {"", "/notas", "/notas/2024"}) rtl::WriteFileBytes(top + folder + "/a.xml", "<a/>");
}

TEST_F(DriveListTest, ADriveTakenOutWhileShownLeavesTheLists) {
    const std::string usb = Volume("pendrive");
    const auto plugIn = [&] {
        FillDrive(usb);
        WriteTable("/dev/sdc1 " + usb + " vfat rw 0 0\n");
        return true;
    };
    plugIn();
    const auto takeOut = [&] {
        WriteTable("");
        fs::remove_all(usb + "/notas");
        fs::remove(usb + "/a.xml");
    };
    TakeOutAndPlugBackIn(usb, takeOut, plugIn, true);
}

// The same on the system's own mount table, where the system lets the test
// mount: a folder bound onto the drive's mount point stands for the drive,
// detached while shown (as a drive pulled out is) and bound again.
TEST_F(DriveListTest, ADriveUnmountedAndMountedAgainWhileShown) {
    app::TDriveList::SetMountTable({});
    const std::string disk = tmp_.Path() + "disco";
    FillDrive(disk);
    const std::string usb = Volume("pendrive");
    vxtest::BoundDrive bound(disk, usb);
    if (!bound.Mounted()) GTEST_SKIP() << "the system lets no test mount a drive";
    const bool listed = app::ReadCurrentMountTable().Volumes().contains(QString::fromStdString(usb));
    TakeOutAndPlugBackIn(usb, [&] { bound.Unmount(); }, [&] { return bound.Mount(); }, listed);
}

// A drive plugged in or taken out elsewhere while the drive list already
// has the focus (so it reads nothing on its own): the list follows the
// mount table's word.
TEST_F(DriveListTest, TheDriveListFollowsTheTableWhileItHasTheFocus) {
    const QString usb = QString::fromStdString(Volume("pendrive"));
    WriteTable("");
    auto form = ShownWindow();
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    form->Drive->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Drive->hasFocus(); }, apptest::kEventWaitMs));
    WriteTable("/dev/sdc1 " + usb.toStdString() + " vfat rw 0 0\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Items(*form->Drive).contains(usb); }, apptest::kEventWaitMs));
    WriteTable("");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Items(*form->Drive).contains(usb); }, apptest::kEventWaitMs));
}

// A drive swapped for another at the same mount point (two pen drives of one
// label): the lists show the other drive's files.
TEST_F(DriveListTest, ADriveSwappedAtItsMountPointIsReadAgain) {
    const std::string usb = Volume("PENDRIVE");
    rtl::WriteFileBytes(usb + "/a.xml", "<a/>");
    WriteTable("/dev/sdc1 " + usb + " vfat rw 0 0\n");
    auto form = ShownWindow();
    form->ListaDir->SetDirectory(QString::fromStdString(usb));
    ASSERT_TRUE(form->Arquivos->SelectName(QStringLiteral("a.xml")));
    fs::remove(usb + "/a.xml");
    rtl::WriteFileBytes(usb + "/b.xml", "<b/>");
    WriteTable("/dev/sdd1 " + usb + " vfat rw 0 0\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Arquivos->SelectName(QStringLiteral("b.xml")); },
                                apptest::kEventWaitMs));
    EXPECT_EQ(form->Arquivos->count(), 1);
}

// A network share that stops answering, mounted in the home (its mount
// point and a link into it among the home's folders) and under the folders
// where drives are mounted: the window opens beside it, changes folders,
// reads them again (F5) and opens the drive list without asking it
// anything, and lists it as the mount table says. With the test's own mount
// table, the share's places are what asking would not take for folders (a
// link that leads nowhere, a folder that is not there): listed, they were
// not asked. Where the system lets the test mount it, the share is a FUSE
// file system that answers nothing, and it records what the window's
// thread asked.
TEST_F(DriveListTest, AShareThatDoesNotAnswerHoldsNothing) {
    const std::string rede = home_ + "/rede";
    const std::string servidor = tmp_.Path() + "media/servidor";
    fs::create_directories(home_ + "/pasta");
    fs::create_directory_symlink(rede + "/documentos", home_ + "/atalho");
    const auto useTheShare = [&] {
        auto form = ShownWindow();
        EXPECT_EQ(form->ListaDir->Directory(), QString::fromStdString(home_));
        for (const char* folder : {"atalho", "pasta", "rede"}) EXPECT_TRUE(ListsFolder(*form, folder)) << folder;
        form->ListaDir->SetDirectory(QString::fromStdString(home_ + "/pasta"));
        form->ListaDir->SetDirectory(QString::fromStdString(home_));
        EXPECT_TRUE(apptest::ActivateWindow(*form));
        QTest::keyClick(form.get(), Qt::Key_F5);
        form->Drive->showPopup();
        form->Drive->hidePopup();
        EXPECT_TRUE(Items(*form->Drive).contains(QString::fromStdString(rede)));
        EXPECT_EQ(form->ListaDir->Directory(), QString::fromStdString(home_));
        EXPECT_EQ(StatusText(*form), "");
    };
    {
        SCOPED_TRACE("the test's own mount table");
        fs::create_symlink(rede + "/nada", rede);
        WriteTable("vx-servidor:/compartilhada " + rede + " nfs4 rw 0 0\n"
                   "//vx-servidor/publica " + servidor + " cifs rw 0 0\n");
        useTheShare();
        EXPECT_TRUE(Items(*ShownWindow()->Drive).contains(QString::fromStdString(servidor)));
        fs::remove(rede);
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no FUSE here";
    fs::create_directories(rede);
    app::TDriveList::SetMountTable({});
    const vxtest::SilentShare share(rede, "fuse.sshfs");
    if (!share.Mounted()) GTEST_SKIP() << "the system lets no test mount a share";
    SCOPED_TRACE("a FUSE file system that answers nothing");
    useTheShare();
    // Entering the share itself, or a file list's click on it, asks it off
    // the window's thread, and gives up.
    auto form = ShownWindow();
    try {
        form->ListaDir->SetDirectory(QString::fromStdString(rede));
        ADD_FAILURE() << "entered a share that answers nothing";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.Message(), "Não foi possível abrir a pasta " + rede + ". Tempo esgotado para conexão");
    }
    EXPECT_EQ(form->ListaDir->Directory(), QString::fromStdString(home_));
    EXPECT_EQ(share.Asked(), std::vector<uint32_t>());
}

// Choosing a drive reads it afresh, also when the lists already stand on
// its top folder; and the drive box names the drive of the folder shown,
// whatever the list had read of the mount table before.
TEST_F(DriveListTest, ChoosingADriveReadsItAfresh) {
    const std::string usb = Volume("pendrive");
    const QString drive = QString::fromStdString(usb);
    WriteTable("/dev/sdc1 " + usb + " vfat rw 0 0\n");
    auto form = ShownWindow();
    form->ListaDir->SetDirectory(drive);
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    // What the folder holds changes with no word from the system (the
    // list's own watch re-reads nothing while the folder is there).
    fs::create_directories(usb + "/notas");
    ASSERT_FALSE(ListsFolder(*form, QStringLiteral("notas")));
    emit form->Drive->activated(form->Drive->findText(drive));
    EXPECT_TRUE(ListsFolder(*form, QStringLiteral("notas")));

    WriteTable("");
    form->Drive->Refresh();
    ASSERT_EQ(form->Drive->currentText(), QStringLiteral("/"));
    WriteTable("/dev/sdc1 " + usb + " vfat rw 0 0\n");
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(form->Drive->currentText(), drive);
}

}  // namespace
