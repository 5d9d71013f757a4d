#pragma once
// Folders a test makes unwritable, as they are for a user, even when the
// tests run as root: for the object's life the calling thread gives up its
// right to override file permissions (it keeps it as a permitted one, and
// takes it back at the end), and the folders' modes lose their write bits.
// And folders that stand for a read-only drive or for a drive taken out and
// plugged back in, where the system lets the tests mount one.
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace vxtest {

class UnwritableFolders {
public:
    explicit UnwritableFolders(std::vector<std::string> folders) : folders_(std::move(folders)) {
        for (const std::string& folder : folders_) chmod(folder.c_str(), 0555);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~UnwritableFolders() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
        for (const std::string& folder : folders_) chmod(folder.c_str(), 0755);
    }
    UnwritableFolders(const UnwritableFolders&) = delete;
    UnwritableFolders& operator=(const UnwritableFolders&) = delete;

private:
    std::vector<std::string> folders_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// An empty read-only file system mounted on the (empty) folder for the
// object's life; Mounted() is false where the system does not let the test
// mount it (not run as root).
class ReadOnlyDrive {
public:
    explicit ReadOnlyDrive(std::string folder) : folder_(std::move(folder)) {
        mounted_ = mount("vx-somente-leitura", folder_.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    ~ReadOnlyDrive() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    ReadOnlyDrive(const ReadOnlyDrive&) = delete;
    ReadOnlyDrive& operator=(const ReadOnlyDrive&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

// A folder bound onto another (empty) one, which then stands for a drive
// mounted there, for the object's life or until Unmount, which detaches it
// as the desktop does when a drive is pulled out (umount -l); Mount binds it
// again. Mounted() is false where the system does not let the test mount
// it (not run as root).
class BoundDrive {
public:
    BoundDrive(std::string source, std::string folder) : source_(std::move(source)), folder_(std::move(folder)) {
        Mount();
    }
    ~BoundDrive() { Unmount(); }
    BoundDrive(const BoundDrive&) = delete;
    BoundDrive& operator=(const BoundDrive&) = delete;
    bool Mount() {
        if (!mounted_) mounted_ = mount(source_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
        return mounted_;
    }
    void Unmount() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
        mounted_ = false;
    }
    bool Mounted() const { return mounted_; }

private:
    std::string source_;
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace vxtest
