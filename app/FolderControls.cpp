#include "app/FolderControls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/ErrorBox.h"
#include "report/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Cp1252.h"
#include "rtl/Files.h"

namespace app {

namespace {

QString& MountTablePath() {
    static QString path;
    return path;
}

QString CurrentMountTable() {
    return MountTablePath().isEmpty() ? QStringLiteral("/proc/self/mounts") : MountTablePath();
}

}  // namespace

TMountTable ReadCurrentMountTable() {
    // Most changes of folder meet the table they met before.
    static TMountTable last;
    last = TMountTable::Read(CurrentMountTable(), last);
    return last;
}

TMountWatch::TMountWatch(QObject* parent) : QObject(parent) {
    const QString table = CurrentMountTable();
    if (!table.startsWith(QStringLiteral("/proc/"))) {
        fileWatcher_ = new QFileSystemWatcher({table}, this);
        connect(fileWatcher_, &QFileSystemWatcher::fileChanged, this, &TMountWatch::Changed);
        return;
    }
    // The kernel marks the open table when a mount or an unmount changes
    // it; poll reports that once, and reading is not needed.
    fd_ = ::open(QFile::encodeName(table).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TMountWatch::Changed);
}

TMountWatch::~TMountWatch() {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

bool IsSpecialFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

namespace {

// A name as a row shows it: a line break in it (LF or CR) as "↵" (U+21B5),
// a tab as "→" (U+2192) and any other control character as "�" (U+FFFD), so
// that the name stays one row and what it holds shows (the desktop's fonts
// have these signs, not the control pictures of U+2400 on).
QString VisibleControls(QString name) {
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar(c == u'\n' || c == u'\r' ? 0x21B5 : c == u'\t' ? 0x2192 : 0xFFFD);
    return name;
}

// A file name for display: UTF-8 when it is, else Windows-1252 (which
// covers Latin-1) as it stands.
QString DisplayName(const std::string& bytes) {
    return VisibleControls(rtl::IsWellFormedUtf8(bytes) ? QString::fromStdString(bytes) : report::ToQString(bytes));
}

// Why a folder cannot be entered, as the system says it. The process's
// working folder stays where it is: a folder the program stood in could not
// be unmounted (a pen drive "busy" until the user went elsewhere).
int FolderError(const QByteArray& folder) {
    struct stat st {};
    if (stat(folder.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return access(folder.constData(), R_OK | X_OK) == 0 ? 0 : errno;
}

// FolderError, and whether the folder's first entries can be read: a
// network share may answer the first from what it keeps and the second
// only from its server.
int FolderAnswer(const QByteArray& folder) {
    if (const int error = FolderError(folder)) return error;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return errno;
    ::readdir(dir);
    ::closedir(dir);
    return 0;
}

// Why the folder cannot be entered, asked off the window's thread where it
// may not answer (ETIMEDOUT when it does not).
int AskFolder(const QString& folder, const TMountTable& mounts) {
    const QByteArray path = QFile::encodeName(folder);
    return mounts.MayHang(mounts.RealPlace(folder)) ? AskWithin([path] { return FolderAnswer(path); })
                                                     : FolderError(path);
}

// What an entry of a folder is. The type the folder gives it says most;
// a link (or an entry of a folder that gives no type) is asked where it
// leads, unless that lies on a mount that may hang other than the folder's
// own (`place`: the folder's real place; `mounts`: the table that says so):
// a network share's mount point, or a link into one, is not asked.
enum class TEntryKind { Folder, File, Link, Other, Unanswered };

TEntryKind KindOfEntry(const QByteArray& folder, const QString& place, const TMountTable& mounts, const dirent& e) {
    if (e.d_type == DT_DIR) return TEntryKind::Folder;
    if (e.d_type == DT_REG) return TEntryKind::File;
    if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return TEntryKind::Other;
    if (!mounts.IsEmpty()) {
        const QString target = mounts.RealPlace(ChildPlace(place, QFile::decodeName(e.d_name)));
        if (mounts.MayHang(target) && mounts.MountOf(target) != mounts.MountOf(place)) return TEntryKind::Unanswered;
    }
    struct stat st {};
    if (stat((folder + e.d_name).constData(), &st) != 0) return e.d_type == DT_LNK ? TEntryKind::Link : TEntryKind::Other;
    return S_ISDIR(st.st_mode) ? TEntryKind::Folder : S_ISREG(st.st_mode) ? TEntryKind::File : TEntryKind::Other;
}

// The folder's path as the C library takes it, with a trailing delimiter.
QByteArray FolderBytes(const QString& folder) {
    QByteArray bytes = QFile::encodeName(folder);
    if (!bytes.endsWith('/')) bytes += '/';
    return bytes;
}

// The folder list's rows are indented by drawing, one step a level, so that
// their texts are the bare names that type-ahead finds.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentStep = 12;

class TIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + Indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

private:
    static int Indent(const QModelIndex& index) { return index.data(kDepthRole).toInt() * kIndentStep; }
};

}  // namespace

TDriveList::TDriveList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) { emit DriveChosen(itemText(index)); });
}

void TDriveList::SetMountTable(const QString& path) { MountTablePath() = path; }

void TDriveList::Refresh() { Refresh(ReadCurrentMountTable()); }

void TDriveList::Refresh(const TMountTable& table) {
    const QSignalBlocker block(this);
    // The volumes of a table the list already shows are not sought again.
    if (table.Text() != listedTable_ || count() == 0) {
        const QStringList volumes = table.Volumes();
        QStringList listed;
        for (int i = 0; i < count(); ++i) listed << itemText(i);
        if (volumes != listed) {
            clear();
            addItems(volumes);
            indexOf_.clear();
            for (int i = 0; i < volumes.size(); ++i) indexOf_.insert(volumes[i], i);
        }
        listedTable_ = table.Text();
    }
    // The longest volume at or above the place.
    if (!shownPlace_.startsWith(u'/')) return;
    for (QString folder = shownPlace_;; folder = ParentPlace(folder)) {
        if (const auto at = indexOf_.constFind(folder); at != indexOf_.cend()) {
            setCurrentIndex(*at);
            return;
        }
        if (folder == u'/') return;
    }
}

void TDriveList::showPopup() {
    Refresh();
    QComboBox::showPopup();
}

void TDriveList::focusInEvent(QFocusEvent* event) {
    Refresh();
    QComboBox::focusInEvent(event);
}

void TDriveList::ShowVolumeOf(const QString& place, const TMountTable& table) {
    shownPlace_ = place;
    Refresh(table);
}

TFolderList::TFolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TIndentDelegate(this));
    directory_ = QDir::currentPath();
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { LeaveIfGone(); });
    Fill(ReadCurrentMountTable());
    // A double click activates the item too: one signal, one error box.
    connect(this, &QListWidget::itemActivated, this, &TFolderList::EnterItem);
}

void TFolderList::SetDirectory(const QString& folder) {
    if (folder.isEmpty()) return;
    QString target = QDir::cleanPath(QDir(directory_).absoluteFilePath(folder));
    if (target == directory_) return;
    const TMountTable table = ReadCurrentMountTable();
    if (const int error = AskFolder(target, table))
        throw rtl::EInOutError("Não foi possível abrir a pasta " +
                               report::FromQString(QDir::toNativeSeparators(folder)) + ". " +
                               rtl::SystemErrorText(error));
    directory_ = target;
    Show(table);
}

void TFolderList::Enter(const QString& folder) {
    if (QDir::cleanPath(QDir(directory_).absoluteFilePath(folder)) == directory_)
        Refresh();
    else
        SetDirectory(folder);
}

void TFolderList::Refresh() { Refresh(ReadCurrentMountTable()); }

void TFolderList::Refresh(const TMountTable& table) {
    // A share that does not answer is not read: the lists stay.
    if (AskFolder(directory_, table) == ETIMEDOUT)
        throw rtl::EInOutError("Não foi possível abrir a pasta " +
                               report::FromQString(QDir::toNativeSeparators(directory_)) + ". " +
                               rtl::SystemErrorText(ETIMEDOUT));
    if (!rtl::DirectoryExists(QFile::encodeName(directory_).toStdString()))
        Leave(table);
    else
        Show(table);
}

void TFolderList::Show(const TMountTable& table) {
    Fill(table);
    emit DirectoryChanged(directory_);
}

bool TFolderList::LeaveIfGone() {
    const std::string path = QFile::encodeName(directory_).toStdString();
    const auto exists = [path] { return rtl::DirectoryExists(path) ? 0 : ENOENT; };
    // A share that does not answer has not gone.
    if ((mounts_.MayHang(place_) ? AskWithin(exists) : exists()) != ENOENT) return false;
    Leave(ReadCurrentMountTable());
    return true;
}

void TFolderList::Leave(const TMountTable& table) {
    const QString gone = directory_;
    const TMount mount = mount_;
    const std::string parent = rtl::NearestExistingFolder(QFile::encodeName(gone).toStdString());
    directory_ = QDir::cleanPath(QFile::decodeName(parent.empty() ? rtl::HomeFolder().c_str() : parent.c_str()));
    Fill(table);
    emit DirectoryChanged(directory_);
    // A folder that went with its drive: the drive was taken out.
    if (!table.IsEmpty() && !mount.mountPoint.isEmpty() && !table.Has(mount))
        emit DriveRemoved(mount.mountPoint);
    else
        emit FolderGone(gone);
}

void TFolderList::FollowMounts(const TMountTable& table) {
    if (table.IsEmpty() || table.MountOf(place_) == mount_) return;
    const TMount before = mount_;
    const QString folder = directory_;
    Refresh(table);
    if (!table.Has(before) && directory_ == folder) emit DriveRemoved(before.mountPoint);
}

void TFolderList::WatchCurrentFolder() {
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    watcher_->addPath(directory_);
}

void TFolderList::Fill(const TMountTable& table) {
    WatchCurrentFolder();
    mounts_ = table;
    place_ = table.RealPlace(directory_);
    mount_ = table.MountOf(place_);
    clear();
    // The path from the root down, each ancestor one indented row.
    QStringList parts = directory_.split('/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto add = [this](const QString& text, const QString& target, int depth, bool open) {
        auto* item = new QListWidgetItem(
            style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon), text, this);
        item->setData(Qt::UserRole, target);
        item->setData(kDepthRole, depth);
    };
    add(QStringLiteral("/"), path, 0, true);
    int depth = 1;
    for (const QString& part : parts) {
        path = ChildPlace(path, part);
        add(VisibleControls(part), path, depth++, true);
    }
    setCurrentRow(count() - 1);
    // The subfolders, hidden ones left out; what leads to a folder (a link)
    // is one, a link to anything else (a device) is not.
    QStringList subfolders;
    const QByteArray folder = FolderBytes(directory_);
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            const TEntryKind kind = KindOfEntry(folder, place_, table, *e);
            if (kind == TEntryKind::Folder || kind == TEntryKind::Unanswered) subfolders << QFile::decodeName(e->d_name);
        }
        ::closedir(dir);
    }
    std::sort(subfolders.begin(), subfolders.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString& sub : subfolders) add(VisibleControls(sub), ChildPlace(directory_, sub), depth, false);
}

void TFolderList::EnterItem(QListWidgetItem* item) {
    // A folder removed or closed since the list was filled cannot be
    // entered: the error is shown and the list stays where it was.
    if (!item) return;
    bool entered = false;
    RunHandler(window(), [&] {
        Enter(item->data(Qt::UserRole).toString());
        entered = true;
    });
    // The highlight goes back to the folder the lists show.
    if (!entered) QTimer::singleShot(0, this, &TFolderList::SelectCurrentFolderRow);
}

void TFolderList::SelectCurrentFolderRow() {
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(Qt::UserRole).toString() == directory_) {
            setCurrentRow(row);
            return;
        }
}

TFileList::TFileList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this](int) { emit Click(); });
}

void TFileList::SetMask(const QString& mask) {
    mask_ = mask;
    Fill();
}

void TFileList::SetDirectory(const QString& folder, const QString& place, const TMountTable& mounts) {
    directory_ = folder;
    place_ = place.isEmpty() ? folder : place;
    mounts_ = mounts;
    Fill();
}

std::string TFileList::FilePath() const {
    const QListWidgetItem* item = currentItem();
    if (!item || directory_.isEmpty()) return {};
    QByteArray folder = QFile::encodeName(directory_);
    if (!folder.endsWith('/')) folder += '/';
    return (folder + item->data(Qt::UserRole).toByteArray()).toStdString();
}

QString TFileList::FileName() const {
    const QListWidgetItem* item = currentItem();
    if (!item || directory_.isEmpty()) return {};
    return (directory_.endsWith('/') ? directory_ : directory_ + '/') + item->text();
}

void TFileList::focusInEvent(QFocusEvent* event) {
    // The list makes its first entry current when the focus comes in by
    // keyboard; that opens nothing, and the arrow keys then start from the top.
    const bool hadCurrent = currentItem() != nullptr;
    const QSignalBlocker block(this);
    QListWidget::focusInEvent(event);
    if (!hadCurrent) setCurrentRow(-1);
}

QModelIndex TFileList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const bool pageKey = action == MoveHome || action == MoveEnd || action == MovePageUp || action == MovePageDown;
    if (currentIndex().isValid() || !pageKey || count() == 0) return QListWidget::moveCursor(action, modifiers);
    // The view moves from the first row, made current for that alone while
    // the selection model keeps quiet; the key then makes the row it names
    // current, which opens its file.
    QItemSelectionModel* selection = selectionModel();
    QModelIndex target;
    {
        const QSignalBlocker block(selection);
        selection->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
        target = QListWidget::moveCursor(action, modifiers);
        selection->clearCurrentIndex();
    }
    return target;
}

void TFileList::ClearSelectionLater() {
    QTimer::singleShot(0, this, [this] {
        const QSignalBlocker block(this);
        clearSelection();
    });
}

void TFileList::mousePressEvent(QMouseEvent* event) {
    // A click below the last entry selects nothing: the row of the file
    // shown stays highlighted.
    const QListWidgetItem* pressed = itemAt(event->position().toPoint());
    if (!pressed) return;
    // The current row that failed to open is not highlighted: a click on it
    // opens it again.
    const bool again = pressed == currentItem() && !pressed->isSelected();
    QListWidget::mousePressEvent(event);
    if (again) emit Click();
}

void TFileList::SelectCurrentRow() {
    const QModelIndex current = currentIndex();
    if (current.isValid()) selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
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
    // Read with the C library, so that a name keeps its bytes whatever they are.
    const QByteArray folder = FolderBytes(directory_);
    const std::string mask = QFile::encodeName(mask_).toStdString();
    std::vector<std::pair<QString, std::string>> entries;  // display name, bytes
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || !rtl::MatchesMask(name, mask)) continue;
            // A regular file, or a link that leads nowhere (which then shows
            // the usual error) or where it cannot be asked.
            const TEntryKind kind = KindOfEntry(folder, place_, mounts_, *e);
            if (kind == TEntryKind::File || kind == TEntryKind::Link ||
                (kind == TEntryKind::Unanswered && e->d_type == DT_LNK))
                entries.emplace_back(DisplayName(name), name);
        }
        ::closedir(dir);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    for (const auto& [display, bytes] : entries) {
        auto* item = new QListWidgetItem(display, this);
        item->setData(Qt::UserRole, QByteArray::fromStdString(bytes));
    }
}

}  // namespace app
