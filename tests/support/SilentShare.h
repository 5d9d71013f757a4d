#pragma once
// A network share whose server went away, where the system lets a test mount
// one (run as root, with /dev/fuse): a FUSE file system, mounted on an empty
// folder for the object's life, that answers no question about its files
// from anyone but the test's main thread (the window's), which would wait
// for good. The window's thread is answered at once with an error instead,
// so that a test never hangs, and its questions are recorded: Asked() names
// them. What others asked is let go (unanswered until then) at the end.
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vxtest {

class SilentShare {
public:
    // `type`: the file system's type in the mount table, "fuse.<name>".
    SilentShare(std::string folder, const std::string& type) : folder_(std::move(folder)) {
        fd_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return;
        const std::string options =
            "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
        if (mount("vx-servidor:/compartilhada", folder_.c_str(), type.c_str(), MS_NOSUID | MS_NODEV,
                  options.c_str()) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        mounted_ = true;
        server_ = std::thread([this] { Serve(); });
    }
    ~SilentShare() {
        if (!mounted_) return;
        stop_ = true;
        server_.join();
        close(fd_);  // whatever still waits gets an error
        umount2(folder_.c_str(), MNT_DETACH);
    }
    SilentShare(const SilentShare&) = delete;
    SilentShare& operator=(const SilentShare&) = delete;

    bool Mounted() const { return mounted_; }
    // The questions the window's thread asked, by their FUSE operation codes.
    std::vector<uint32_t> Asked() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

private:
    void Serve() {
        std::vector<char> buffer(1 << 20);
        while (!stop_) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) continue;
            const ssize_t length = read(fd_, buffer.data(), buffer.size());
            if (length < static_cast<ssize_t>(sizeof(fuse_in_header))) continue;
            const auto* in = reinterpret_cast<const fuse_in_header*>(buffer.data());
            if (in->opcode == FUSE_INIT) {
                const auto* init = reinterpret_cast<const fuse_init_in*>(in + 1);
                fuse_init_out out{};
                out.major = FUSE_KERNEL_VERSION;
                out.minor = init->minor < FUSE_KERNEL_MINOR_VERSION ? init->minor : FUSE_KERNEL_MINOR_VERSION;
                out.max_readahead = init->max_readahead;
                out.max_write = 4096;
                out.time_gran = 1;
                Reply(in->unique, 0, &out, sizeof out);
            } else if (static_cast<pid_t>(in->pid) == getpid()) {
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    asked_.push_back(in->opcode);
                }
                if (in->opcode != FUSE_FORGET && in->opcode != FUSE_BATCH_FORGET) Reply(in->unique, -EIO, nullptr, 0);
            }
        }
    }
    void Reply(uint64_t unique, int error, const void* body, size_t size) {
        std::vector<char> out(sizeof(fuse_out_header) + size);
        auto* header = reinterpret_cast<fuse_out_header*>(out.data());
        header->len = static_cast<uint32_t>(out.size());
        header->error = error;
        header->unique = unique;
        if (size) std::memcpy(out.data() + sizeof(fuse_out_header), body, size);
        (void)!write(fd_, out.data(), out.size());
    }

    std::string folder_;
    int fd_ = -1;
    bool mounted_ = false;
    std::atomic<bool> stop_{false};
    std::thread server_;
    mutable std::mutex mutex_;
    std::vector<uint32_t> asked_;
};

}  // namespace vxtest
