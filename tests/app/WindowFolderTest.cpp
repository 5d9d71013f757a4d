// The window's own folder, and the start-up cleanup of the folders that
// windows of ended processes left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/WindowFolder.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The folder of a window of process `pid` whose identity reads `identity`.
std::string FolderOf(const std::string& cache, long pid, const std::string& identity) {
    return cache + "janela-" + std::to_string(pid) + "-" + identity + "-abcdef";
}

// A folder holding a file, as a window leaves it.
std::string Made(const std::string& folder) {
    fs::create_directories(folder);
    rtl::WriteFileBytes(folder + "/temp.xml", "<a/>");
    return folder;
}

TEST(WindowFolder, ItsNameTellsItsProcessFromAnotherOfTheSameNumber) {
    const vxtest::TempDir cache;
    const std::string identity = app::ProcessIdentity(getpid());
    ASSERT_FALSE(identity.empty());
    const app::TWindowFolder folder(cache.Path());
    EXPECT_EQ(folder.Path().rfind(cache.Path() + "janela-" + std::to_string(getpid()) + "-" + identity + "-", 0), 0u)
        << folder.Path();
    EXPECT_TRUE(fs::is_directory(folder.Path()));
}

// A process that runs keeps its folders; one that ended, or whose number
// another process now has (a later one, or process 1 after a reboot), does
// not. A link named like a window's folder is no folder of the program's:
// neither it nor what it points to is touched.
TEST(WindowFolder, TheCleanupRemovesOnlyTheFoldersOfEndedWindowsNeverThroughALink) {
    const vxtest::TempDir cache, elsewhere;
    const pid_t parent = getppid();
    const std::string parentIdentity = app::ProcessIdentity(parent);
    const std::string bootOnly = parentIdentity.substr(0, parentIdentity.find('.'));
    const std::string running = Made(FolderOf(cache.Path(), parent, parentIdentity));
    const std::string runningBefore = Made(cache.Path() + "janela-" + std::to_string(parent) + "-abcdef");
    const std::string ended = Made(FolderOf(cache.Path(), 2147483647, bootOnly + ".1"));
    const std::string otherStart = Made(FolderOf(cache.Path(), parent, bootOnly + ".1"));
    const std::string otherBoot = Made(FolderOf(cache.Path(), 1, "0123456789abcdef0123456789abcdef.1"));
    // Made before process 1 started, by its number alone.
    const std::string beforeBoot = Made(cache.Path() + "janela-1-abcdef");
    fs::last_write_time(beforeBoot, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 30));
    const std::string target = Made(elsewhere.Path() + "alvo");
    fs::create_directory_symlink(target, cache.Path() + "janela-999999-x");
    fs::create_directory_symlink(target, FolderOf(cache.Path(), 999999, bootOnly + ".1"));
    // A folder of the program's that holds a link to a folder elsewhere.
    const std::string holdsLink = Made(FolderOf(cache.Path(), 999998, bootOnly + ".1"));
    fs::create_directory_symlink(target, holdsLink + "/dentro");

    const app::TWindowFolder folder(cache.Path());
    EXPECT_TRUE(fs::exists(running + "/temp.xml"));
    EXPECT_TRUE(fs::exists(runningBefore + "/temp.xml"));
    for (const std::string& gone : {ended, otherStart, otherBoot, beforeBoot, holdsLink})
        EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone;
    EXPECT_TRUE(fs::exists(target + "/temp.xml"));
    EXPECT_TRUE(fs::is_symlink(cache.Path() + "janela-999999-x"));
}

// Only this user's folders go.
TEST(WindowFolder, TheCleanupLeavesAnotherUsersFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user takes root";
    const vxtest::TempDir cache;
    const std::string theirs = Made(FolderOf(cache.Path(), 2147483647, "0.1"));
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    const app::TWindowFolder folder(cache.Path());
    EXPECT_TRUE(fs::exists(theirs + "/temp.xml"));
}

}  // namespace
