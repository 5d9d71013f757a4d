/*
 * Parses a mount table's text into lines of device, mount point and type, and indexes each mount
 * point in a multi-hash to its line numbers. MountOf and MayHang walk a place up through
 * ParentPlace to the nearest mount point. RealPlace and Volumes then use MayHang to decide which
 * places they may ask with lstat or stat and which they must take on the table's word. Read reuses
 * the last table when the file's text has not changed. AskWithin runs a blocking question on a
 * detached thread and gives up after kShareWaitMs.
 */
#include "app/MountTable.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// A field of the mount table, whose blanks and backslashes are written as
// octal escapes ("\040" for a space).
QByteArray UnescapeMountField(QByteArrayView field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        // An escape needs three octal digits after the backslash, otherwise the backslash is kept.
        // For example, "\040" gives (0<<6)|(4<<3)|0 = 32, a space. The i += 3 and the loop's ++i
        // together step past all four bytes.
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The first three blank-separated fields of a line: device, mount point,
// type.
bool SplitMountLine(QByteArrayView line, QByteArrayView (&fields)[3]) {
    qsizetype at = 0;
    for (QByteArrayView& field : fields) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        // A line with fewer than three fields, such as the empty piece after a final newline, is
        // not a mount and is skipped.
        if (at == start) return false;
        field = line.sliced(start, at - start);
    }
    return true;
}

// File systems that hold no documents.
bool IsPseudo(const QByteArray& type) {
    static const QSet<QByteArray> kPseudo = {"proc",    "sysfs",    "devpts",   "tmpfs",       "devtmpfs",
                                             "cgroup",  "cgroup2",  "overlay",  "mqueue",      "securityfs",
                                             "debugfs", "tracefs",  "pstore",   "bpf",         "configfs",
                                             "fusectl", "hugetlbfs", "autofs",  "binfmt_misc", "squashfs",
                                             "nsfs"};
    return kPseudo.contains(type);
}

// File systems that answer through a network or a program of their own
// (FUSE: sshfs, rclone, gvfs, ntfs-3g...), which may never answer; and the
// automounter's, where a question mounts such a share first.
bool MayNotAnswer(const QByteArray& type) {
    static const QSet<QByteArray> kRemote = {"autofs", "nfs",   "nfs4",  "cifs",   "smb3",      "smbfs",
                                             "ncpfs",  "9p",    "afs",   "ceph",   "coda",      "lustre",
                                             "gfs2",   "ocfs2", "davfs", "orangefs", "glusterfs", "virtiofs"};
    // The prefix takes in every FUSE type, such as "fuse", "fuseblk" and "fuse.sshfs".
    return type.startsWith("fuse") || kRemote.contains(type);
}

}  // namespace

QString ChildPlace(const QString& folder, const QString& name) {
    // This avoids a doubled slash under the root: ChildPlace("/", "a") is "/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString ParentPlace(const QString& place) {
    const qsizetype slash = place.lastIndexOf(u'/');
    // "/a/b" gives "/a"; "/a" and "/" both give "/", so a walk up always ends at the root.
    return slash <= 0 ? QStringLiteral("/") : place.left(slash);
}

bool IsAtOrUnder(const QString& place, const QString& folder) {
    // The added slash keeps "/ab" from counting as under "/a". "/" already ends with one, so every
    // absolute place lies under it.
    return place == folder || place.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

TMountTable::TMountTable(const QByteArray& text) : text_(text) {
    // There is one more line than newlines at most, so the reserve covers every line.
    const qsizetype lines = text.count('\n') + 1;
    lines_.reserve(lines);
    points_.reserve(lines);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        QByteArrayView fields[3];
        if (SplitMountLine(QByteArrayView(text).sliced(start, end - start), fields)) {
            lines_.append({{UnescapeMountField(fields[0]), QFile::decodeName(UnescapeMountField(fields[1]))},
                           fields[2].toByteArray()});
            // QMultiHash finds the latest insertion first, so a later mount on the same point is
            // the one TopAt returns.
            points_.insert(lines_.last().mount.mountPoint, lines_.size() - 1);
        }
        start = end + 1;
    }
}

TMountTable TMountTable::Read(const QString& path, const TMountTable& last) {
    // Read to the end: a /proc file says it is empty.
    QFile table(path);
    // A file that cannot be opened yields empty text, and so an empty table.
    const QByteArray text = table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
    // Comparing texts is cheaper than parsing, so an unchanged table is returned as it was.
    return text == last.text_ ? last : TMountTable(text);
}

const TMountTable::TLine* TMountTable::TopAt(const QString& place) const {
    const auto at = points_.constFind(place);
    return at == points_.cend() ? nullptr : &lines_[*at];
}

TMount TMountTable::MountOf(const QString& place) const {
    if (!place.startsWith(u'/')) return {};
    // Checks "/a/b", then "/a", then "/". The test against "/" is what ends the loop, since
    // ParentPlace("/") is "/" again.
    for (QString folder = place;; folder = ParentPlace(folder)) {
        if (const TLine* line = TopAt(folder)) return line->mount;
        if (folder == u'/') return {};
    }
}

bool TMountTable::Has(const TMount& mount) const {
    // Walks every line on that point, covered ones included, so a mount still counts while any of
    // them has its device.
    for (auto at = points_.constFind(mount.mountPoint); at != points_.cend() && at.key() == mount.mountPoint; ++at)
        if (lines_[*at].mount.device == mount.device) return true;
    return false;
}

bool TMountTable::MayHang(const QString& place) const {
    if (!place.startsWith(u'/')) return false;
    for (QString folder = place;; folder = ParentPlace(folder)) {
        if (const TLine* line = TopAt(folder); line && MayNotAnswer(line->type)) return true;
        if (folder == u'/') return false;
    }
}

QString TMountTable::RealPlace(const QString& path) const {
    // Each part in turn, as the system resolves a path, but a part is asked
    // (lstat) only where its place cannot hang.
    QStringList rest = path.split(u'/', Qt::SkipEmptyParts);
    // The parts are reversed so that takeLast yields them in path order, and a link's target can
    // be pushed in front of the rest.
    std::reverse(rest.begin(), rest.end());  // the next part last
    QString done = QStringLiteral("/");
    int links = 0;
    while (!rest.isEmpty()) {
        const QString part = rest.takeLast();
        if (part == u'.') continue;
        if (part == QStringLiteral("..")) {
            done = ParentPlace(done);
            continue;
        }
        const QString next = ChildPlace(done, part);
        const QByteArray encoded = QFile::encodeName(next);
        struct stat st {};
        // MayHang is tested before lstat, so no hanging place is ever asked. Links are counted
        // only when one is found, and past 40 the remaining parts stay as written.
        if (MayHang(next) || lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode) || ++links > 40) {
            done = next;
            continue;
        }
        // A link's st_size is its target's length. When it reports 0, as some /proc links do, a
        // 4096-byte buffer is used instead.
        QByteArray target(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t length = readlink(encoded.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length <= 0) {
            done = next;
            continue;
        }
        target.truncate(length);
        QStringList parts = QFile::decodeName(target).split(u'/', Qt::SkipEmptyParts);
        std::reverse(parts.begin(), parts.end());
        // Example: in "/a/b/c" with b linking to "x/y", rest goes from [c] to [c, y, x], and the
        // result is "/a/x/y/c".
        rest += parts;
        // An absolute target restarts the resolved part from the root.
        if (target.startsWith('/')) done = QStringLiteral("/");
    }
    return done;
}

QStringList TMountTable::Volumes(const QString& root) const {
    // The system's own folders; under /run only /run/media, where the disk
    // services of many desktops (udisks2) mount pen drives.
    static const QStringList kSystem = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                        QStringLiteral("/run")};
    // Dropping a trailing slash keeps rootPath + "/mnt" from doubling it; a root of "/" becomes
    // empty.
    const QByteArray rootPath = QFile::encodeName(root.endsWith(u'/') ? root.chopped(1) : root);
    QStringList volumes{QStringLiteral("/")};
    // Seeding with "/" skips the table's own "/" line, and it lists a point mounted twice only
    // once.
    QSet<QString> listed{volumes.first()};
    listed.reserve(lines_.size() + 1);
    for (const TLine& line : lines_) {
        const QString& mountPoint = line.mount.mountPoint;
        const bool system = std::any_of(kSystem.begin(), kSystem.end(), [&](const QString& folder) {
            return IsAtOrUnder(mountPoint, folder);
        }) && !IsAtOrUnder(mountPoint, QStringLiteral("/run/media"));
        if (IsPseudo(line.type) || system || listed.contains(mountPoint)) continue;
        struct stat st {};
        // A mount that may hang is kept on the table's word. Any other mount must be a directory
        // under root.
        if (!MayHang(mountPoint) &&
            (stat((rootPath + QFile::encodeName(mountPoint)).constData(), &st) != 0 || !S_ISDIR(st.st_mode)))
            continue;
        volumes << mountPoint;
        listed << mountPoint;
    }
    return volumes;
}

int AskWithin(std::function<int()> question) {
    // The shared promise outlives this call when the wait times out, and the detached thread later
    // sets a value nobody reads.
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> answered = answer->get_future();
    std::thread([answer, question = std::move(question)] { answer->set_value(question()); }).detach();
    return answered.wait_for(std::chrono::milliseconds(kShareWaitMs)) == std::future_status::ready ? answered.get()
                                                                                                   : ETIMEDOUT;
}

}  // namespace app
