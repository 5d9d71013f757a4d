#pragma once
// The three linked browsing controls of the window: the drive list (mounted
// volumes), the folder list (the path from the volume's root down to the
// current folder, then its subfolders) and the file list (the entries of the
// current folder that match a mask, letter case ignored).
//
// Paths here are file-system paths (UTF-8 on Linux) in QStrings.
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace app {

// The mount points of real volumes on this machine, "/" first.
QStringList MountedVolumes();

class TDriveList : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveList(QWidget* parent = nullptr);
    // Selects the volume that holds the folder (the longest mount point that
    // is a prefix of it), without emitting DriveChosen.
    void ShowVolumeOf(const QString& folder);
signals:
    void DriveChosen(const QString& mountPoint);
};

class TFolderList : public QListWidget {
    Q_OBJECT
public:
    explicit TFolderList(QWidget* parent = nullptr);
    // The current folder, without a trailing delimiter (except "/").
    QString Directory() const { return directory_; }
    // Enters the folder: an empty text, or one naming the current folder,
    // does nothing; a folder that cannot be entered raises rtl::EInOutError
    // and leaves the list where it was. Entering also makes the folder the
    // process's current folder.
    void SetDirectory(const QString& folder);
signals:
    void DirectoryChanged(const QString& folder);

private:
    void Fill();
    void EnterItem(QListWidgetItem* item);
    QString directory_;
};

class TFileList : public QListWidget {
    Q_OBJECT
public:
    explicit TFileList(QWidget* parent = nullptr);
    void SetMask(const QString& mask);
    QString Mask() const { return mask_; }
    void SetDirectory(const QString& folder);
    QString Directory() const { return directory_; }
    // The full path of the selected entry; empty when nothing is selected.
    QString FileName() const;
    // Selects the entry with this name (the Click event follows).
    bool SelectName(const QString& name);
signals:
    // Raised whenever the selected entry changes, by mouse or keyboard.
    void Click();

private:
    void Fill();
    QString mask_ = QStringLiteral("*.*");
    QString directory_;
};

}  // namespace app
