#pragma once
// The three linked browsing controls of the window: the drive list (mounted
// volumes), the folder list (the path from the volume's root down to the
// current folder, then its subfolders) and the file list (the entries of the
// current folder that match a mask, letter case ignored).
//
// Paths here are file-system paths (UTF-8 on Linux) in QStrings; a file
// name that is not UTF-8 (Latin-1 names from old archives) keeps its bytes.
#include <string>

#include <QByteArray>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QHash>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include "app/MountTable.h"

class QSocketNotifier;

namespace app {

// The mount table every list reads (TDriveList::SetMountTable), read now.
TMountTable ReadCurrentMountTable();

// Tells when the mount table changes: the system's says so through poll (an
// exceptional condition on its file), a table a test names as it is written.
class TMountWatch : public QObject {
    Q_OBJECT
public:
    explicit TMountWatch(QObject* parent = nullptr);
    ~TMountWatch() override;
signals:
    void Changed();

private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QFileSystemWatcher* fileWatcher_ = nullptr;
};

// A named pipe, socket or device (not a regular file, not a folder, not a
// missing one): the file list shows none (it shows regular files and
// links), and a click opens none (reading a pipe would wait until something
// writes to it).
bool IsSpecialFile(const std::string& path);

// The volumes mounted on the machine. The mount table is read again when
// the list gets the focus or opens, and handed to it when the folder shown
// changes (and by the window when the table reports a change), so that a
// drive plugged in while the window is open is there, and one taken out is
// gone. The list is empty until the first of these.
class TDriveList : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveList(QWidget* parent = nullptr);
    // Lists the volumes of the table and selects the one that holds the
    // place (the real place of the folder shown: the longest mount point
    // listed that is the place or above it), without emitting DriveChosen:
    // the box names the drive of the folder shown, whatever was mounted or
    // taken out since the list last read the table.
    void ShowVolumeOf(const QString& place, const TMountTable& table);
    // Reads the mount table again (or takes the one given); the volume of
    // the folder shown stays selected.
    void Refresh();
    void Refresh(const TMountTable& table);
    // Where the drive list, the folder list and the mount watch read the
    // mount table: /proc/self/mounts, or a file a test writes (an empty
    // text: the system's again).
    static void SetMountTable(const QString& path);
    void showPopup() override;
signals:
    void DriveChosen(const QString& mountPoint);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString shownPlace_;
    QByteArray listedTable_;       // the text of the table the items come from
    QHash<QString, int> indexOf_;  // item text -> its index
};

class TFolderList : public QListWidget {
    Q_OBJECT
public:
    explicit TFolderList(QWidget* parent = nullptr);
    // The current folder, without a trailing delimiter (except "/").
    QString Directory() const { return directory_; }
    // Where the current folder really is (its links followed, as far as
    // TMountTable::RealPlace goes), and the mount table read when the list
    // was last filled: what the drive list and the file list need of it.
    QString Place() const { return place_; }
    const TMountTable& Mounts() const { return mounts_; }
    // Enters the folder: an empty text, or one naming the current folder,
    // does nothing; a folder that cannot be entered raises rtl::EInOutError
    // and leaves the list where it was. The process's current folder never
    // changes.
    void SetDirectory(const QString& folder);
    // Enters the folder as the user's choice of it does: the current folder
    // is read again (Refresh), any other entered (SetDirectory).
    void Enter(const QString& folder);
    // Reads the current folder again (its subfolders and, through
    // DirectoryChanged, its files), and the mount table once (or takes the
    // one given): entering the current folder once more does the same. A
    // folder that is gone is left (LeaveIfGone); one on a network share
    // that does not answer (TMountTable::MayHang, AskWithin) raises
    // rtl::EInOutError and the list stays, as SetDirectory does.
    void Refresh();
    void Refresh(const TMountTable& table);
    // When the current folder no longer exists, enters its nearest parent
    // that can be entered, or the user's home, and raises DriveRemoved when
    // the drive that held it has left the mount table (taken out), else
    // FolderGone; true when it did. The list does so by itself as soon as
    // the system reports the folder gone.
    bool LeaveIfGone();
    // After a change of the mount table: when the mount that holds the
    // current folder's real place is no longer the one it was when the list
    // was filled (its drive taken out or swapped for another, one mounted on
    // the folder or above it), the folder is read again (Refresh); when that
    // mount is gone from the table and the folder is still there (it was
    // the drive's mount point), raises DriveRemoved. Asks no file system
    // unless the folder is read again.
    void FollowMounts(const TMountTable& table);
signals:
    void DirectoryChanged(const QString& folder);
    void FolderGone(const QString& folder);
    void DriveRemoved(const QString& mountPoint);

private:
    void Fill(const TMountTable& table);
    // Fills the list and tells so (DirectoryChanged).
    void Show(const TMountTable& table);
    // Leaves the current folder, which is gone.
    void Leave(const TMountTable& table);
    // Has the system report when the current folder goes.
    void WatchCurrentFolder();
    void EnterItem(QListWidgetItem* item);
    // Highlights the row of the current folder (after a folder that could
    // not be entered took the highlight).
    void SelectCurrentFolderRow();
    QString directory_;
    // What the list was filled with: the real place of the current folder,
    // the mount that holds it and the table it was found in.
    QString place_;
    TMount mount_;
    TMountTable mounts_;
    QFileSystemWatcher* watcher_ = nullptr;
};

class TFileList : public QListWidget {
    Q_OBJECT
public:
    explicit TFileList(QWidget* parent = nullptr);
    void SetMask(const QString& mask);
    QString Mask() const { return mask_; }
    // Lists the folder's files; `place` and `mounts` (TFolderList's) tell
    // which entries lead where asking may hang.
    void SetDirectory(const QString& folder, const QString& place = {}, const TMountTable& mounts = {});
    QString Directory() const { return directory_; }
    // The full path of the selected entry; empty when nothing is selected.
    // FilePath keeps the name's bytes; FileName is the path for display.
    std::string FilePath() const;
    QString FileName() const;
    // Highlights the current row alone (a mouse press makes a row current
    // before it highlights it).
    void SelectCurrentRow();
    // Selects the entry with this name (the Click event follows).
    bool SelectName(const QString& name);
    // Once the event under way has ended (a mouse click selects its row
    // after the Click event), no row is highlighted; the current row stays,
    // so that the arrow keys go on from it, and a click on it tries again.
    void ClearSelectionLater();
signals:
    // Raised whenever the selected entry changes, by mouse or keyboard
    // (not when the focus merely moves into the list).
    void Click();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // With no row current (a folder just entered), Home, End, PgUp and PgDn
    // go where they would from the first row, not to the first row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void Fill();
    QString mask_ = QStringLiteral("*.*");
    QString directory_;
    QString place_;
    TMountTable mounts_;
};

}  // namespace app
