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

// A field of the mount table, whose blanks and backslashes are written as
// octal escapes ("\040" for a space).
QByteArray UnescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The fields of a mount table's lines that the lists use.
struct TMountLine {
    TMount mount;
    QByteArray type;
};

QList<TMountLine> MountLines(const QByteArray& mountTable) {
    QList<TMountLine> lines;
    for (const QByteArray& line : mountTable.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) continue;
        lines.append({{UnescapeMountField(fields[0]), QFile::decodeName(UnescapeMountField(fields[1]))}, fields[2]});
    }
    return lines;
}

bool Holds(const QString& mountPoint, const QString& folder) {
    return folder == mountPoint || folder.startsWith(mountPoint.endsWith('/') ? mountPoint : mountPoint + '/');
}

QString& MountTablePath() {
    static QString path;
    return path;
}

QString CurrentMountTable() {
    return MountTablePath().isEmpty() ? QStringLiteral("/proc/self/mounts") : MountTablePath();
}

}  // namespace

QByteArray ReadMountTable(const QString& path) {
    // Read to the end: a /proc file says it is empty.
    QFile table(path);
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

QStringList MountedVolumes(const QByteArray& mountTable, const QString& root) {
    // Pseudo file systems are not places where people keep documents.
    static const QList<QByteArray> kPseudo = {"proc", "sysfs", "devpts", "tmpfs", "devtmpfs",
                                              "cgroup", "cgroup2", "overlay", "mqueue",
                                              "securityfs", "debugfs", "tracefs", "pstore",
                                              "bpf", "configfs", "fusectl", "hugetlbfs",
                                              "autofs", "binfmt_misc", "squashfs", "nsfs"};
    // The system's own folders; under /run only /run/media, where the disk
    // services of many desktops (udisks2) mount pen drives.
    static const QStringList kSystem = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                        QStringLiteral("/run")};
    const QDir rootFolder(root);
    QStringList roots{QStringLiteral("/")};
    for (const TMountLine& line : MountLines(mountTable)) {
        const QString& mountPoint = line.mount.mountPoint;
        const bool system = std::any_of(kSystem.begin(), kSystem.end(), [&](const QString& folder) {
            return Holds(folder, mountPoint);
        }) && !Holds(QStringLiteral("/run/media"), mountPoint);
        if (kPseudo.contains(line.type) || system || roots.contains(mountPoint) ||
            !QFileInfo(rootFolder.filePath(mountPoint.mid(1))).isDir())
            continue;
        roots << mountPoint;
    }
    return roots;
}

TMount MountOf(const QByteArray& mountTable, const QString& folder) {
    TMount best;
    for (const TMountLine& line : MountLines(mountTable))
        if (Holds(line.mount.mountPoint, folder) && line.mount.mountPoint.size() >= best.mountPoint.size())
            best = line.mount;
    return best;
}

QByteArray ReadCurrentMountTable() { return ReadMountTable(CurrentMountTable()); }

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

bool IsOpenableFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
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
    addItems(MountedVolumes(ReadCurrentMountTable()));
    connect(this, &QComboBox::activated, this, [this](int index) { emit DriveChosen(itemText(index)); });
}

void TDriveList::SetMountTable(const QString& path) { MountTablePath() = path; }

void TDriveList::Refresh() {
    const QStringList volumes = MountedVolumes(ReadCurrentMountTable());
    QStringList listed;
    for (int i = 0; i < count(); ++i) listed << itemText(i);
    const QSignalBlocker block(this);
    if (volumes != listed) {
        clear();
        addItems(volumes);
    }
    int best = -1;
    for (int i = 0; i < count(); ++i)
        if (Holds(itemText(i), shownFolder_) && (best < 0 || itemText(i).size() > itemText(best).size())) best = i;
    if (best >= 0) setCurrentIndex(best);
}

void TDriveList::showPopup() {
    Refresh();
    QComboBox::showPopup();
}

void TDriveList::focusInEvent(QFocusEvent* event) {
    Refresh();
    QComboBox::focusInEvent(event);
}

void TDriveList::ShowVolumeOf(const QString& folder) {
    shownFolder_ = folder;
    Refresh();
}

TFolderList::TFolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TIndentDelegate(this));
    directory_ = QDir::currentPath();
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { LeaveIfGone(); });
    Fill();
    // A double click activates the item too: one signal, one error box.
    connect(this, &QListWidget::itemActivated, this, &TFolderList::EnterItem);
}

void TFolderList::SetDirectory(const QString& folder) {
    if (folder.isEmpty()) return;
    QString target = QDir::cleanPath(QDir(directory_).absoluteFilePath(folder));
    if (target == directory_) return;
    if (const int error = FolderError(QFile::encodeName(target)))
        throw rtl::EInOutError("Não foi possível abrir a pasta " +
                               report::FromQString(QDir::toNativeSeparators(folder)) + ". " +
                               rtl::SystemErrorText(error));
    directory_ = target;
    Refresh();
}

void TFolderList::Enter(const QString& folder) {
    if (QDir::cleanPath(QDir(directory_).absoluteFilePath(folder)) == directory_)
        Refresh();
    else
        SetDirectory(folder);
}

void TFolderList::Refresh() {
    if (LeaveIfGone()) return;
    Fill();
    emit DirectoryChanged(directory_);
}

bool TFolderList::LeaveIfGone() {
    if (rtl::DirectoryExists(QFile::encodeName(directory_).toStdString())) return false;
    const QString gone = directory_;
    const std::string parent = rtl::NearestExistingFolder(QFile::encodeName(gone).toStdString());
    directory_ = QDir::cleanPath(QFile::decodeName(parent.empty() ? rtl::HomeFolder().c_str() : parent.c_str()));
    Fill();
    emit DirectoryChanged(directory_);
    emit FolderGone(gone);
    return true;
}

void TFolderList::FollowMounts() {
    const QByteArray table = ReadCurrentMountTable();
    if (table.isEmpty() || MountOf(table, directory_) == mount_) return;
    const TMount before = mount_;
    const QString folder = directory_;
    const auto lines = MountLines(table);
    const bool removed =
        std::none_of(lines.begin(), lines.end(), [&](const TMountLine& line) { return line.mount == before; });
    Refresh();
    if (removed && directory_ == folder) emit DriveRemoved(before.mountPoint);
}

void TFolderList::WatchCurrentFolder() {
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    watcher_->addPath(directory_);
}

void TFolderList::Fill() {
    WatchCurrentFolder();
    mount_ = MountOf(ReadCurrentMountTable(), directory_);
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
        path = path.endsWith('/') ? path + part : path + '/' + part;
        add(VisibleControls(part), path, depth++, true);
    }
    setCurrentRow(count() - 1);
    const QDir folder(directory_);
    QStringList subfolders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Qt lists a link to anything that is no file (a device) among the
    // folders: a link stays only when it leads to a folder.
    subfolders.removeIf([&folder](const QString& sub) { return !QFileInfo(folder, sub).isDir(); });
    for (const QString& sub : subfolders)
        add(VisibleControls(sub), directory_.endsWith('/') ? directory_ + sub : directory_ + '/' + sub, depth, false);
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

void TFileList::SetDirectory(const QString& folder) {
    directory_ = folder;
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
    QByteArray folder = QFile::encodeName(directory_);
    if (!folder.endsWith('/')) folder += '/';
    const std::string mask = QFile::encodeName(mask_).toStdString();
    std::vector<std::pair<QString, std::string>> entries;  // display name, bytes
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || !rtl::MatchesMask(name, mask) ||
                !IsOpenableFile(folder.toStdString() + name))
                continue;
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
