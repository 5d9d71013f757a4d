#pragma once
// A folder of one window's own in the user's cache folder, for the files it
// shows (temp.xml, temp.html), removed with the object. Its name carries the
// process number with the machine's boot and the process's start time
// (janela-<number>-<ProcessIdentity>-XXXXXX), so that a folder a process left
// behind when it ended without closing its windows (killed, or its session
// ended) is removed by the next window that opens, even where its number is
// in use again. Only this user's folders so named go, never through a link.
#include <sys/types.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

namespace app {

// What tells a running process from an earlier one with the same number:
// the boot and the start time ("<boot id>.<clock ticks>"); empty when it
// does not run.
std::string ProcessIdentity(pid_t pid);

class TWindowFolder {
public:
    explicit TWindowFolder(const std::string& cacheFolder);
    // The folder, with its trailing delimiter: in the system's temporary
    // folder where the cache folder cannot be written. Where it could not
    // be made there either, rtl::EFCreateError says why the cache folder
    // could not serve (else the folder it wanted is given, and the first
    // file written there names it in its error).
    std::string Path() const;

private:
    std::string wanted_;
    int error_ = 0;  // why the cache folder could not serve
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace app
