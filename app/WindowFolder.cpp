#include "app/WindowFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace app {

namespace {

const QString kPrefix = QStringLiteral("janela-");

// Removes the folders of processes that no longer run.
void RemoveLeftBehind(const QString& cacheFolder) {
    QDir cache(cacheFolder);
    for (const QString& name : cache.entryList({kPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.mid(kPrefix.size()).section(u'-', 0, 0).toLongLong(&number);
        if (!number || pid <= 0 || pid == getpid()) continue;
        if (pid > 0x7FFFFFFF || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            QDir(cache.filePath(name)).removeRecursively();
    }
}

// A folder of this process's own in `folder`, whose name begins with `prefix`.
std::unique_ptr<QTemporaryDir> MakeFolderIn(const QString& folder, const QString& prefix) {
    return std::make_unique<QTemporaryDir>(folder + prefix + QString::number(getpid()) + QStringLiteral("-XXXXXX"));
}

// Why nothing can be made in the folder (0 when that is not known): the
// error of making it, or of writing in it.
int WriteError(const std::string& folder) {
    if (!rtl::ForceDirectories(folder)) return errno;
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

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
