#pragma once
// One reading of the mount table (the format of /proc/self/mounts): the
// mounts it names, each found by its mount point in a constant time, and
// what the table says of them without asking their file systems. A network
// share (NFS, CIFS, sshfs and the other FUSE file systems) whose server
// went away never answers a question about a place on it: the lists ask
// such a place nothing, and decide what they must from the table.
//
// Places here are real paths (no link in them, as the table names mount
// points) in QStrings, UTF-8 on Linux.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace app {

// A mount of the mount table: the device (or source) it names and where it
// is mounted.
struct TMount {
    QByteArray device;
    QString mountPoint;
    bool operator==(const TMount&) const = default;
};

// Whether the place is the folder or lies under it (both clean paths).
bool IsAtOrUnder(const QString& place, const QString& folder);
// The place of an entry of a folder, and the folder above a place ("/"
// above itself).
QString ChildPlace(const QString& folder, const QString& name);
QString ParentPlace(const QString& place);

class TMountTable {
public:
    // A table that names nothing (one that could not be read).
    TMountTable() = default;
    explicit TMountTable(const QByteArray& text);
    // The table in the file (empty when it cannot be read); `last` when
    // the file says what it said (so that it is not parsed again).
    static TMountTable Read(const QString& path, const TMountTable& last = {});

    bool IsEmpty() const { return lines_.isEmpty(); }
    // The text it was read from.
    const QByteArray& Text() const { return text_; }

    // The mount that holds the place: the longest mount point that is the
    // place or a folder above it (of two mounts on one point, the later,
    // which stands over the other); none (an empty one) in a table that
    // names no "/".
    TMount MountOf(const QString& place) const;
    // Whether the mount is still in the table (its device on its point).
    bool Has(const TMount& mount) const;
    // Whether asking the file system about the place may wait for good: the
    // place is, or lies under, the mount point of a network or FUSE file
    // system.
    bool MayHang(const QString& place) const;
    // The real place of a clean absolute path, its links followed as far as
    // that asks only file systems that cannot hang: from a mount that may
    // hang on, the rest of the path stays as written. A part that is not
    // there stays as written too.
    QString RealPlace(const QString& path) const;
    // The mount points of real volumes, "/" first: those the desktop mounts
    // under /media, /run/media and /mnt among them; no pseudo file systems,
    // nothing else under /proc, /sys, /dev or /run, no folder that is not
    // there (asked only of the file systems that cannot hang; the table's
    // word stands for the others). `root` is where the mount points are
    // looked for (a test's folder stands for "/").
    QStringList Volumes(const QString& root = QStringLiteral("/")) const;

private:
    struct TLine {
        TMount mount;
        QByteArray type;
    };
    // The top mount at the place when it is a mount point, else none.
    const TLine* TopAt(const QString& place) const;

    QByteArray text_;
    QList<TLine> lines_;
    QMultiHash<QString, qsizetype> points_;  // mount point -> its lines, the latest first
};

// How long the window waits for a file system that may not answer.
inline constexpr int kShareWaitMs = 2000;
// Asks a file system that may never answer (a network share whose server
// went away) on a thread of its own, and waits for the answer at most
// kShareWaitMs: the question's answer (an errno, 0 for none), or ETIMEDOUT
// when none came in time; the thread is then left to its wait.
int AskWithin(std::function<int()> question);

}  // namespace app
