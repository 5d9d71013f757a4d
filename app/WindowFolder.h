#pragma once
// A folder of one window's own in the user's cache folder, for the files it
// shows (temp.xml, temp.html), removed with the object. Its name carries the
// process number, so that a folder a process left behind when it ended
// without closing its windows (killed, or its session ended) is removed by
// the next window that opens.
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace app {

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
