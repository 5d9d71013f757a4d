#include "app/FolderControls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>
#include <unistd.h>

#include "app/ErrorBox.h"
#include "report/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace app {

QStringList MountedVolumes() {
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString root = v.rootPath();
        const QByteArray type = v.fileSystemType();
        // Pseudo file systems are not places where people keep documents.
        static const QList<QByteArray> kPseudo = {"proc", "sysfs", "devpts", "tmpfs", "devtmpfs",
                                                  "cgroup", "cgroup2", "overlay", "mqueue",
                                                  "securityfs", "debugfs", "tracefs", "pstore",
                                                  "bpf", "configfs", "fusectl", "hugetlbfs",
                                                  "autofs", "binfmt_misc", "squashfs", "nsfs"};
        if (kPseudo.contains(type) || root.startsWith(QLatin1String("/proc")) ||
            root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev")) ||
            root.startsWith(QLatin1String("/run")) || roots.contains(root))
            continue;
        roots << root;
    }
    return roots;
}

TDriveList::TDriveList(QWidget* parent) : QComboBox(parent) {
    addItems(MountedVolumes());
    connect(this, &QComboBox::activated, this, [this](int index) { emit DriveChosen(itemText(index)); });
}

void TDriveList::ShowVolumeOf(const QString& folder) {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemText(i);
        const bool holds = folder == root || folder.startsWith(root.endsWith('/') ? root : root + '/');
        if (holds && root.size() > bestLength) best = i, bestLength = root.size();
    }
    if (best >= 0) {
        const QSignalBlocker block(this);
        setCurrentIndex(best);
    }
}

TFolderList::TFolderList(QWidget* parent) : QListWidget(parent) {
    directory_ = QDir::currentPath();
    Fill();
    connect(this, &QListWidget::itemActivated, this, &TFolderList::EnterItem);
    connect(this, &QListWidget::itemDoubleClicked, this, &TFolderList::EnterItem);
}

void TFolderList::SetDirectory(const QString& folder) {
    if (folder.isEmpty()) return;
    QString target = QDir::cleanPath(QDir(directory_).absoluteFilePath(folder));
    if (target == directory_) return;
    const QFileInfo info(target);
    if (!info.isDir() || !info.isExecutable() || !QDir(target).isReadable() ||
        ::chdir(QFile::encodeName(target).constData()) != 0)
        throw rtl::EInOutError("Não foi possível abrir a pasta " +
                               report::FromQString(QDir::toNativeSeparators(folder)));
    directory_ = target;
    Fill();
    emit DirectoryChanged(directory_);
}

void TFolderList::Fill() {
    clear();
    // The path from the root down, each ancestor one indented row.
    QStringList parts = directory_.split('/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto add = [this](const QString& text, const QString& target, int depth, bool open) {
        auto* item = new QListWidgetItem(
            style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
            QString(depth * 2, QLatin1Char(' ')) + text, this);
        item->setData(Qt::UserRole, target);
    };
    add(QStringLiteral("/"), path, 0, true);
    int depth = 1;
    for (const QString& part : parts) {
        path = path.endsWith('/') ? path + part : path + '/' + part;
        add(part, path, depth++, true);
    }
    setCurrentRow(count() - 1);
    const QStringList subfolders =
        QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subfolders)
        add(sub, directory_.endsWith('/') ? directory_ + sub : directory_ + '/' + sub, depth, false);
}

void TFolderList::EnterItem(QListWidgetItem* item) {
    // A folder removed or closed since the list was filled cannot be
    // entered: the error is shown and the list stays where it was.
    if (item) RunHandler(window(), [&] { SetDirectory(item->data(Qt::UserRole).toString()); });
}

TFileList::TFileList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this](int) { emit Click(); });
}

void TFileList::SetMask(const QString& mask) {
    mask_ = mask;
    Fill();
}

void TFileList::SetDirectory(const QString& folder) {
    directory_ = folder;
    Fill();
}

QString TFileList::FileName() const {
    const QListWidgetItem* item = currentItem();
    if (!item || directory_.isEmpty()) return {};
    return (directory_.endsWith('/') ? directory_ : directory_ + '/') + item->text();
}

bool TFileList::SelectName(const QString& name) {
    const auto found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    setCurrentItem(found.first());
    return true;
}

void TFileList::Fill() {
    const QSignalBlocker block(this);
    clear();
    if (directory_.isEmpty()) return;
    const QByteArray mask = QFile::encodeName(mask_);
    QStringList names;
    for (const QFileInfo& e : QDir(directory_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                             QDir::Name | QDir::IgnoreCase))
        if (rtl::MatchesMask(QFile::encodeName(e.fileName()).toStdString(), mask.toStdString()))
            names << e.fileName();
    addItems(names);
}

}  // namespace app
