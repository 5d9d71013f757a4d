#include "app/WindowFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace app {

namespace {

const QString kPrefix = QStringLiteral("janela-");

// The machine's boot, as the kernel names it, without its dashes.
std::string BootId() {
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(file, id);
    std::erase(id, '-');
    return id;
}

// When the process started, in clock ticks since the boot (the 22nd field of
// its stat, counted after its name, which may hold blanks and parentheses);
// empty when it does not run.
std::string StartTime(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return {};
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int k = 3; k <= 22 && fields >> field; ++k)
        if (k == 22) return field;
    return {};
}

// When the machine booted, in seconds since the epoch (0 when unknown).
long long BootTime() {
    std::ifstream file("/proc/stat");
    std::string key;
    long long value = 0;
    while (file >> key) {
        if (key == "btime" && file >> value) return value;
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

// Whether the process `pid` runs and started before `time` (seconds since
// the epoch), to the second.
bool RunsSince(pid_t pid, long long time) {
    const std::string start = StartTime(pid);
    const long ticks = sysconf(_SC_CLK_TCK);
    if (start.empty() || ticks <= 0) return false;
    return BootTime() + std::stoll(start) / ticks <= time;
}

// Removes the entries of the open folder `folder`, and those of the folders
// it holds, without following a link: a link is removed, never what it
// points to. Closes `folder`.
void RemoveEntries(int folder) {
    DIR* entries = fdopendir(folder);
    if (!entries) {
        close(folder);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            const int inner = openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) RemoveEntries(inner);
            unlinkat(folder, entry->d_name, AT_REMOVEDIR);
        } else {
            unlinkat(folder, entry->d_name, 0);
        }
    }
    closedir(entries);
}

// Removes the folder `name` of the open folder `parent` when it is a folder
// of this user's (no link, nor anyone else's), never following a link.
void RemoveOwnFolder(int parent, const char* name) {
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    struct stat info {};
    if (fstat(folder, &info) != 0 || info.st_uid != geteuid()) {
        close(folder);
        return;
    }
    RemoveEntries(folder);
    unlinkat(parent, name, AT_REMOVEDIR);
}

// Whether the window folder `name` belongs to a process that still runs:
// the same process number, the same boot and the same start time (a number
// in use again after a reboot, or by a later process, is another process).
// A folder named by the number alone (made before the boot and start time
// were recorded) belongs to the process of that number only when it ran
// before the folder last changed (`changed`, seconds since the epoch).
bool OwnerRuns(const QString& name, long long changed) {
    bool number = false;
    const qint64 pid = name.mid(kPrefix.size()).section(u'-', 0, 0).toLongLong(&number);
    if (!number || pid <= 0 || pid > 0x7FFFFFFF) return false;
    const QString identity = name.mid(kPrefix.size()).section(u'-', 1, 1);
    if (!identity.contains(u'.')) return RunsSince(static_cast<pid_t>(pid), changed);
    return identity.toStdString() == ProcessIdentity(static_cast<pid_t>(pid));
}

// Removes the folders of processes that no longer run.
void RemoveLeftBehind(const QString& cacheFolder) {
    const int cache = open(QFile::encodeName(cacheFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cache < 0) return;
    for (const QString& name : QDir(cacheFolder).entryList({kPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QByteArray path = QFile::encodeName(name);
        struct stat info {};
        if (fstatat(cache, path.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode)) continue;
        const qint64 pid = name.mid(kPrefix.size()).section(u'-', 0, 0).toLongLong();
        if (pid == getpid() || OwnerRuns(name, info.st_mtime)) continue;
        RemoveOwnFolder(cache, path.constData());
    }
    close(cache);
}

// A folder of this process's own in `folder`, whose name begins with `prefix`.
std::unique_ptr<QTemporaryDir> MakeFolderIn(const QString& folder, const QString& prefix) {
    return std::make_unique<QTemporaryDir>(folder + prefix + QString::number(getpid()) + u'-' +
                                           QString::fromStdString(ProcessIdentity(getpid())) +
                                           QStringLiteral("-XXXXXX"));
}

// Why nothing can be made in the folder (0 when that is not known): the
// error of making it, or of writing in it.
int WriteError(const std::string& folder) {
    if (!rtl::ForceDirectories(folder)) return errno;
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

std::string ProcessIdentity(pid_t pid) {
    const std::string start = StartTime(pid);
    return start.empty() ? std::string() : BootId() + "." + start;
}

TWindowFolder::TWindowFolder(const std::string& cacheFolder)
    : wanted_(cacheFolder + "janela-" + std::to_string(getpid())) {
    const QString cache = QFile::decodeName(cacheFolder.c_str());
    RemoveLeftBehind(cache);
    dir_ = MakeFolderIn(cache, kPrefix);
    if (dir_->isValid()) return;
    // A cache folder that cannot be written (nor the home folder it lies
    // in): the system's temporary folder serves.
    error_ = WriteError(cacheFolder);
    dir_ = MakeFolderIn(QDir::tempPath() + QStringLiteral("/") + QString::fromLatin1(rtl::ProgramDataName) + u'-',
                        kPrefix);
}

std::string TWindowFolder::Path() const {
    if (dir_->isValid()) return QFile::encodeName(dir_->path()).toStdString() + "/";
    if (error_ != 0)
        throw rtl::EFCreateError("Não foi possível criar a pasta " + rtl::PathToText(wanted_) + ". " +
                                 rtl::SystemErrorText(error_));
    return wanted_ + "/";
}

}  // namespace app
