#include "app/WindowFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <signal.h>
#include <unistd.h>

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

}  // namespace

TWindowFolder::TWindowFolder(const std::string& cacheFolder)
    : wanted_(cacheFolder + "janela-" + std::to_string(getpid())) {
    const QString cache = QFile::decodeName(cacheFolder.c_str());
    RemoveLeftBehind(cache);
    dir_ = std::make_unique<QTemporaryDir>(cache + kPrefix + QString::number(getpid()) + QStringLiteral("-XXXXXX"));
}

std::string TWindowFolder::Path() const {
    return (dir_->isValid() ? QFile::encodeName(dir_->path()).toStdString() : wanted_) + "/";
}

}  // namespace app
