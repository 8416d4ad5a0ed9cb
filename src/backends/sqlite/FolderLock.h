#pragma once
// A lock on a data folder held for as long as the object lives, so that one process at a time
// writes the progress kept there. It is an advisory lock on a small file beside the store: the
// kernel lets go of it when the process ends in any way, SIGKILL included, so a crash never
// leaves the folder locked. The file keeps the holder's process id for the message of the next
// process that finds the folder taken.
#include <memory>
#include <string>

namespace vantrell {

class FolderLock {
public:
    enum class Outcome { Held, Taken, Failed };

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on the file at `path`, creating it. Taken: another process holds it, and
    // `holder` is its process id as that process wrote it ("" when unknown). Failed: the file
    // cannot be made or locked at all, and `why` says so.
    static std::unique_ptr<FolderLock> Acquire(const std::string& path, Outcome& outcome, std::string& holder,
                                               std::string& why);

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vantrell
