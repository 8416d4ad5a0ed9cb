#include "backends/sqlite/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vantrell {

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& path, Outcome& outcome, std::string& holder,
                                                std::string& why) {
    holder.clear();
    // Close-on-exec: a program this one starts must not keep the folder locked after it ends.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        outcome = Outcome::Failed;
        why = std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            outcome = Outcome::Taken;
            char buffer[32] = {};
            ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
            for (ssize_t i = 0; i < n && buffer[i] >= '0' && buffer[i] <= '9'; ++i) holder += buffer[i];
        } else {
            outcome = Outcome::Failed;
            why = std::strerror(err);
        }
        close(fd);
        return nullptr;
    }
    // The id is only for the message of a process that finds the folder taken: failing to write
    // it changes nothing about the lock.
    std::string id = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, id.data(), id.size(), 0) != ssize_t(id.size())) {
        // Nothing to do: the lock holds all the same.
    }
    outcome = Outcome::Held;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

}  // namespace vantrell
