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
    // The folder, with its trailing delimiter. Where it could not be made
    // (a cache folder that cannot be written), the folder it wanted, so
    // that the first file written there names it in its error.
    std::string Path() const;

private:
    std::string wanted_;
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace app
